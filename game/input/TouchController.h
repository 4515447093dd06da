#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace game {

class ActionHandler;

/// The touch selector: a second way of reacting to a touch, beside the drag controller. A touch
/// that begins on an object drawn on top of everything under the finger selects it, and press,
/// hold and release go to the callbacks of that object's ActionHandler (a lamp's head that the
/// finger steers). It takes the touch's begin and end through the touch order as a prop (so the
/// drag controller and the character bar come first: a touch that picked something up never also
/// selects), and reads the hold in its own frame step.
class TouchController : public eng::Behaviour {
  ENG_COMPONENT(TouchController)
 public:
  static inline eng::Ref<TouchController> instance;
  /// While set the selector selects nothing, and a selection still running is ended (its release
  /// runs once). The selector raises it itself while a popup, a menu or a mini-game owns the screen
  /// (and lowers it again when they are gone); anything else may raise it too.
  static inline bool IsStop = false;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  /// The object drawn highest (by the highest sorting order of it and its descendants) among
  /// those whose collider lies under the finger-sized circle at `p`; objects whose highest order
  /// is 0 or less are never chosen; equal orders keep the earlier hit. Null when there is none.
  static eng::SceneObject* SelectionAt(eng::Vec3 p);
  /// Where the finger is now, in the world (z = 0), read through the selector's camera.
  eng::Vec3 PointerWorld() const;
  /// Where the finger is now, in screen pixels (z = 0).
  eng::Vec3 PointerScreen() const;

  eng::SceneObject* selected() const { return SelectedItem.get(); }
  /// A selection is running (set on select, cleared on release).
  bool selecting() const { return stop; }
  /// The running touch is no longer forwarded (its selection ended before the lift).
  bool touchPassed() const { return onTouchMove; }

  /// The touch order's entry points (public for the touch order only).
  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();
  void OnTouchCanceled();

 private:
  ActionHandler* Handler() const;
  /// The selection ends before the finger lifts: its release runs once, and the rest of this touch
  /// is not forwarded.
  void EndEarly();

  eng::Ref<eng::Camera> myCamera;
  bool stop = false;
  bool onTouchMove = false;
  eng::Ref<eng::SceneObject> SelectedItem;
  bool pressedThisFrame_ = false;
  bool raisedStop_ = false;
};

}  // namespace game
