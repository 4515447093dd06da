#pragma once
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenRef.h"
#include "game/common/Locks.h"

namespace game {

enum class lockerState { open = 0, close = 1 };

}  // namespace game

template <>
struct eng::EnumNames<game::lockerState> {
  static constexpr const char* names[] = {"open", "close"};
};

namespace game {

/// Anything that opens and closes and holds objects inside: a cupboard door, the fridge, the oven
/// door, a lid. A tap opens or closes it. While closed, what lies on its inner areas cannot be
/// dragged out, nothing can be dropped in, and (if wanted) the inner areas are hidden with all
/// they hold. It opens either by turning about its vertical axis (angle mode) or by swapping its
/// closed picture for its open ones (image mode). Every locker starts closed, silently.
class LockerObject : public eng::Behaviour {
  ENG_COMPONENT(LockerObject)
 public:
  using Clip = eng::AssetRef<eng::AudioClip>;

  /// Seconds of a turn in angle mode, either way.
  static constexpr float kTurnSeconds = 1.0f;
  /// Seconds between an image-mode opening and the release of what is inside.
  static constexpr float kUnlockDelay = 0.1f;

  std::vector<eng::Ref<eng::Collider2D>> arrayOfAreaUnderConsidration;
  bool isToHideAlsoWhenClosed = false;
  bool isWorkingIndependently = true;
  bool isAngleBased = true;
  float rotationAngleY = 0;
  std::vector<eng::Ref<eng::SceneObject>> OpenStateImage;
  eng::Ref<eng::SceneObject> CloseStateImage;
  bool isColliderBased = false;
  Clip openingSound;
  Clip closingSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The state.
  lockerState CurrentState() const { return currentState; }
  /// Stores the state, then closes (close) or opens (open); the same state again runs it again.
  void CurrentState(lockerState state);

  /// Opens: the opening sound, then the turn or the picture swap; the contents are freed when the
  /// turn ends (angle mode) or 0.1 s after the swap. Does not change the state.
  void OpenTheLocker();
  /// Closes: the closing sound (not on the silent first closing), the contents locked at once,
  /// then the turn back or the swap. Does not change the state.
  void CloseTheLocker();
  /// Pins what lies on the inner areas and disables (and hides, if wanted) the areas.
  void LockObjects();
  /// Frees what lies on the inner areas and enables (and shows) the areas.
  void UnlockObjects();

  /// Touch events of the scene's touch dispatcher (subscribed while enabled, if working independently).
  void OnTouchBegin(eng::Vec3 screenPosition);
  void OnTouchEnded();

  /// Angle mode: a turn is under way (taps on the locker are ignored).
  bool turning() const { return stop; }
  /// Angle mode: the closed locker's rotation about y, taken at start.
  float closedRotationY() const { return defaultRotationY; }

 private:
  /// Sets or clears isAllowToDrag on what the areas hold and enables or disables (shows or hides)
  /// the areas: the one walk behind LockObjects and UnlockObjects.
  void SetContentsFree(bool free);
  /// Angle mode: turns to `angleY` about y in kTurnSeconds, then runs `done`.
  void Turn(float angleY, std::function<void()> done);
  /// Image mode: the touch areas of the open and closed pictures.
  void TakeImageBounds();
  /// The camera and drag locks for a touch this locker takes for itself.
  void HoldTouch(bool dragLockToo);

  lockerState currentState = lockerState::close;
  float defaultRotationY = 0;
  bool stop = false;
  std::vector<eng::Bounds> openStateBound;
  eng::Bounds closeStateBound;
  bool isfirst = false;

  eng::TweenRef turn_;
  /// This locker took the current touch (its end gives the locks back).
  bool heldTouch_ = false;
  LockHolder touchLock_{this, "locker"};  // the locks this locker takes for a touch
};

}  // namespace game
