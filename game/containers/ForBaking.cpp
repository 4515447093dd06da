#include "game/containers/ForBaking.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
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

namespace game {

ENG_REGISTER_COMPONENT(ForBaking);

void ForBaking::Fields(eng::FieldVisitor& v) {
  v.Field("OvenPlacingArea", OvenPlacingArea);
  v.Field("BakedChicken", BakedChicken);
  v.Field("ovenDoor", ovenDoor);
  v.Field("myCollider", myCollider);
  v.Field("Chicken", Chicken);
  v.Field("bakingSound", bakingSound);
  v.Field("idleTapSound", idleTapSound);
}

void ForBaking::Start() {
  // The collider on this object replaces whatever the scene put in the field, and stays off until
  // Update finds the oven ready.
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
  if (!myCollider) return;
  eng::Vec2 p = ScreenToWorld2D(screen);
  if (!myCollider->isActiveAndEnabled()) {
    // Nothing to bake (empty, the door open, already browning): the knobs answer with a click.
    if (idleTapSound && gameObject()->activeInHierarchy() && KnobsContain(p)) {
      MainScript::ClaimTouch();
      if (SoundManager::instance) SoundManager::instance->PlayEffect(idleTapSound);
    }
    return;
  }
  // A tap on the ready oven starts the browning.
  if (!TapHits(myCollider->bounds(), p)) return;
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

bool ForBaking::KnobsContain(eng::Vec2 p) const {
  // The tap area keeps its place while it is switched off (a switched-off collider has no bounds).
  if (!myCollider) return false;
  const eng::SceneObject* o = myCollider->gameObject();
  eng::Vec3 s = o->lossyScale();
  eng::Vec3 c = o->position() + eng::Vec3(myCollider->offset.x * s.x, myCollider->offset.y * s.y, 0);
  eng::Vec2 half{std::fabs(myCollider->size.x * s.x) * 0.5f, std::fabs(myCollider->size.y * s.y) * 0.5f};
  return std::fabs(p.x - c.x) <= half.x && std::fabs(p.y - c.y) <= half.y;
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
  // The food is looked up afresh, and an empty oven simply skips the sprite change.
  if (eng::SceneObject* food = Food())
    if (auto* sr = food->GetComponent<eng::SpriteRenderer>(); sr && BakedChicken) sr->sprite = BakedChicken;
  if (Chicken) Chicken->color = eng::Color(1, 1, 1, 0);
  if (ovenDoor) ovenDoor->CurrentState(lockerState::open);
}

}  // namespace game
