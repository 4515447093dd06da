#pragma once
#include "engine/core/Component.h"

namespace eng::sdl {

/// The demo scene's toy: while the pointer is held it glides towards the pointer's world point,
/// counting presses and turning about y (so the narrowing of a projected turn shows).
class DemoPointerFollower : public Component {
  ENG_COMPONENT(DemoPointerFollower)
 public:
  /// World units per second towards the pointer.
  float speed = 6;
  /// Degrees per second of the turn about y while held.
  float spin = 90;
  int presses = 0;
  bool held = false;

  void Fields(FieldVisitor& v) override;
  void Update() override;
};

}  // namespace eng::sdl
