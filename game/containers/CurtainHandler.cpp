/*
 * Switches a curtain between shut and open on a tap and keeps what lies behind it pinned while it
 * is shut. A press reaches OnTouchBegin, which tests it against the touch area of the current
 * look, takes the touch locks and sets the opposite state; that plays the sound and clip, then
 * pins the contents at once or frees them after a short delay. Both touch areas are measured once,
 * in Start, and later taps rely on them. heldTouch_ ties a press to its end, so a curtain that
 * took no locks releases none.
 */
#include "game/containers/CurtainHandler.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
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

ENG_REGISTER_COMPONENT(CurtainHandler);

using eng::SceneObject;

void CurtainHandler::Fields(eng::FieldVisitor& v) {
  v.Field("currentState", currentState);
  v.Field("arrayOfAreaUnderConsidration", arrayOfAreaUnderConsidration);
  v.Field("isToHideAlsoWhenClosed", isToHideAlsoWhenClosed);
  v.Field("isWorkingIndependently", isWorkingIndependently);
  v.Field("CurtainObject", CurtainObject);
  v.Field("isColliderBased", isColliderBased);
  v.Field("OpenClip", OpenClip);
  v.Field("CloseClip", CloseClip);
  v.Field("openingSound", openingSound);
  v.Field("closingSound", closingSound);
}

void CurtainHandler::Start() {
  isfirst = false;
  LockObjects();
  // The scene shows the curtain at the scale of its open look; scale 1 is the closed look.
  openStateBound = TouchBounds(CurtainObject.get(), isColliderBased);
  // The rescale has to sit between the two measurements, which read the picture as it stands at
  // that moment.
  if (CurtainObject) CurtainObject->SetLocalScale({1, 1, 1});
  closeStateBound = TouchBounds(CurtainObject.get(), isColliderBased);
  if (auto* own = GetComponent<eng::AnimationPlayer>()) own->SetEnabled(true);
  CurrentState(curtainState::close);
}

void CurtainHandler::OnEnable() {
  if (!isWorkingIndependently) return;
  MainScript::OnMouseDown.Add(this, &CurtainHandler::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &CurtainHandler::OnTouchEnded);
  // A touch the system takes away ends here too: the locks it took are given back.
  MainScript::OnMouseCanceled.Add(this, &CurtainHandler::OnTouchEnded);
}

void CurtainHandler::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &CurtainHandler::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &CurtainHandler::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &CurtainHandler::OnTouchEnded);
  // Once unsubscribed, the curtain no longer hears the touch end, so locks it still holds are
  // given back here.
  if (heldTouch_ && !GameManager::Instance().TouchBlocked()) ReleaseTouchForProp(touchLock_);
  heldTouch_ = false;
}

void CurtainHandler::CurrentState(curtainState state) {
  currentState = state;
  if (state == curtainState::close)
    CloseTheLocker();
  else
    OpenTheLocker();
}

void CurtainHandler::PlayOnCurtain(const eng::AssetRef<eng::AnimationClip>& clip) {
  if (!CurtainObject || !clip) return;
  if (auto* anim = CurtainObject->GetComponent<eng::AnimationPlayer>()) anim->Play(clip->name);
}

void CurtainHandler::OpenTheLocker() {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(openingSound);
  PlayOnCurtain(OpenClip);
  Invoke(&CurtainHandler::UnlockObjects, kUnlockDelay);
}

void CurtainHandler::CloseTheLocker() {
  // isfirst turns true on the first close, which Start makes, so only later closes are heard.
  if (isfirst) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(closingSound);
  } else {
    isfirst = true;
  }
  CancelInvoke(&CurtainHandler::UnlockObjects);  // an opening just before must not free a shut curtain
  PlayOnCurtain(CloseClip);
  LockObjects();
}

void CurtainHandler::LockObjects() { SetContentsFree(false); }
void CurtainHandler::UnlockObjects() { SetContentsFree(true); }

void CurtainHandler::SetContentsFree(bool free) {
  // With nestedToo off, objects carried by the things behind the curtain are not pinned or freed
  // themselves.
  SetAreasContentsFree(arrayOfAreaUnderConsidration, free, isToHideAlsoWhenClosed, /*nestedToo=*/false);
}

void CurtainHandler::OnTouchBegin(eng::Vec3 screenPosition) {
  if (!PropMayTakeTouch()) return;
  eng::Vec2 p = ScreenToWorld2D(screenPosition);
  const eng::Bounds& area = currentState == curtainState::close ? closeStateBound : openStateBound;
  if (!TapHits(area, p)) return;
  HoldTouchForProp(touchLock_);
  heldTouch_ = true;
  // The state flips at the press and not when the clip ends, so a second tap during the movement
  // is already tested against the other look's area.
  CurrentState(currentState == curtainState::close ? curtainState::open : curtainState::close);
}

void CurtainHandler::OnTouchEnded() {
  // heldTouch_ is left as it is while touches are blocked, so a later end or OnDisable can still
  // act on it.
  if (GameManager::Instance().TouchBlocked() || !heldTouch_) return;
  heldTouch_ = false;
  ReleaseTouchForProp(touchLock_);
}

}  // namespace game
