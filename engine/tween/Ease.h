#pragma once

namespace eng {

/// Shape of a tween's progress over its duration. In* curves start slowly, Out* end slowly,
/// InOut* do both; Back overshoots, Bounce settles with hops, Elastic springs past the end.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
};

/// The eased progress for linear progress `t` (clamped to [0, 1]). Every curve gives exactly 0 at
/// t = 0 and exactly 1 at t = 1; Back and Elastic leave [0, 1] in between.
float EaseValue(Ease ease, float t);

}  // namespace eng
