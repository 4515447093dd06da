#include "game/props/ObjectGenerator.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/common/GameManager.h"
#include "game/common/Guards.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/SoundManager.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(ObjectGenerator);

void ObjectGenerator::Fields(eng::FieldVisitor& v) {
  v.Field("arrayOfObjectsHolding", arrayOfObjectsHolding);
  v.Field("isObjectToHideAutoAtStart", isObjectToHideAutoAtStart);
  v.Field("currentIndexToActive", currentIndexToActive);
  v.Field("instantiationPoint", instantiationPoint);
  v.Field("isGenerateInfinite", isGenerateInfinite);
  v.Field("isObjectPickWhenClick", isObjectPickWhenClick);
  v.Field("tappingSound", tappingSound);
  v.Field("releaseSpread", releaseSpread);
}

void ObjectGenerator::Start() {
  for (auto& ref : arrayOfObjectsHolding) {
    eng::SceneObject* o = ref.get();
    if (!o) continue;
    // Locked before it is hidden, so stock that stays visible cannot be dragged off without a
    // press on the generator.
    if (auto* item = o->GetComponent<Interactable>()) item->isAllowToDrag = false;
    if (isObjectToHideAutoAtStart) o->SetActive(false);
  }
}

void ObjectGenerator::OnEnable() {
  MainScript::OnMouseDown.Add(this, &ObjectGenerator::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &ObjectGenerator::OnTouchEnded);
  MainScript::OnMouseCanceled.Add(this, &ObjectGenerator::OnTouchEnded);
}

void ObjectGenerator::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &ObjectGenerator::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &ObjectGenerator::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &ObjectGenerator::OnTouchEnded);
  OnTouchEnded();  // switched off mid-tap: it will not see that touch end
}

void ObjectGenerator::OnTouchBegin(eng::Vec3 screen) {
  // What the finger lands on and draws on top is this generator: its collider is its button.
  if (!PropMayTakeTouch() || !MainScript::TouchLandsOn(*gameObject())) return;
  MainScript::ClaimTouch();
  CameraController::HoldView(touchLock_);
  if (tappingSound && SoundManager::instance) SoundManager::instance->PlayEffect(tappingSound);
  const int stock = static_cast<int>(arrayOfObjectsHolding.size());
  if (currentIndexToActive < 0) currentIndexToActive = 0;
  if (currentIndexToActive >= stock) {
    if (!isGenerateInfinite || stock == 0) {
      ReleaseOwnChild();
      return;
    }
    currentIndexToActive = 0;
  }
  eng::SceneObject* o = arrayOfObjectsHolding[static_cast<size_t>(currentIndexToActive)].get();
  ++currentIndexToActive;
  if (!o) return;
  auto* item = o->GetComponent<Interactable>();
  if (item && ItemMover::selectedItem.get() == o) return;  // already in a finger
  o->SetParent(nullptr, true);
  o->SetActive(true);
  if (item) {
    item->isAllowToDrag = true;
    item->ChildOfPAO = false;  // taken off whatever point it sat on
  }
  if (isObjectPickWhenClick) {
    eng::Camera* cam = eng::Camera::main();
    if (cam) o->SetPosition(ScreenToWorld(screen, cam));
    if (ItemMover::instance) ItemMover::instance->OnTouchBegin(screen);
    // The finger could not take it (the drag lock is held by something still settling): it drops
    // from where it appeared instead of hanging in the air.
    if (item && ItemMover::selectedItem.get() != o) item->InteractedWith();
  } else {
    // (the index was just advanced past this object)
    if (instantiationPoint) o->SetPosition(SpotFor(currentIndexToActive - 1));
    if (item) item->InteractedWith();
  }
}

eng::Vec3 ObjectGenerator::SpotFor(int index) const {
  eng::Vec3 at = instantiationPoint ? instantiationPoint->position() : gameObject()->position();
  const float n = static_cast<float>(arrayOfObjectsHolding.size());
  at.x += (static_cast<float>(index) - (n - 1) / 2) * releaseSpread;
  return at;
}

void ObjectGenerator::ReleaseOwnChild() {
  eng::SceneObject* self = gameObject();
  // Child 0 stays with the generator. Detaching a child shifts the rest down, so children A, B and
  // C give B, then C, and then nothing.
  if (self->childCount() < 2) return;
  eng::SceneObject* child = self->GetChild(1);
  child->SetActive(true);
  if (eng::SceneObject* at = instantiationPoint.get()) child->SetPosition(at->position());
  auto* item = child->GetComponent<Interactable>();
  // Off the generator before the drop, so the drop's settling on a point is not undone.
  child->SetParent(nullptr, true);
  if (item) {
    item->isAllowToDrag = true;
    item->ChildOfPAO = false;
    item->InteractedWith();
  }
}

void ObjectGenerator::OnTouchEnded() { CameraController::ReleaseView(touchLock_); }

}  // namespace game
