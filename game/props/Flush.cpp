#include "game/props/Flush.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/common/Guards.h"
#include "game/common/Locks.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/SoundManager.h"

namespace game {

ENG_REGISTER_COMPONENT(Flush);

void Flush::Fields(eng::FieldVisitor& v) {
  v.Field("waterLayer", waterLayer);
  v.Field("isWorkingIndependently", isWorkingIndependently);
  v.Field("FlushSound", FlushSound);
}

void Flush::Start() {
  myCollider = GetComponent<eng::BoxCollider2D>();
  canTap_ = true;
  if (waterLayer) waterLayer->SetActive(false);
}

void Flush::Subscribe(bool on) {
  if (on == subscribed_) return;
  subscribed_ = on;
  if (on) {
    MainScript::OnMouseDown.Add(this, &Flush::OnTouchBegin);
    MainScript::OnMouseEnded.Add(this, &Flush::OnTouchEnded);
    MainScript::OnMouseCanceled.Add(this, &Flush::OnTouchEnded);
  } else {
    MainScript::OnMouseDown.Remove(this, &Flush::OnTouchBegin);
    MainScript::OnMouseEnded.Remove(this, &Flush::OnTouchEnded);
    MainScript::OnMouseCanceled.Remove(this, &Flush::OnTouchEnded);
  }
}

void Flush::OnEnable() { Subscribe(isWorkingIndependently); }

void Flush::OnDisable() {
  Subscribe(false);
  // Switched off in the middle of a touch: what it took goes back with it.
  OnTouchEnded();
}

void Flush::OnTouchBegin(eng::Vec3 screen) {
  if (!PropMayTakeTouch() || !canTap_) return;
  eng::BoxCollider2D* box = myCollider.get();
  if (!box || !box->isActiveAndEnabled()) return;
  if (!box->bounds().Contains(ScreenToWorld2D(screen, eng::Camera::main()))) return;
  canTap_ = false;
  HoldTouchForProp(touchLock_);  // the flush takes this touch: nothing is picked up, the view stays
  box->SetEnabled(false);
  if (waterLayer) waterLayer->SetActive(true);
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(FlushSound);
  Invoke(&Flush::stopWater, kFlushSeconds);
}

void Flush::OnTouchEnded() {
  // Only what the flush took goes back: a drag or another prop keeps its own holds.
  ReleaseTouchForProp(touchLock_);
}

void Flush::stopWater() {
  if (waterLayer) waterLayer->SetActive(false);
  if (myCollider) myCollider->SetEnabled(true);
  canTap_ = true;
}

}  // namespace game
