#pragma once
#include "engine/core/Math.h"

namespace eng {

/// What the backend needs to map world units to pixels: the visible world rectangle (it fills the
/// whole screen) and the colour behind everything.
struct CameraView {
  /// False when the scene has no enabled camera: the backend clears to `background` and draws only
  /// screen-space items.
  bool valid = false;
  Bounds world{{-1, -1}, {1, 1}};
  Color background{0, 0, 0, 1};
  int screenWidth = 1;
  int screenHeight = 1;

  /// World point to screen pixels (origin bottom-left).
  Vec2 WorldToScreen(Vec2 p) const {
    Vec2 s = world.size();
    return {(p.x - world.min.x) / s.x * static_cast<float>(screenWidth),
            (p.y - world.min.y) / s.y * static_cast<float>(screenHeight)};
  }
};

}  // namespace eng
