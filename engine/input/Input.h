#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger of this frame's snapshot. Positions are screen pixels, origin bottom-left.
struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

/// Keys the game reads. Back is Escape on desktop and the back key on phones.
enum class KeyCode { Back, F11, Space, Enter, Left, Right, Up, Down };

/// A platform input event, queued by the backend (or a test) and consumed at frame step 1.
/// Positions are screen pixels with the origin at the bottom-left.
struct InputEvent {
  enum class Type {
    MouseDown,
    MouseMove,
    MouseUp,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp
  };
  Type type = Type::MouseMove;
  int id = 0;  // mouse button or finger id
  Vec2 position{0, 0};
  KeyCode key = KeyCode::Back;
};

/// This frame's input, read by behaviours (a snapshot made at frame step 1).
class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  /// Pointer position in screen pixels (z = 0). The first touch drives it.
  static Vec3 mousePosition();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace eng
