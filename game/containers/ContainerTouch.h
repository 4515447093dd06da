#pragma once
// Small pieces every container shares for the taps it takes for itself and for what lies inside.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Collider2D;
class SceneObject;
}  // namespace eng

namespace game {

/// The touch area of a picture: its 2D collider's bounds (colliderBased) or its sprite's bounds;
/// a box that contains no point when it has neither.
eng::Bounds TouchBounds(const eng::SceneObject* picture, bool colliderBased);
/// True when the picture's 2D collider is active and enabled.
bool PictureTouchable(const eng::SceneObject* picture);
/// Clears the camera lock and, with dragLockToo, the drag lock.
void ReleaseTouchLocks(bool dragLockToo);

/// Frees (free) or pins what lies on each placing area: the object on each point, or each direct
/// child of an area without points, and with `nestedToo` everything carried below them; then
/// enables or disables the area's collider and, with `hide`, shows or hides the area.
void SetAreasContentsFree(const std::vector<eng::Ref<eng::Collider2D>>& areas, bool free, bool hide,
                          bool nestedToo);

}  // namespace game
