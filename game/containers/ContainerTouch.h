#pragma once
// Small pieces every container shares for the taps it takes for itself.
#include "engine/core/Math.h"

namespace eng {
class SceneObject;
}

namespace game {

/// A touch's screen position as a world point (x, y) through the main camera.
eng::Vec2 TouchToWorld(eng::Vec3 screenPosition);
/// The touch area of a picture: its 2D collider's bounds (colliderBased) or its sprite's bounds;
/// a box that contains no point when it has neither.
eng::Bounds TouchBounds(const eng::SceneObject* picture, bool colliderBased);
/// True when the picture's 2D collider is active and enabled.
bool PictureTouchable(const eng::SceneObject* picture);
/// Clears the camera lock and, with dragLockToo, the drag lock.
void ReleaseTouchLocks(bool dragLockToo);

}  // namespace game
