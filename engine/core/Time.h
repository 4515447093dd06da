#pragma once
#include <cstdint>

namespace eng {

/// The engine's clocks. Game logic reads time only from here, never from the wall clock.
class Time {
 public:
  /// Seconds of game time of this frame (inside a fixed step: the fixed step). Scaled.
  static float deltaTime() { return delta_; }
  /// Seconds of real time of this frame, ignoring the time scale.
  static float unscaledDeltaTime() { return unscaledDelta_; }
  /// Game time since the engine started (scaled, stops while the scale is 0).
  static double time() { return time_; }
  /// Real time since the engine started.
  static double unscaledTime() { return unscaledTime_; }
  /// 1 runs game time at normal speed; 0 pauses tweens, game-time waits and frame time.
  static float timeScale() { return scale_; }
  static void SetTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
  /// Length of one fixed step (50 Hz).
  static float fixedDeltaTime() { return fixedDelta_; }
  static int64_t frameCount() { return frame_; }
  /// True inside the fixed-step part of the frame.
  static bool inFixedStep() { return inFixed_; }

 private:
  friend class World;
  static void Reset();
  static inline float delta_ = 0, unscaledDelta_ = 0, scale_ = 1, fixedDelta_ = 0.02f;
  static inline double time_ = 0, unscaledTime_ = 0;
  static inline int64_t frame_ = 0;
  static inline bool inFixed_ = false;
};

}  // namespace eng
