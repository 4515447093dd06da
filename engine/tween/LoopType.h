#pragma once

namespace eng {

/// How a looping tween repeats: Restart jumps back to the start value each loop, Yoyo plays
/// forward then backward.
enum class LoopType { Restart, Yoyo };

}  // namespace eng
