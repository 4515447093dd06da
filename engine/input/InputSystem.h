#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Current.h"
#include "engine/input/Input.h"

namespace eng {

class World;

/// Holds the queue of platform events and builds each frame's snapshot (read through Input).
///
/// Snapshot rules:
/// - Touches are listed in the order they began. A touch that ends (or is cancelled) is reported
///   with that phase for one frame and is gone the frame after.
/// - Nothing is lost when a press and its release arrive in one frame: each finger, key and mouse
///   button changes state at most once per frame, so the release waits for the next frame (Began
///   this frame, Ended the next; a key is down this frame, up the next). Later events of the same
///   finger or key wait with it, so their order is kept; other fingers and keys are not held up.
/// - A finger that goes down while every listed touch has just ended also waits a frame, so it
///   starts clean as the first touch.
/// - Pointer button 0 follows the primary touch: the touch that began while no other was listed.
///   It is down the frame that touch begins, held while it lasts, up the frame it ends or is
///   cancelled. A finger added while the primary is held never takes the pointer over.
/// - The mouse stands in for the first touch while no real touch is present: pressing button 0
///   makes a touch with fingerId 0. While that touch lasts, real fingers are ignored until they
///   lift; while a real touch lasts, the mouse's button 0 is ignored until it is released.
///   Mouse buttons 1 and 2 are reported as they are.
/// - With multi-touch off only the first finger is reported: fingers that go down while one is
///   listed are ignored until they lift (switching it off drops all but the first at the next frame).
/// - mousePosition is the primary touch's position, else the mouse's, else the last known one.
/// - Events with a non-finite position, an unknown key or a button outside 0..2 are dropped.
/// All state belongs to this object, so a fresh engine starts with a fresh snapshot.
/// One live instance at a time, reached below the top-level engine through Current().
class InputSystem : public CurrentSlot<InputSystem> {
 public:
  explicit InputSystem(World& world) : world_(world) {}
  /// Queues an event for the next frame. Press and release in one frame are both seen.
  void Push(const InputEvent& event);
  /// Frame step 1: turns the queued platform events into this frame's snapshot.
  void BeginFrame();

  // --- this frame's snapshot (what Input reads) ---
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The touch at `index` in begin order; a Canceled touch with fingerId -1 when out of range.
  Touch touch(int index) const;
  bool buttonDown(int button) const;
  bool buttonHeld(int button) const;
  bool buttonUp(int button) const;
  Vec2 pointerPosition() const { return pointer_; }
  bool keyDown(KeyCode key) const;
  bool keyHeld(KeyCode key) const;
  bool keyUp(KeyCode key) const;
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  /// Events still queued (new ones and those waiting from an earlier frame).
  size_t pendingCount() const { return queue_.size() + deferred_.size(); }

 private:
  static constexpr int kButtons = 3;
  static constexpr int kKeys = static_cast<int>(KeyCode::Down) + 1;
  struct TouchState {
    Touch t;
    Vec2 start{0, 0};  // position at the start of the frame
    bool mouse = false;
    bool primary = false;  // drives pointer button 0 and mousePosition
  };
  struct Edge {
    bool held = false, down = false, up = false;
  };
  /// Applies one event; false when it must wait for the next frame.
  bool Apply(const InputEvent& e);
  bool ApplyTouch(const InputEvent& e);
  bool ApplyMouse(const InputEvent& e);
  bool ApplyKey(const InputEvent& e);
  TouchState* Find(int fingerId, bool mouse);
  const TouchState* Primary() const;
  bool AllListedEnded() const;
  bool IsIgnored(int fingerId) const;
  void Unignore(int fingerId);
  /// Which queue an event belongs to for keeping order when one waits (finger, mouse, key).
  static int64_t Channel(const InputEvent& e);

  World& world_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> deferred_;
  std::vector<InputEvent> work_;
  std::vector<int64_t> blocked_;  // channels with a waiting event this frame
  std::vector<TouchState> touches_;
  std::vector<int> ignored_;  // real fingers not reported until they lift
  bool mouseIgnored_ = false;
  std::array<Edge, kButtons> rawButtons_{};  // mouse buttons 1 and 2 (0 follows the primary touch)
  std::array<Edge, kKeys> keys_{};
  Vec2 mouse_{0, 0};
  Vec2 pointer_{0, 0};
  bool multiTouch_ = true;
};

}  // namespace eng
