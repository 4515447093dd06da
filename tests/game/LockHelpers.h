#pragma once
// The tests' way to set the game's locks and hand, which only their operations change in play.
// A test that needs "a drop elsewhere holds the drag lock" takes it for a stand-in holder; one that
// needs the lock free gives back every hold, as a scene change does.
#include "engine/core/SceneObject.h"
#include "game/common/Locks.h"
#include "game/placement/Interactable.h"

namespace game::test {

struct LockAccess {
  /// The holder that stands in for whatever a test pretends holds a lock (a cup travelling to its
  /// point, a door swinging).
  static LockHolder& StandIn() {
    static LockHolder holder(nullptr, "a test's stand-in");
    return holder;
  }
  static void SetDragLock(bool held) {
    if (held)
      DragLock::lock_.Take(StandIn());
    else
      DragLock::lock_.GiveAll();
  }
  static void SetCameraLock(bool held) {
    if (held)
      CameraLock::lock_.Take(StandIn());
    else
      CameraLock::lock_.GiveAll();
  }
  static void SetInHand(eng::SceneObject* o) { DragLock::hand_ = o; }
};

/// The drag lock held by the stand-in (true) or free of every holder (false).
inline void SetDragLock(bool held) { LockAccess::SetDragLock(held); }
/// The camera lock held by the stand-in (true) or free of every holder (false).
inline void SetCameraLock(bool held) { LockAccess::SetCameraLock(held); }
/// The drag lock held for `item`'s drop, as its pick-up takes it: the item's own settling gives it
/// back.
inline void SetDragLockFor(const Interactable* item) { DragLock::LockDrag(item->DropLock()); }
/// `o` in the hand (or nothing), without a pick-up: no lock is taken or given back.
inline void SetInHand(eng::SceneObject* o) { LockAccess::SetInHand(o); }

}  // namespace game::test
