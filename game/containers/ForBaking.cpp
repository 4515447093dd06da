#include "game/containers/ForBaking.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/common/GameManager.h"
#include "game/common/Locks.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/containers/ContainerTouch.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"

namespace game {

ENG_REGISTER_COMPONENT(ForBaking);

void ForBaking::Fields(eng::FieldVisitor& v) {
  v.Field("OvenPlacingArea", OvenPlacingArea);
  v.Field("BakedChicken", BakedChicken);
  v.Field("ovenDoor", ovenDoor);
  v.Field("myCollider", myCollider);
  v.Field("Chicken", Chicken);
  v.Field("bakingSound", bakingSound);
}

void ForBaking::Start() {
  myCollider = GetComponent<eng::BoxCollider2D>();
  if (myCollider) myCollider->SetEnabled(false);
  if (Chicken) Chicken->color = eng::Color(1, 1, 1, 0);
  hasChild = false;
  isTapped = false;
  startBaking = false;
}

void ForBaking::OnEnable() {
  MainScript::OnMouseDown.Add(this, &ForBaking::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &ForBaking::OnTouchEnded);
  MainScript::OnMouseCanceled.Add(this, &ForBaking::OnTouchEnded);
}

void ForBaking::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &ForBaking::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &ForBaking::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &ForBaking::OnTouchEnded);
  OnTouchEnded();  // switched off mid-tap: it will not see that touch end
}

void ForBaking::OnTouchBegin(eng::Vec3 screen) {
  // A tap on the ready oven starts the browning.
  if (!myCollider || !myCollider->isActiveAndEnabled() ||
      !TapHits(myCollider->bounds(), ScreenToWorld2D(screen)))
    return;
  HoldTouchForProp(touchLock_);
  isTapped = true;
  if (ovenDoor) ovenDoor->SetEnabled(false);  // the door ignores taps while the food browns
  myCollider->SetEnabled(false);
  startBaking = true;
  if (SoundManager::instance) SoundManager::instance->PlayEffect(bakingSound);
}

void ForBaking::OnTouchEnded() {
  // The end of that tap gives the locks back.
  if (!isTapped) return;
  ReleaseTouchForProp(touchLock_);
  isTapped = false;
}

eng::SceneObject* ForBaking::Food() const {
  if (!OvenPlacingArea || OvenPlacingArea->childCount() == 0) return nullptr;
  return OvenPlacingArea->GetChild(0);
}

void ForBaking::Update() {
  // 1. Ready while food lies in the oven behind the shut door.
  bool nowReady = Food() && ovenDoor && ovenDoor->CurrentState() == lockerState::close;
  if (nowReady && !hasChild) {
    hasChild = true;
    if (myCollider) myCollider->SetEnabled(true);
    isTapped = false;
  } else if (!nowReady && hasChild) {
    hasChild = false;
    if (myCollider) myCollider->SetEnabled(false);
  }

  // 2. Browning.
  if (!startBaking) return;
  if (Chicken && Chicken->color.a < 1) {
    eng::Color c = Chicken->color;
    c.a = std::min(1.0f, c.a + eng::Time::deltaTime() * kBrowningPerSecond);
    Chicken->color = c;
    return;
  }
  FinishBaking();
}

void ForBaking::FinishBaking() {
  startBaking = false;
  if (ovenDoor) ovenDoor->SetEnabled(true);
  if (myCollider) myCollider->SetEnabled(true);
  if (eng::SceneObject* food = Food())
    if (auto* sr = food->GetComponent<eng::SpriteRenderer>(); sr && BakedChicken) sr->sprite = BakedChicken;
  if (Chicken) Chicken->color = eng::Color(1, 1, 1, 0);
  if (ovenDoor) ovenDoor->CurrentState(lockerState::open);
}

}  // namespace game
