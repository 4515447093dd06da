#pragma once
#include <functional>
#include <string>

namespace eng {
class SceneObject;
}

namespace game {

/// Tells the character on `object` (if any) which animation it now plays, so it can replay it
/// after a drag. Characters install the hook; without them it does nothing.
void SetCharacterAnimationName(eng::SceneObject& object, const std::string& clipName);
void SetCharacterAnimationHook(std::function<void(eng::SceneObject&, const std::string&)> hook);

}  // namespace game
