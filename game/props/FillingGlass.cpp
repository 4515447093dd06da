#include "game/props/FillingGlass.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/common/Hooks.h"

namespace game {

ENG_REGISTER_COMPONENT(FillingGlass);

namespace {
// A glass carried back to its start empties with it; the carried object's reset lives below this
// folder and reaches the glass through this hook.
const bool kResetHookInstalled = (SetCarriedObjectResetHook([](eng::SceneObject& object) {
                                    if (auto* glass = object.GetComponent<FillingGlass>()) glass->ResetMe();
                                  }),
                                  true);
}  // namespace

void FillingGlass::Fields(eng::FieldVisitor& v) {
  v.Field("MyFillingLayer", MyFillingLayer);
  v.Field("isFilled", isFilled);
}

float FillingGlass::height() const { return MyFillingLayer ? MyFillingLayer->size.y : 0.0f; }

void FillingGlass::FillMe() {
  if (isFilled) return;
  eng::SpriteRenderer* juice = MyFillingLayer.get();
  if (!juice) return;
  if (juice->size.y < kFullHeight)
    juice->size.y = std::min(kFullHeight, juice->size.y + eng::Time::deltaTime() * kFillPerSecond);
  else
    isFilled = true;
}

void FillingGlass::ResetMe() {
  isFilled = false;
  if (eng::SpriteRenderer* juice = MyFillingLayer.get()) juice->size.y = 0;
}

}  // namespace game
