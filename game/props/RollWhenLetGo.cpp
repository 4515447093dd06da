#include "game/props/RollWhenLetGo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/common/Locks.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(RollWhenLetGo);

void RollWhenLetGo::Fields(eng::FieldVisitor& v) {
  v.Field("rollDistance", rollDistance);
  v.Field("rollTime", rollTime);
  v.Field("rollSound", rollSound);
  v.Field("wheels", wheels);
}

void RollWhenLetGo::OnEnable() {
  item_ = GetComponent<Interactable>();
  if (!item_) return;
  item_->OnTouchDown().Add(this, &RollWhenLetGo::PickedUp);
  item_->OnTouchEnded().Add(this, &RollWhenLetGo::LetGo);
}

void RollWhenLetGo::OnDisable() {
  if (Interactable* it = item_.get()) {
    it->OnTouchDown().Remove(this, &RollWhenLetGo::PickedUp);
    it->OnTouchEnded().Remove(this, &RollWhenLetGo::LetGo);
  }
  Stop();
  carried_ = false;
}

void RollWhenLetGo::Update() {
  if (!carried_) return;
  // The way the finger carries it: the last sideways move that counts.
  float x = gameObject()->position().x;
  if (std::fabs(x - lastX_) > 0.01f) direction_ = x > lastX_ ? 1.0f : -1.0f;
  lastX_ = x;
}

void RollWhenLetGo::PickedUp() {
  Stop();
  carried_ = true;
  lastX_ = gameObject()->position().x;
}

void RollWhenLetGo::LetGo() {
  carried_ = false;
  if (wait_) StopSequence(wait_);
  wait_ = StartSequence(RollAfterTheDrop());
}

eng::Sequence RollWhenLetGo::RollAfterTheDrop() {
  co_await eng::Seconds{kSettle};
  wait_ = 0;
  Interactable* it = item_.get();
  eng::SceneObject* self = gameObject();
  // Only on the floor: settled on a point (a shelf, a hand) or back in a finger, it stays.
  if (!it || it->ChildOfPAO || DragLock::selectedItem.get() == self) co_return;
  eng::Vec3 from = self->position();
  eng::Vec3 to = InsideRoom(*self, from + eng::Vec3(direction_ * rollDistance, 0, 0));
  float dx = to.x - from.x;
  if (std::fabs(dx) < 0.05f) co_return;  // against the wall: nowhere to roll
  rolling_ = true;
  if (rollSound && SoundManager::instance) SoundManager::instance->PlayEffect(rollSound);
  eng::Ref<RollWhenLetGo> me(this);
  eng::Tweens::Move(self, to, rollTime).SetEase(eng::Ease::OutQuad).OnComplete([me] {
    if (me) me->rolling_ = false;
  });
  // Wheels turn the way they roll: clockwise going right.
  // a wheel of radius 0.25; a tween turns the shortest way, so at most a half turn
  float turn = std::clamp(-dx / 0.25f * eng::kRad2Deg, -170.0f, 170.0f);
  for (auto& w : wheels)
    if (eng::SceneObject* wheel = w.get()) {
      eng::Vec3 e = wheel->localEulerAngles();
      eng::Tweens::LocalRotate(wheel, {e.x, e.y, e.z + turn}, rollTime).SetEase(eng::Ease::OutQuad);
    }
}

void RollWhenLetGo::Stop() {
  if (wait_) StopSequence(wait_);
  wait_ = 0;
  if (rolling_) {
    eng::Tweens::Kill(gameObject());
    for (auto& w : wheels)
      if (w) eng::Tweens::Kill(w.get());
  }
  rolling_ = false;
}

}  // namespace game
