#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "game/common/Locks.h"

namespace eng {
class Camera;
}

namespace game {

/// The drag controller of a play scene: picks the topmost draggable object under the finger,
/// carries it (clamped to the visible height, scaled by its height on the screen) and hands it to
/// its drop shortly after the finger lifts. Owns the process-wide drag state: the drag lock and the
/// object in the hand (`stop`, `selectedItem`, `LockDrag(holder)`, `UnlockDrag(holder)` from
/// DragLock). A pick-up takes the drag lock for the object's drop (`Interactable::DropLock()`) and
/// the camera lock for the carry; the drop gives back the first, the release the second.
class ItemMover : public eng::Behaviour, public DragLock {
  ENG_COMPONENT(ItemMover)
 public:
  static inline eng::Ref<ItemMover> instance;
  /// World position of the last object at the moment it was picked up.
  static inline eng::Vec3 previousPosition{0, 0, 0};

  /// The hand-over: another touch consumer takes the object in the hand for itself (the character
  /// bar parks a character brought over it). The object leaves the hand at once, so the delayed
  /// drop does not run for it; `settle` puts it where the new owner wants it; then the hold the
  /// pick-up took for the object's drop is given back, whatever `settle` did. With nothing in the hand
  /// nothing happens (false).
  static bool HandOver(const std::function<void(eng::SceneObject&)>& settle);
  /// A scene starts or its drag controller goes: nothing in the hand, the drag and camera locks free.
  static void LetGoOfEverything();

  eng::LayerMask interactableLayer;
  bool isScalingEffectUse = true;
  float TopYLimit = 0;
  float BottomYLimit = -2;
  float minScaling = 0.4f;
  float maxScaling = 1.0f;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  /// The scene's drag controller goes with its scene: nothing can be carried or settle any more,
  /// so what a drag cut short held (the object went with the scene, its tween ended silently) is
  /// given back, also when the next scene has no drag controller (the menu, the loading screen).
  void OnDestroy() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Picks up the topmost draggable object under screen position p.
  void OnTouchBegin(eng::Vec3 p);
  /// Carries the selected object with the pointer.
  void OnTouchMoved();
  /// Starts the release: after 0.05 s the object's drop runs.
  void OnTouchEnded();
  /// A touch taken away by the system: what the pick-up took is given back through the same
  /// release as a lifted finger (the object settles where it was carried to, both locks freed).
  void OnTouchCanceled();
  /// The height scale of a dragged object, applied to any object.
  void ChangeMyScaleAccordingToWorld(eng::SceneObject* object);

 private:
  eng::Sequence Release();
  /// Slides every resting draggable object that lies outside the room back inside it.
  void BringStraysBackIntoTheRoom();
  eng::Vec3 ScreenToWorld(eng::Vec3 screen) const;

  eng::Ref<eng::Camera> myCamera;
  eng::Vec3 location{0, 0, 0};
  eng::Vec3 offset{0, 0, 0};
  eng::Vec3 curScreenPoint{0, 0, 0};
  eng::Vec3 curPosition{0, 0, 0};
  float screenMaxHeight = 0;
  float lockHeldFor_ = 0;
  float strayCheckIn_ = 0;           // seconds the drag lock has been held with no finger down
  LockHolder carry_{this, "carry"};  // holds the view while an object is carried
};

}  // namespace game
