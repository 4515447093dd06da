#include "engine/input/InputSystem.h"

namespace eng {

void InputSystem::Push(const InputEvent& event) { queue_.push_back(event); }
void InputSystem::BeginFrame() {
  (void)engine_;
  queue_.clear();
}

int Input::touchCount() { return 0; }
Touch Input::GetTouch(int) { return {}; }
bool Input::GetMouseButtonDown(int) { return false; }
bool Input::GetMouseButton(int) { return false; }
bool Input::GetMouseButtonUp(int) { return false; }
Vec3 Input::mousePosition() { return {0, 0, 0}; }
bool Input::GetKeyDown(KeyCode) { return false; }
bool Input::GetKey(KeyCode) { return false; }
bool Input::GetKeyUp(KeyCode) { return false; }
bool Input::multiTouchEnabled() { return false; }
void Input::SetMultiTouchEnabled(bool) {}

}  // namespace eng
