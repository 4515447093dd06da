#pragma once

namespace eng {

/// The property a tween drives. Capture reads the start value (when the tween starts, after its
/// delay); Apply writes the value at eased progress `e` (0 start, 1 end, may overshoot).
/// Implementations read their target through a weak handle and do nothing once it is gone.
class TweenValue {
 public:
  virtual ~TweenValue() = default;
  virtual void Capture() = 0;
  virtual void Apply(float e) = 0;
};

}  // namespace eng
