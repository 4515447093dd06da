#pragma once

namespace eng {

class Engine;

class InputSystem {
 public:
  explicit InputSystem(Engine& engine) : engine_(engine) {}
  /// Frame step 1: turns the queued platform events into this frame's snapshot.
  void BeginFrame();
 private:
  Engine& engine_;
};

}  // namespace eng
