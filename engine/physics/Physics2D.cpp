#include "engine/physics/Physics2D.h"

namespace eng {
void Physics2D::FixedStep() { (void)engine_; }
void Physics2D::DispatchPointer() {}
}  // namespace eng
