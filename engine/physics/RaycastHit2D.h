#pragma once
#include "engine/core/Math.h"

namespace eng {

class Collider2D;

/// One hit of a 2D ray cast. `collider` is valid for the rest of the frame at most: keep a
/// Ref<Collider2D> to hold on to it longer.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  /// Where the ray meets the collider (the ray's origin when it starts inside).
  Vec2 point{0, 0};
  /// Surface normal at the hit (against the ray when it starts inside).
  Vec2 normal{0, 0};
  /// Distance from the origin along the ray.
  float distance = 0;
  /// distance / the ray's length limit (0 for a ray without limit).
  float fraction = 0;
};

}  // namespace eng
