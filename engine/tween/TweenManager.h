#pragma once

namespace eng {

class Engine;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}
  /// Frame step 8: advances every tween.
  void Advance(float scaledDt, float unscaledDt);
 private:
  Engine& engine_;
};

}  // namespace eng
