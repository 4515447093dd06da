#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

/// The drag lock and the object in the hand, process-wide. The drag controller (`ItemMover`)
/// derives from this class and so owns them under its own name (`ItemMover::stop`,
/// `ItemMover::selectedItem`, `ItemMover::LockDrag()`); the floors below the drag controller reach
/// them as `DragLock::...`. Nothing writes the fields directly: every change goes through the
/// operations below, so each one says why the lock moved.
class DragLock {
 public:
  /// The object being dragged, or empty. Only the drag controller puts something in the hand.
  static inline eng::Ref<eng::SceneObject> selectedItem;
  /// The drag lock: while set, a touch that begins picks nothing up.
  static inline bool stop = false;

  /// Something is on its way and must arrive before the next pick-up (a drop travelling to its
  /// point, a character walking into place, a door swinging): touches that begin now pick nothing up.
  static void LockDrag() { stop = true; }
  /// What took the lock has arrived (settled, landed, sent home) or its prop let go.
  static void UnlockDrag() { stop = false; }
  /// True while an object is in the hand.
  static bool Dragging() { return static_cast<bool>(selectedItem); }
  /// First-run state, and a scene's start or end: nothing in the hand, the lock free.
  static void ClearHand() {
    selectedItem = nullptr;
    stop = false;
  }

 protected:
  /// The pick-up: `object` is in the hand and the drag lock is held until its drop gives it back.
  static void TakeInHand(eng::SceneObject& object) {
    selectedItem = &object;
    stop = true;
  }
  /// The object leaves the hand (its drop is about to run, or another owner took it over); the
  /// lock stays with whoever settles the object.
  static void EmptyHand() { selectedItem = nullptr; }
};

/// The camera lock, process-wide. The camera scroller (`CameraController`) derives from this class
/// and owns it under its own name (`CameraController::stop`, `CameraController::HoldView()`).
class CameraLock {
 public:
  /// The camera lock: while set, a swipe does not start and a running swipe does not move the
  /// camera.
  static inline bool stop = false;

  /// Another touch consumer took this touch (an object picked up, the bar scrolled or moving, a
  /// switch pulled, a door swinging): the view does not follow the finger.
  static void HoldView() { stop = true; }
  /// The consumer that held the view is done with it.
  static void ReleaseView() { stop = false; }
};

/// A prop that takes the whole touch while it moves (a door swinging, the oven baking, a curtain
/// drawn) holds the view and, unless `dragToo` is false, the drag lock: nothing is picked up and
/// the view stays still until the prop gives both back with ReleaseTouchForProp.
inline void HoldTouchForProp(bool dragToo = true) {
  CameraLock::HoldView();
  if (dragToo) DragLock::LockDrag();
}
inline void ReleaseTouchForProp(bool dragToo = true) {
  CameraLock::ReleaseView();
  if (dragToo) DragLock::UnlockDrag();
}

}  // namespace game
