#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/common/Locks.h"

namespace game {

/// The garage's roller shutter. A tap on it slides it up (or down) along its local y in one
/// second, with the shutter sound looping meanwhile; while it is up the next control shows, and
/// pressing it closes the scene curtain and a second later goes to the garage (build index 5)
/// through the loading screen. The tap holds the camera and the drag lock until the finger lifts;
/// the shutter takes no second tap until it has arrived.
class GarageDoor : public eng::Behaviour {
  ENG_COMPONENT(GarageDoor)
 public:
  static constexpr float kSlideSeconds = 1.0f;
  /// Local y of the shutter when up and when down (for this game's shutter drawing).
  static constexpr float kUpY = 4.0f;
  static constexpr float kDownY = -0.28f;
  static constexpr float kLeaveDelay = 1.0f;
  static constexpr int kGarageBuildIndex = 5;

  eng::Ref<eng::SceneObject> door;
  eng::Ref<eng::SceneObject> nextBtn;
  /// Where the next control stands while the shutter is up: beside the opening, at this world
  /// object's place on the screen (empty: the control keeps its own place).
  eng::Ref<eng::SceneObject> nextBtnBeside;
  bool isWorkingIndependently = true;
  /// False: shutter down (closed); true: shutter up (open).
  bool DoorState = false;
  eng::AssetRef<eng::AudioClip> ShuterSound;

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  /// Keeps the next control beside the opening.
  void LateUpdate() override;

  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();
  /// The next control: closes the curtain and requests the garage through the loading screen.
  void ChangeScene();

  bool isMoving() const { return moving_; }

 private:
  eng::Sequence Leave();
  void Arrived(bool opened);

  bool moving_ = false;
  bool heldTouch_ = false;                 // this door took the camera and drag locks for the current touch
  LockHolder touchLock_{this, "shutter"};  // the locks this shutter takes for a touch
  bool leaving_ = false;
  int clickToken_ = 0;
};

}  // namespace game
