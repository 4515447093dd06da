/*
 * Passes each clip name to a single process-wide hook; installing another replaces it, and an
 * empty one switches the forwarding off again.
 */
#include "game/characters/AnimationNames.h"

namespace game {
namespace {
std::function<void(eng::SceneObject&, const std::string&)>& Hook() {
  static std::function<void(eng::SceneObject&, const std::string&)> hook;
  return hook;
}
}  // namespace

void SetCharacterAnimationName(eng::SceneObject& object, const std::string& clipName) {
  if (Hook()) Hook()(object, clipName);
}

void SetCharacterAnimationHook(std::function<void(eng::SceneObject&, const std::string&)> hook) {
  Hook() = std::move(hook);
}

}  // namespace game
