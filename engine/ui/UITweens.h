#pragma once
#include "engine/core/Math.h"
#include "engine/tween/TweenRef.h"

namespace eng {

class UIRect;

/// Tweens of UI layout values, bound to the UIRect like the object tweens of Tweens are bound to
/// their object (Kill / Pause / Count on the rect reach them; a destroyed rect ends them silently).
class UITweens {
 public:
  /// The rect's anchoredPosition to `to` (canvas reference units).
  static TweenRef AnchorMove(UIRect* target, Vec2 to, float duration);
};

}  // namespace eng
