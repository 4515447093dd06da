#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/common/Locks.h"

namespace eng {
class Camera;
class SceneObject;
}  // namespace eng

namespace game {

/// The camera scroller, carried by the scene's camera: a swipe on an empty part of the scene moves
/// the view sideways with the finger, never beyond the left or right edge of the background.
/// It polls the pointer itself (button 0 follows the first touch) instead of listening to
/// MainScript, and holds off while its lock is up, while something is dragged, or while a popup or
/// mini-game owns the screen.
/// Owns the camera lock (`stop`, `HoldView()`, `ReleaseView()` from CameraLock): the drag
/// controller and the props that take a touch for themselves hold it.
class CameraController : public eng::Behaviour, public CameraLock {
  ENG_COMPONENT(CameraController)
 public:
  static inline eng::Ref<CameraController> instance;

  /// Leftmost and rightmost allowed camera x, computed from the background and the view (again
  /// whenever the screen changes shape).
  float minimum_CameraX = 0;
  float maximum_CameraX = 0;
  /// A swipe is in progress.
  bool onTouchMove = false;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  /// Re-reads the background of the scene's current MainScript and recomputes the limits.
  void OnSceneChange();

 private:
  void BeginSwipe();
  void Move();
  float WorldX(eng::Vec3 screen) const;
  /// The limits follow the screen's shape when it changes.
  void FollowScreenShape();

  eng::Ref<eng::Camera> myCamera;
  eng::Vec3 TouchStartingPosition{0, 0, 0};
  eng::Vec3 currentTouchPosition{0, 0, 0};
  eng::Vec3 CameraStartingPostion{0, 0, 0};
  eng::Ref<eng::SceneObject> bgTransform;
  float limitsAspect_ = 0;  // the screen shape the limits were computed for
};

}  // namespace game
