/*
 * Moves water in and out of the can and tilts it for pouring. The heights of the two layer sprites
 * are the level itself; no separate amount is kept. WaterCanFill raises IsFilling, WaterPlant
 * raises IsEmpty once the tilt is complete, and Update turns these flags into height changes and
 * clears them when the can is full or dry. A release leads through StandUpLater to StopWatering,
 * which ends the pouring and turns the can upright.
 */
#include "game/garden/WaterCan.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/common/SoundManager.h"
#include "game/garden/CollisionForWater.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(WaterCan);

void WaterCan::Fields(eng::FieldVisitor& v) {
  v.Field("LowerLayer", LowerLayer);
  v.Field("UpperLayer", UpperLayer);
  v.Field("CanToRotate", CanToRotate);
  v.Field("IsFilling", IsFilling);
  v.Field("IsEmpty", IsEmpty);
  v.Field("waterParticles", waterParticles);
  v.Field("WaterSound", WaterSound);
  v.Field("CFW", CFW);
}

void WaterCan::Start() {
  // Clears both flags whatever values were loaded through Fields, so the can starts neither
  // filling nor pouring.
  IsFilling = false;
  IsEmpty = false;
  Can = GetComponent<Interactable>();
  if (Can) Can->OnTouchEnded().Add(this, &WaterCan::OnReleased);
}

void WaterCan::OnDestroy() {
  if (Interactable* c = Can.get()) c->OnTouchEnded().Remove(this, &WaterCan::OnReleased);
}

float WaterCan::lowerLevel() const { return LowerLayer ? LowerLayer->size.y : 0; }
float WaterCan::upperLevel() const { return UpperLayer ? UpperLayer->size.y : 0; }

void WaterCan::SetLevel(eng::SpriteRenderer* layer, float height) {
  if (layer) layer->size.y = std::max(0.0f, height);  // a layer never turns inside out
}

void WaterCan::Update() {
  float step = eng::Time::deltaTime() * kFlowPerSecond;
  if (IsFilling) {
    // The lower layer fills first, then the upper: 0.66 + 0.07 = 0.73 at 0.1 a second, about 7.3
    // seconds from dry to full.
    if (upperLevel() < kUpperFull) {
      if (lowerLevel() < kLowerFull)
        SetLevel(LowerLayer.get(), lowerLevel() + step);
      else
        SetLevel(UpperLayer.get(), upperLevel() + step);
    }
    if (upperLevel() >= kUpperFull) IsFilling = false;  // full
  }
  if (IsEmpty) {
    if (lowerLevel() > 0) {
      // Pouring goes the other way round, so the upper layer must reach 0 before the lower one
      // starts to sink.
      if (upperLevel() > 0)
        SetLevel(UpperLayer.get(), upperLevel() - step);
      else
        SetLevel(LowerLayer.get(), lowerLevel() - step);
    }
    // Tested after the level has changed, so the shower stops in the frame the last water goes. A
    // can that was already dry when tilted is stopped here too.
    if (lowerLevel() <= 0) {
      // Out of water: the shower and its sound stop; the can stays tilted until it leaves.
      IsEmpty = false;
      if (waterParticles) waterParticles->Stop();
      if (SoundManager* sm = SoundManager::instance.get()) sm->StopLoop();
    }
  }
}

void WaterCan::WaterPlant() {
  if (!CanToRotate) return;
  eng::Ref<WaterCan> self(this);
  eng::Tweens::Kill(CanToRotate.get());  // a standing-up still under way gives way to the tilt
  eng::Tweens::Rotate(CanToRotate.get(), {0, 0, kTiltAngle}, kTiltSeconds).SetLink(this).OnComplete([self] {
    // The spout is tested at the end of the tilt, not at its start: a can moved off the patch
    // during that half second does not begin to pour.
    if (!self || !self->CFW || !self->CFW->isTriggered) return;
    self->IsEmpty = true;
    if (self->waterParticles) self->waterParticles->Play();
    if (SoundManager* sm = SoundManager::instance.get()) sm->PlayLoop(self->WaterSound);
  });
}

void WaterCan::StopWatering() {
  // Pouring and sound end before the check for CanToRotate, so they stop even when there is
  // nothing to turn.
  IsEmpty = false;
  if (waterParticles) waterParticles->Stop();
  if (SoundManager* sm = SoundManager::instance.get()) sm->StopLoop();
  if (!CanToRotate) return;
  eng::Tweens::Kill(CanToRotate.get());  // and a tilt still under way to standing up (no pouring)
  eng::Tweens::Rotate(CanToRotate.get(), {0, 0, 0}, kTiltSeconds).SetLink(this);
}

void WaterCan::OnReleased() { StartSequence(StandUpLater()); }

eng::Sequence WaterCan::StandUpLater() {
  co_await eng::Seconds(kStandUpWait);
  StopWatering();
}

}  // namespace game
