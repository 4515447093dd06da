#include "game/props/HingeMachinesObjects.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/common/GameManager.h"
#include "game/common/SoundManager.h"
#include "game/input/ActionHandler.h"
#include "game/input/CameraController.h"
#include "game/input/TouchController.h"

namespace game {

ENG_REGISTER_COMPONENT(HingeMachinesObjects);

void HingeMachinesObjects::Fields(eng::FieldVisitor& v) {
  v.Field("IK_CCD", IK_CCD);
  v.Field("focusPoint", focusPoint);
  v.Field("pressSound", pressSound);
}

void HingeMachinesObjects::Awake() {
  // The handle reacts through the touch selector: its press, hold and release come from there.
  auto* h = GetComponent<ActionHandler>();
  if (!h) h = gameObject()->AddComponent<ActionHandler>();
  h->isDragable = true;
  eng::Ref<HingeMachinesObjects> self(this);
  h->OnMouseDown = [self] {
    if (self) self->Pressed();
  };
  h->OnMouseDrag = [self] {
    if (self) self->Dragged();
  };
  h->OnMouseUp = [self] {
    if (self) self->Released();
  };
}

void HingeMachinesObjects::OnDisable() {
  if (holdingView_) Released();
}

void HingeMachinesObjects::Pressed() {
  if (GameManager::Instance().ForUI || !IK_CCD) return;
  CameraController::HoldView(viewLock_);
  holdingView_ = true;
  offset = gameObject()->position() - IK_CCD->position();
  if (pressSound)
    if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(pressSound);
}

void HingeMachinesObjects::Dragged() {
  TouchController* touch = TouchController::instance.get();
  if (!holdingView_ || !IK_CCD || !touch) return;
  curScreenPoint = touch->PointerScreen();
  curPosition = touch->PointerWorld() - offset;
  IK_CCD->SetPosition(curPosition);
  if (focusPoint) {
    eng::Vec3 d = focusPoint->position() - gameObject()->position();
    float angle = std::atan2(d.y, d.x) * 57.29578f;
    eng::Quat want = eng::EulerToQuat({0, 0, angle});
    float t = eng::Clamp01(eng::Time::deltaTime() * 10.0f);
    gameObject()->SetRotation(glm::slerp(gameObject()->rotation(), want, t));
  }
}

void HingeMachinesObjects::Released() {
  // The view is given back by whoever took it, also when the release comes while a popup opens
  // (the selector ends a selection early then): a held view never outlives the handle's touch.
  if (!holdingView_) return;
  holdingView_ = false;
  CameraController::ReleaseView(viewLock_);
}

}  // namespace game
