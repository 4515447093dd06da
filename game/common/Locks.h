#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/common/MainScript.h"

namespace eng {
class Component;
}

namespace game {

namespace test {
struct LockAccess;  // the tests' stand-in holder (tests/game/LockHelpers.h)
}

/// A lock holder's token. Whatever may hold a lock keeps one, as a member, for as long as it lives
/// (`LockHolder touchLock_{this, "door"};`): it takes a lock with it and only it gives that hold
/// back; a holder that goes (its behaviour destroyed mid-swing, mid-travel) gives back what it held.
/// One holder holds each lock at most once, so taking it again while held changes nothing.
class LockHolder {
 public:
  /// `owner` is the behaviour it is a member of (null for one of its own) and `role` what it holds
  /// the lock for; both only name it in the state dump.
  LockHolder(const eng::Component* owner, const char* role)
      : ownerOffset_(owner ? reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(owner)
                           : kNoOwner),
        role_(role) {}
  /// A copied behaviour (a template's copy) gets a holder of its own that holds nothing.
  LockHolder(const LockHolder& other) : ownerOffset_(other.ownerOffset_), role_(other.role_) {}
  LockHolder& operator=(const LockHolder&) { return *this; }
  ~LockHolder();

  /// "<object path> (<role>)", or the role alone.
  std::string Name() const;

 private:
  static constexpr std::ptrdiff_t kNoOwner = -1;
  // Where the owning behaviour lies, from this holder: the same in a copy of the behaviour.
  std::ptrdiff_t ownerOffset_;
  const char* role_;
};

/// A lock that counts its holders: held while one or more holders hold it.
class OwnedLock {
 public:
  constexpr OwnedLock() = default;
  bool Held() const { return held_; }
  /// The lock's state as a flag for reading (`ItemMover::stop`).
  constexpr const bool& HeldFlag() const { return held_; }
  bool HeldBy(const LockHolder& h) const;
  void Take(const LockHolder& h);
  /// Gives back `h`'s hold; a holder that holds nothing gives back nothing.
  void Give(const LockHolder& h);
  /// Every hold given back at once (a scene starts or ends; the stall watchdog).
  void GiveAll();
  /// Each holder's name, in the order they took it.
  std::vector<std::string> Holders() const;

 private:
  static constexpr size_t kMaxHolders = 32;
  std::array<const LockHolder*, kMaxHolders> holders_{};
  size_t count_ = 0;
  bool held_ = false;
};

/// The spelling the locks had before they had owners: it no longer compiles, and says what to use.
#define GAME_LOCK_NEEDS_HOLDER(what)                                 \
  static_assert(!std::is_same_v<T, T>, what                          \
                " now takes its holder: keep a `LockHolder` member " \
                "(see game/common/Locks.h) and pass it")

/// The drag lock and the object in the hand, process-wide. The drag controller (`ItemMover`)
/// derives from this class and so owns them under its own name (`ItemMover::stop`,
/// `ItemMover::selectedItem`, `ItemMover::LockDrag(holder)`); the floors below the drag controller
/// reach them as `DragLock::...`. Both fields are read-only views: every change goes through the
/// operations below, each with the holder it is for, so only the one that took the lock frees it.
class DragLock {
  static inline eng::Ref<eng::SceneObject> hand_;
  static inline OwnedLock lock_;

 public:
  /// The object being dragged, or empty. Only the drag controller puts something in the hand.
  static inline const eng::Ref<eng::SceneObject>& selectedItem = hand_;
  /// The drag lock is held (by anyone): a touch that begins now picks nothing up.
  static inline const bool& stop = lock_.HeldFlag();

  /// Something of `holder`'s is on its way and must arrive before the next pick-up (a drop
  /// travelling to its point, a character walking into place, a door swinging).
  static void LockDrag(const LockHolder& holder) { lock_.Take(holder); }
  /// What `holder` took the lock for has arrived (settled, landed, sent home) or its prop let go.
  /// Another holder's hold stays.
  static void UnlockDrag(const LockHolder& holder) { lock_.Give(holder); }
  template <class T = void>
  static void LockDrag() {
    GAME_LOCK_NEEDS_HOLDER("LockDrag()");
  }
  template <class T = void>
  static void UnlockDrag() {
    GAME_LOCK_NEEDS_HOLDER("UnlockDrag()");
  }
  static bool DragLockedBy(const LockHolder& holder) { return lock_.HeldBy(holder); }
  /// Who holds the drag lock, for the state dump and the play invariants.
  static std::vector<std::string> DragLockHolders() { return lock_.Holders(); }
  /// True while an object is in the hand.
  static bool Dragging() { return static_cast<bool>(hand_); }
  /// First-run state, and a scene's start or end: nothing in the hand, every drag hold given back.
  static void ClearHand() {
    hand_ = nullptr;
    lock_.GiveAll();
  }

 protected:
  /// The pick-up: `object` is in the hand and the drag lock is held for its drop (`drop`, the
  /// object's own holder) until that drop gives it back.
  static void TakeInHand(eng::SceneObject& object, const LockHolder& drop) {
    hand_ = &object;
    lock_.Take(drop);
  }
  /// The object leaves the hand (its drop is about to run, or another owner took it over); the
  /// lock stays with whoever settles the object.
  static void EmptyHand() { hand_ = nullptr; }
  /// The stall watchdog's way out: every hold given back.
  static void FreeDragLockFromEveryHolder() { lock_.GiveAll(); }

 private:
  friend struct test::LockAccess;
};

/// The camera lock, process-wide. The camera scroller (`CameraController`) derives from this class
/// and owns it under its own name (`CameraController::stop`, `CameraController::HoldView(holder)`).
class CameraLock {
  static inline OwnedLock lock_;

 public:
  /// The camera lock is held (by anyone): a swipe does not start and a running swipe does not move
  /// the camera.
  static inline const bool& stop = lock_.HeldFlag();

  /// `holder`, a touch consumer, took this touch (an object picked up, the bar scrolled or moving,
  /// a switch pulled, a door swinging): the view does not follow the finger.
  static void HoldView(const LockHolder& holder) { lock_.Take(holder); }
  /// `holder` is done with the view; another holder's hold stays.
  static void ReleaseView(const LockHolder& holder) { lock_.Give(holder); }
  template <class T = void>
  static void HoldView() {
    GAME_LOCK_NEEDS_HOLDER("HoldView()");
  }
  template <class T = void>
  static void ReleaseView() {
    GAME_LOCK_NEEDS_HOLDER("ReleaseView()");
  }
  static bool ViewHeldBy(const LockHolder& holder) { return lock_.HeldBy(holder); }
  static std::vector<std::string> ViewHolders() { return lock_.Holders(); }
  /// A scene starts or ends: every hold of the view given back.
  static void FreeView() { lock_.GiveAll(); }

 private:
  friend struct test::LockAccess;
};

/// A prop that takes the whole touch while it moves (a door swinging, the oven baking, a curtain
/// drawn) holds the view and, unless `dragToo` is false, the drag lock, both for `holder`: nothing
/// is picked up and the view stays still until the prop gives its holds back with
/// ReleaseTouchForProp(holder). The prop has taken the touch (MainScript::ClaimTouch): the props
/// after it do not see its begin.
inline void HoldTouchForProp(const LockHolder& holder, bool dragToo = true) {
  MainScript::ClaimTouch();
  CameraLock::HoldView(holder);
  if (dragToo) DragLock::LockDrag(holder);
}
/// Gives back whatever `holder` holds of the two; what other holders hold stays.
inline void ReleaseTouchForProp(const LockHolder& holder) {
  CameraLock::ReleaseView(holder);
  DragLock::UnlockDrag(holder);
}
template <class T = void>
void HoldTouchForProp(bool = true) {
  GAME_LOCK_NEEDS_HOLDER("HoldTouchForProp()");
}
template <class T = void>
void ReleaseTouchForProp(bool = true) {
  GAME_LOCK_NEEDS_HOLDER("ReleaseTouchForProp()");
}

inline LockHolder::~LockHolder() {
  DragLock::UnlockDrag(*this);
  CameraLock::ReleaseView(*this);
}

}  // namespace game

#undef GAME_LOCK_NEEDS_HOLDER
