#include "game/shell/ForRateus.h"

#include "engine/core/SceneObject.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/Services.h"

namespace game {

ENG_REGISTER_COMPONENT(ForRateus);

void ForRateus::Start() {
  // The family build never asks for a rating inside a play scene (rate-us stays a menu button).
  if (!eng::services::AdsBuiltIn()) return;
  eng::RatingPrompt& prompt = eng::Services::Rating();
  prompt.CountCustomEvent();
  prompt.ShowIfConditionsMet();
}

}  // namespace game
