#pragma once
#include "engine/core/SceneObject.h"

namespace game {

/// A screen button covers whatever lies under it, and a touch there presses the button rather
/// than taking the object. An object that comes to rest on the floor under a button slides
/// sideways (in 0.25 s) until its drawn bounds are clear of the button, towards the nearer side
/// that stays on the screen. Returns true when it had to move.
bool KeepClearOfButtons(eng::SceneObject& object);

}  // namespace game
