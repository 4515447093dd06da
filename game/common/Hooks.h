#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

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

/// What a character holds in a hand answers a touch on it, not the character: a picture held in a
/// hand stands for a real object, which the touch picks up (through the drag controller's one
/// pick-up); an item that answers the tap itself (one of a pair) stands for itself and nothing is
/// lifted. StandInFor gives what a touch on `touched` means (the object to lift, `touched` itself
/// for an item that answers the tap, nullptr for nothing) and changes nothing; BringOutStandIn
/// does it (makes the real object at world point `at`, just before the pick-up, or lets the item
/// answer). Installed by the characters' hand items; without them, nothing.
struct StandInHook {
  std::function<eng::SceneObject*(eng::SceneObject& touched)> find;
  std::function<void(eng::SceneObject& touched, const eng::Vec3& at)> bringOut;
};
eng::SceneObject* StandInFor(eng::SceneObject& touched);
void BringOutStandIn(eng::SceneObject& touched, const eng::Vec3& at);
void SetStandInHook(StandInHook hook);

}  // namespace game
