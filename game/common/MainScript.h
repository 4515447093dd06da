#pragma once
#include <array>
#include <cstddef>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

// Who sees a touch, in which order, and who may take it. This is the one place that decides it.
//
//  1. The drag controller (ItemMover) sees every phase first. What the finger lands on and is drawn
//     on top is what the child reaches for: if that is something that can be carried, the drag
//     controller takes it in its hand and holds the drag and camera locks. Everyone after it sees
//     the drag (ItemMover::Dragging()) and leaves the touch alone.
//  2. The character bar comes next. It scrolls when the touch began on it, and at the end of a
//     touch it may take a character brought over it out of the hand (ItemMover::HandOver) before the
//     drag controller's drop, which waits a moment after the lift, runs.
//  3. Props that take a tap or a pull for themselves (lockers, doors, curtains) come last, in the
//     order they joined. Each first asks the guards (game/common/Guards.h): nothing owning the
//     screen, nothing in the hand; one that takes the touch holds the locks it needs.
//  4. The camera scroller does not listen here: it reads the pointer in its own frame step and
//     moves the view only while no one holds the camera lock and nothing is in the hand, so it
//     always yields to the three above, whatever order the frame runs them in.
//
// A scene file's object order therefore never decides who wins a touch.
enum class TouchTurn { DragController = 0, CharacterBar = 1, Props = 2 };

/// A touch phase's listeners, called turn by turn (TouchTurn order), each turn in the order its
/// listeners joined. Free handlers (tests, observers) join the last turn.
template <class... Args>
class TouchEvent {
 public:
  using Fn = typename eng::Event<Args...>::Fn;

  template <class C>
  void Add(C* obj, void (C::*fn)(Args...), TouchTurn turn = TouchTurn::Props) {
    turns_[static_cast<size_t>(turn)].Add(obj, fn);
  }
  template <class C>
  void Remove(C* obj, void (C::*fn)(Args...)) {
    for (auto& t : turns_) t.Remove(obj, fn);
  }
  int Add(Fn fn) { return Last().Add(std::move(fn)); }
  void Remove(int token) { Last().Remove(token); }
  void Clear() {
    for (auto& t : turns_) t.Clear();
  }
  size_t Count() const {
    size_t n = 0;
    for (const auto& t : turns_) n += t.Count();
    return n;
  }
  bool Empty() const { return Count() == 0; }
  void Invoke(Args... args) {
    for (auto& t : turns_) t.Invoke(args...);
  }

 private:
  eng::Event<Args...>& Last() { return turns_.back(); }
  std::array<eng::Event<Args...>, 3> turns_;
};

using TouchBegin = TouchEvent<eng::Vec3>;
using TouchMoved = TouchEvent<>;
using TouchEnded = TouchEvent<>;

/// The touch dispatcher of a play scene: turns the first touch into three process-wide events.
/// Also holds two scene constants (the half height of the background, the lowest ground order).
class MainScript : public eng::Behaviour {
  ENG_COMPONENT(MainScript)
 public:
  static inline eng::Ref<MainScript> instance;
  /// Half the height of the background's sprite bounds, recomputed whenever a MainScript is made.
  static inline float maxHeightFromCenter = 0;
  /// Raised when a touch begins outside the UI, with the screen position (z = 0).
  static inline TouchBegin OnMouseDown;
  static inline TouchMoved OnMouseMoved;
  static inline TouchEnded OnMouseEnded;
  /// Raised when the system takes the first touch away (a call, a gesture of the system): no
  /// touch end follows, so whoever took something on the touch's begin gives it back here.
  static inline TouchEnded OnMouseCanceled;

  bool multiTouch = false;
  eng::Ref<eng::SceneObject> bgTransform;
  int minimumSortingOrderForScene = 0;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
