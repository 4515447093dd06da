#include "engine/input/InputSystem.h"

namespace eng {
void InputSystem::BeginFrame() { (void)engine_; }
}  // namespace eng
