/*
 * Counts the start as a custom event before asking the rating prompt to show, so this one is
 * already counted.
 */
#include "game/shell/ForRateus.h"

#include "engine/core/SceneObject.h"
#include "engine/services/Services.h"

namespace game {

ENG_REGISTER_COMPONENT(ForRateus);

void ForRateus::Start() {
  eng::RatingPrompt& prompt = eng::Services::Rating();
  prompt.CountCustomEvent();
  prompt.ShowIfConditionsMet();
}

}  // namespace game
