/*
 * Opens and shuts a cell when one of its two state pictures is tapped, sliding a gate and
 * switching the areas behind it. A touch that hits the shown picture takes the prop touch lock and
 * starts LockCell or UnlockCell, and `working` refuses further taps until the slide completes. The
 * contents are barred before the gate starts to shut but freed only once it has opened, so nothing
 * can be dragged through a moving gate.
 */
#include "game/containers/CellDoorHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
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

ENG_REGISTER_COMPONENT(CellDoorHandler);

using eng::SceneObject;

void CellDoorHandler::Fields(eng::FieldVisitor& v) {
  v.Field("OpenState", OpenState);
  v.Field("CloseState", CloseState);
  v.Field("AreaToEffect", AreaToEffect);
  v.Field("Gate", Gate);
  v.Field("GreenLight", GreenLight);
  v.Field("Redight", Redight);
  v.Field("isOpen", isOpen);
  v.Field("OpenSound", OpenSound);
  v.Field("CloseSound", CloseSound);
}

void CellDoorHandler::Start() {
  myCamera = eng::Camera::main();
  isFirst = false;
  working = false;
  if (isOpen)
    UnlockCell();
  else
    LockCell();
}

void CellDoorHandler::OnEnable() {
  MainScript::OnMouseDown.Add(this, &CellDoorHandler::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &CellDoorHandler::OnTouchEnded);
  // A touch the system takes away ends here too: the locks it took are given back.
  MainScript::OnMouseCanceled.Add(this, &CellDoorHandler::OnTouchEnded);
}

void CellDoorHandler::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &CellDoorHandler::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &CellDoorHandler::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &CellDoorHandler::OnTouchEnded);
  if (heldTouch_ && !GameManager::Instance().TouchBlocked()) ReleaseTouchForProp(touchLock_);
  heldTouch_ = false;
}

// Point k of an area is its child k, so three entries in arrayOfPoints cover children 0 to 2. Just
// the first child of a point is looked at as its item. The area's collider is switched even when
// it has no PlacingObjectData.
void CellDoorHandler::SetContentsFree(bool free) {
  for (const auto& entry : AreaToEffect) {
    eng::Collider2D* collider = entry.get();
    if (!collider) continue;
    SceneObject* areaObject = collider->gameObject();
    if (auto* area = areaObject->GetComponent<PlacingObjectData>()) {
      for (size_t k = 0; k < area->arrayOfPoints.size(); ++k) {
        SceneObject* point = areaObject->GetChild(k);
        if (!point || point->childCount() == 0) continue;
        if (auto* item = point->GetChild(0)->GetComponent<Interactable>()) item->isAllowToDrag = free;
      }
    }
    collider->SetEnabled(free);
  }
}

void CellDoorHandler::LockCell() {
  working = true;
  if (CloseState) CloseState->gameObject()->SetActive(true);
  if (OpenState) OpenState->gameObject()->SetActive(false);
  SetContentsFree(false);
  if (GreenLight) GreenLight->SetActive(false);
  if (isFirst) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(CloseSound);
  } else {
    isFirst = true;
  }
  // With no gate there is no slide to wait for, so the closing steps run at once; otherwise
  // `working` would stay true and the door would refuse taps.
  if (!Gate) {
    working = false;
    if (Redight) Redight->SetActive(true);
    return;
  }
  // A slide still under way is ended first, so two tweens never pull the gate's x towards
  // different ends.
  eng::Tweens::Kill(Gate.get());
  eng::Tweens::LocalMoveX(Gate.get(), kShutX, kSlideSeconds).SetLink(this).OnComplete([this] {
    working = false;
    if (Redight) Redight->SetActive(true);
  });
}

// The red light goes out at once and the green one comes on when the gate has opened, so both are
// dark during the slide.
void CellDoorHandler::UnlockCell() {
  working = true;
  if (OpenState) OpenState->gameObject()->SetActive(true);
  if (CloseState) CloseState->gameObject()->SetActive(false);
  if (Redight) Redight->SetActive(false);
  if (SoundManager::instance) SoundManager::instance->PlayEffect(OpenSound);
  // Shared by the gateless path and the tween's completion, so both finish in the same state. It
  // captures `this`, hence the tween's link to this component.
  auto opened = [this] {
    SetContentsFree(true);
    if (GreenLight) GreenLight->SetActive(true);
    working = false;
  };
  if (!Gate) {
    opened();
    return;
  }
  eng::Tweens::Kill(Gate.get());
  eng::Tweens::LocalMoveX(Gate.get(), kOpenX, kSlideSeconds).SetLink(this).OnComplete(opened);
}

// Follows the picture, not the gate: it already reads true while the gate is still sliding open.
bool CellDoorHandler::shownOpen() const { return OpenState && OpenState->gameObject()->activeSelf(); }

// The box is widened for thin pictures: one 0.3 wide and 1.0 high grows by 0.2 on the left and
// right and is tested as 0.7 by 1.0.
bool CellDoorHandler::Hit(const eng::Collider2D* state, eng::Vec2 p) {
  // A picture that is not shown cannot be tapped: its place belongs to the other state then.
  return state && state->gameObject()->activeInHierarchy() && TapHits(state->bounds(), p);
}

void CellDoorHandler::OnTouchBegin(eng::Vec3 screenPosition) {
  if (!PropMayTakeTouch() || working) return;
  // An empty myCamera passes null, which falls back to the scene's current main camera.
  eng::Vec2 p = ScreenToWorld2D(screenPosition, myCamera.get());
  if (Hit(OpenState.get(), p)) {
    HoldTouchForProp(touchLock_);
    heldTouch_ = true;
    LockCell();
    return;  // the shut picture only just appeared: this tap is not also on it
  }
  if (Hit(CloseState.get(), p)) {
    HoldTouchForProp(touchLock_);
    heldTouch_ = true;
    UnlockCell();
  }
}

void CellDoorHandler::OnTouchEnded() {
  // Touch ends arrive for touches that began elsewhere too; heldTouch_ keeps this door from
  // releasing a lock it did not take.
  if (!PropMayTakeTouch() || !heldTouch_) return;
  heldTouch_ = false;
  ReleaseTouchForProp(touchLock_);
}

}  // namespace game
