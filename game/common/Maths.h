#pragma once
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace game {

/// Small arithmetic every touch consumer shares.

/// Clamp that stays defined when the limits cross (a background or a bar narrower than the view):
/// below lo gives lo, anything else above hi gives hi.
inline float ClampToLimits(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

/// The camera a touch is read through: `preferred` when there is one, else the scene's main camera
/// (may be null in a scene without a camera).
inline eng::Camera* TouchCamera(eng::Camera* preferred = nullptr) {
  return preferred ? preferred : eng::Camera::main();
}

/// The world point (z = 0) under screen position `screen`, read through TouchCamera(preferred).
/// Without any camera the screen position itself is taken as the world point.
inline eng::Vec3 ScreenToWorld(eng::Vec3 screen, eng::Camera* preferred = nullptr) {
  eng::Camera* cam = TouchCamera(preferred);
  if (!cam) return {screen.x, screen.y, 0};
  eng::Vec3 w = cam->ScreenToWorldPoint(screen);
  w.z = 0;
  return w;
}

/// ScreenToWorld in the plane of the colliders.
inline eng::Vec2 ScreenToWorld2D(eng::Vec3 screen, eng::Camera* preferred = nullptr) {
  eng::Vec3 w = ScreenToWorld(screen, preferred);
  return {w.x, w.y};
}

}  // namespace game
