#pragma once
#include <functional>
#include <string>

namespace eng {
class SceneObject;
}

namespace game {

/// Hooks through which the floors below reach behaviours of the folders above them.

/// Tells the character on `object` (if any) which animation it now plays, so it can replay it
/// after a drag. Characters install the hook; without them it does nothing.
void SetCharacterAnimationName(eng::SceneObject& object, const std::string& clipName);
void SetCharacterAnimationHook(std::function<void(eng::SceneObject&, const std::string&)> hook);

/// Tells the other behaviours on `object` that the carried object went back to its start, so they
/// reset with it (a glass empties). Installed by the folders that own such behaviours; without them
/// it does nothing.
void ResetWithCarriedObject(eng::SceneObject& object);
void SetCarriedObjectResetHook(std::function<void(eng::SceneObject&)> hook);

/// Offers `item`, which a finger let go of, to the character whose body lies under it: a free
/// hand takes it, a mouth eats food, or it drops in front of the character. True when a character
/// took care of it. Installed by characters; without them it does nothing and returns false.
bool OfferToCharacter(eng::SceneObject& item);
void SetOfferToCharacterHook(std::function<bool(eng::SceneObject&)> hook);

}  // namespace game
