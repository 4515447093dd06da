#pragma once

namespace eng {

class Engine;

class Physics2D {
 public:
  explicit Physics2D(Engine& engine) : engine_(engine) {}
  /// Frame step 4 (per fixed step): trigger enter / stay / exit.
  void FixedStep();
  /// Frame step 5: collider press / drag / release.
  void DispatchPointer();
 private:
  Engine& engine_;
};

}  // namespace eng
