#pragma once
#include "engine/core/SceneObject.h"

namespace game {

/// Keeps the UI element `ui` (a UIRect under a canvas) centred on the screen point of the world
/// object `anchor`, so that a door's go-in button stands beside its door wherever the camera
/// looks. The element's parent must span the whole screen (a canvas or a full-screen rect).
void KeepUIBeside(eng::SceneObject& ui, const eng::SceneObject& anchor);

}  // namespace game
