#include "game/containers/LockerObject.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameManager.h"
#include "game/common/Guards.h"
#include "game/common/Locks.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/containers/ContainerTouch.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

namespace game {

ENG_REGISTER_COMPONENT(LockerObject);

using eng::SceneObject;

void LockerObject::Fields(eng::FieldVisitor& v) {
  v.Field("currentState", currentState);
  v.Field("arrayOfAreaUnderConsidration", arrayOfAreaUnderConsidration);
  v.Field("isToHideAlsoWhenClosed", isToHideAlsoWhenClosed);
  v.Field("isWorkingIndependently", isWorkingIndependently);
  v.Field("isAngleBased", isAngleBased);
  v.Field("rotationAngleY", rotationAngleY);
  v.Field("OpenStateImage", OpenStateImage);
  v.Field("CloseStateImage", CloseStateImage);
  v.Field("isColliderBased", isColliderBased);
  v.Field("openingSound", openingSound);
  v.Field("closingSound", closingSound);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void LockerObject::Start() {
  // The turn drives the local rotation, so the closed angle is read in the same frame.
  defaultRotationY = gameObject()->localEulerAngles().y;
  isfirst = false;
  LockObjects();
  // The bounds are taken before the closing below switches the open pictures off, and only this
  // once: an image-mode locker that moves later is still tapped where it stood at Start. Angle
  // mode reads its box at each tap instead.
  if (!isAngleBased) TakeImageBounds();
  CurrentState(lockerState::close);  // every locker starts closed, whatever the scene shows
}

void LockerObject::OnEnable() {
  if (!isWorkingIndependently) return;
  MainScript::OnMouseDown.Add(this, &LockerObject::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &LockerObject::OnTouchEnded);
  // A touch the system takes away ends here too: the locks it took are given back.
  MainScript::OnMouseCanceled.Add(this, &LockerObject::OnTouchEnded);
}

void LockerObject::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &LockerObject::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &LockerObject::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &LockerObject::OnTouchEnded);
  // A locker switched off mid-tap (the oven does it to its door) will not see that touch end.
  if (heldTouch_ && !GameManager::Instance().TouchBlocked()) ReleaseTouchForProp(touchLock_);
  heldTouch_ = false;
}

void LockerObject::TakeImageBounds() {
  openStateBound.clear();
  // Every picture adds one entry, even an empty reference, so index i means the same picture in
  // openStateBound and in OpenStateImage. OnTouchBegin relies on that.
  for (const auto& picture : OpenStateImage)
    openStateBound.push_back(TouchBounds(picture.get(), isColliderBased));
  closeStateBound = TouchBounds(CloseStateImage.get(), isColliderBased);
}

// ---------------------------------------------------------------------------------------------
// State

void LockerObject::CurrentState(lockerState state) {
  // The state changes before the movement does, so ForBaking and ForHandlingLockerOnReset already
  // see a door as shut while it is still turning.
  currentState = state;
  if (state == lockerState::close)
    CloseTheLocker();
  else
    OpenTheLocker();
}

void LockerObject::OpenTheLocker() {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(openingSound);
  if (!isAngleBased) {
    if (CloseStateImage) CloseStateImage->SetActive(false);
    for (const auto& picture : OpenStateImage)
      if (picture) picture->SetActive(true);
    Invoke(&LockerObject::UnlockObjects, kUnlockDelay);
    return;
  }
  // If a closing kills this turn, the lambda never runs: the contents stay locked, and the closing
  // turn's own completion clears stop.
  Turn(rotationAngleY, [this] {
    UnlockObjects();
    stop = false;
  });
}

void LockerObject::CloseTheLocker() {
  if (isfirst) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(closingSound);
  } else {
    isfirst = true;
  }
  // An opening still on its way must not free the contents of a locker that is closed again.
  CancelInvoke(&LockerObject::UnlockObjects);
  LockObjects();
  if (!isAngleBased) {
    for (const auto& picture : OpenStateImage)
      if (picture) picture->SetActive(false);
    if (CloseStateImage) CloseStateImage->SetActive(true);
    return;
  }
  Turn(defaultRotationY, [this] { stop = false; });
}

void LockerObject::Turn(float angleY, std::function<void()> done) {
  turn_.Kill();  // a turn the other way that is still running ends here, without its completion
  eng::Vec3 e = gameObject()->localEulerAngles();
  // The angle is a target, not an amount to add: a door closed at 30 with a rotationAngleY of 110
  // stops at 110, not at 140. The x and z angles keep their present values.
  turn_ = eng::Tweens::LocalRotate(gameObject(), {e.x, angleY, e.z}, kTurnSeconds)
              .SetLink(this)
              .OnComplete(std::move(done));
}

// ---------------------------------------------------------------------------------------------
// Locking

void LockerObject::LockObjects() { SetContentsFree(false); }
void LockerObject::UnlockObjects() { SetContentsFree(true); }

void LockerObject::SetContentsFree(bool free) {
  SetAreasContentsFree(arrayOfAreaUnderConsidration, free, isToHideAlsoWhenClosed, /*nestedToo=*/true);
}

// ---------------------------------------------------------------------------------------------
// Touch

void LockerObject::HoldTouch(bool dragLockToo) {
  HoldTouchForProp(touchLock_, dragLockToo);
  heldTouch_ = true;
}

void LockerObject::OnTouchBegin(eng::Vec3 screenPosition) {
  if (!PropMayTakeTouch()) return;
  eng::Vec2 p = ScreenToWorld2D(screenPosition);

  if (isAngleBased) {
    auto* box = GetComponent<eng::BoxCollider2D>();
    if (!box || !TapHits(box->bounds(), p)) return;
    HoldTouch(false);
    if (stop) return;  // still turning
    stop = true;
    CurrentState(currentState == lockerState::open ? lockerState::close : lockerState::open);
    return;
  }

  if (currentState == lockerState::open) {
    for (size_t i = 0; i < openStateBound.size(); ++i) {
      if (!TapHits(openStateBound[i], p)) continue;
      if (isColliderBased && !PictureTouchable(OpenStateImage[i].get())) return;
      HoldTouch(true);
      CurrentState(lockerState::close);
      return;
    }
    return;
  }
  if (TapHits(closeStateBound, p) && (!isColliderBased || PictureTouchable(CloseStateImage.get()))) {
    HoldTouch(true);
    CurrentState(lockerState::open);
  }
}

void LockerObject::OnTouchEnded() {
  if (GameManager::Instance().TouchBlocked()) return;
  // Only the locks this locker took: a drop travelling to its point keeps the drag lock it holds.
  if (!heldTouch_) return;
  heldTouch_ = false;
  ReleaseTouchForProp(touchLock_);
}

}  // namespace game
