#pragma once
#include <vector>

#include "engine/input/Input.h"

namespace eng {

class Engine;

/// Holds the queue of platform events and builds each frame's snapshot (read through Input).
class InputSystem {
 public:
  explicit InputSystem(Engine& engine) : engine_(engine) {}
  /// Queues an event for the next frame. Press and release in one frame are both seen.
  void Push(const InputEvent& event);
  /// Frame step 1: turns the queued platform events into this frame's snapshot.
  void BeginFrame();

 private:
  Engine& engine_;
  std::vector<InputEvent> queue_;
};

}  // namespace eng
