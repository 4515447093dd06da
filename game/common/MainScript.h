#pragma once
#include <array>
#include <cstddef>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

// THE TOUCH ORDER of a play scene: who sees a touch, in which order, and who may take it. This is
// the one place that decides it; every consumer of a touch in a play scene (the drag controller,
// the bar, props, containers, machines, doors, the mini-games to come) takes its touch here.
//
//  0. A mini-game that owns the screen (GameManager::ForMiniGame) joins as the screen's owner
//     (TouchTurn::ScreenOwner) and sees every phase before everyone. While it owns the screen the
//     guards make everyone after it stand aside, so its pieces are its own to move.
//  1. The drag controller (ItemMover) sees every phase next. A child who puts a finger on
//     something that can be carried means to pick it up: the topmost carriable object under the
//     finger goes into the hand, whatever prop lies over or under it, and the drag and camera
//     locks are held for it. The touch is then taken: no prop starts anything on it (a carried
//     object passing over a prop does not work it either).
//  2. The character bar comes next. A touch that began on the open bar scrolls it and is taken
//     (a prop behind the bar does not see it); at the end of a touch the bar may take a character
//     brought over it out of the hand (ItemMover::HandOver) before the drag controller's drop,
//     which waits a moment after the lift, runs.
//  3. Props (lockers, doors, curtains, switches, the tap-to-change props, generators, the juicer,
//     the oven, the garden tap, and the props still to come: a machine, a selection) come last, in the order
//     they joined, and see a touch's begin only through the guards (game/common/Guards.h, PropMayTakeTouch):
//     no popup, menu or mini-game owns the screen, nothing is in the hand and no one before them took this
//     touch. A prop that reacts takes the touch (ClaimTouch), so the props after it do not see it: one tap,
//     one reaction. Moves, ends and cancels reach every consumer, so whoever took something on the begin
//     gives it back; locks are given back only by their holder.
//  4. Watchers (a behaviour that only watches what the others did, such as the juicer arming its
//     jug's pouring trigger once the jug is in the hand) see every phase after everyone, unguarded.
//     They never react to the touch itself. Free handlers (tests, observers) join the props' turn.
//  5. The camera scroller does not listen here: it reads the pointer in its own frame step and
//     moves the view only while no one holds the camera lock and nothing is in the hand, so it
//     always yields to all of the above, whatever order the frame runs them in.
//
// Nothing else in a play scene reads the touch: no behaviour polls eng::Input for the pointer and
// none takes a collider press (OnMouseDown / OnMouseUp, which the engine sends before this order
// runs); tools/check_touch_door.py refuses both outside game/input and game/common. A scene file's
// object order therefore never decides who wins a touch.
//
// How a prop joins (docs/adding.md, "A prop behaviour"):
//   void OnEnable() override  { MainScript::OnMouseDown.Add(this, &Prop::OnTouchBegin);
//                               MainScript::OnMouseEnded.Add(this, &Prop::OnTouchEnded); }
//   void OnDisable() override { MainScript::OnMouseDown.Remove(this, &Prop::OnTouchBegin);
//                               MainScript::OnMouseEnded.Remove(this, &Prop::OnTouchEnded); }
//   void OnTouchBegin(eng::Vec3 screen) {   // called only when the guards let a prop take it
//     if (!MainScript::TouchLandsOn(*gameObject())) return;  // or its own bounds test
//     MainScript::ClaimTouch();
//     ...react, holding what it needs with its own LockHolder...
//   }
enum class TouchTurn { ScreenOwner = 0, DragController = 1, CharacterBar = 2, Props = 3, Watchers = 4 };

/// A touch phase's listeners, called turn by turn (TouchTurn order), each turn in the order its
/// listeners joined. Free handlers (tests, observers) join the props' turn.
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
  int Add(Fn fn) { return PropsTurn().Add(std::move(fn)); }
  void Remove(int token) { PropsTurn().Remove(token); }
  void Clear() {
    for (auto& t : turns_) t.Clear();
  }
  size_t Count() const {
    size_t n = 0;
    for (const auto& t : turns_) n += t.Count();
    return n;
  }
  bool Empty() const { return Count() == 0; }
  /// Every turn, every listener (moves, ends, cancels).
  void Invoke(Args... args) {
    for (auto& t : turns_) t.Invoke(args...);
  }
  /// A touch's begin: the props' turn asks `propsMay()` before each prop.
  template <class Guard>
  void InvokeBegin(const Guard& propsMay, Args... args) {
    for (size_t i = 0; i < turns_.size(); ++i) {
      if (i == static_cast<size_t>(TouchTurn::Props))
        turns_[i].InvokeIf(propsMay, args...);
      else
        turns_[i].Invoke(args...);
    }
  }

 private:
  eng::Event<Args...>& PropsTurn() { return turns_[static_cast<size_t>(TouchTurn::Props)]; }
  std::array<eng::Event<Args...>, 5> turns_;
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

  /// The touch being handed out has been taken by a consumer (a pick-up, the bar's scroll, a prop
  /// that reacted): the props after it do not see its begin. Cleared as each touch begins.
  static void ClaimTouch() { touchClaimed_ = true; }
  static bool TouchClaimed() { return touchClaimed_; }
  /// Screen position (z = 0) of the touch being handed out, for consumers of its moves.
  static eng::Vec3 TouchPosition() { return touchPosition_; }
  /// Whether `o` is what the touch lands on and draws on top (the object a collider press would
  /// reach): for a prop whose collider is its button.
  static bool TouchLandsOn(const eng::SceneObject& o);

  bool multiTouch = false;
  eng::Ref<eng::SceneObject> bgTransform;
  int minimumSortingOrderForScene = 0;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static inline bool touchClaimed_ = false;
  static inline eng::Vec3 touchPosition_{0, 0, 0};
};

}  // namespace game
