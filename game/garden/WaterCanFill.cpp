/*
 * Runs the garden tap from two sides: a touch on the handle flips isTurned, while Update polls the
 * spot for children and flips hasChild. Filling starts when the second of these becomes true, in
 * either order, and stops as soon as one turns false. The link to the can is its IsFilling flag,
 * set here and read back in Update to decide whether the puddle grows.
 */
#include "game/garden/WaterCanFill.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/common/GameManager.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/garden/WaterCan.h"
#include "game/input/ItemMover.h"

namespace game {

ENG_REGISTER_COMPONENT(WaterCanFill);

void WaterCanFill::Fields(eng::FieldVisitor& v) {
  v.Field("WaterCan", WaterCan);
  v.Field("CheckChildOf", CheckChildOf);
  v.Field("TapToPress", TapToPress);
  v.Field("TapOn", TapOn);
  v.Field("TapOff", TapOff);
  v.Field("GroundSplash", GroundSplash);
  v.Field("TapClick", TapClick);
  v.Field("Stream", Stream);
}

void WaterCanFill::Start() {
  WaterRunning = GetComponent<eng::AudioSource>();
  // The tap's running water is an effect loop: paused with the game, silenced by the effects switch.
  if (WaterRunning) LoopSources::Register(WaterRunning.get(), LoopKind::effect);
  myCamera = eng::Camera::main();
  // The member WaterCan hides the class name here, so the type needs its namespace.
  if (WaterCan) can_ = WaterCan->GetComponent<game::WaterCan>();
}

eng::SceneObject* WaterCanFill::StreamObject() const {
  if (Stream) return Stream.get();
  return TapToPress ? TapToPress->GetChild(0) : nullptr;
}

void WaterCanFill::SetStreamLength(float y) {
  if (eng::SceneObject* stream = StreamObject()) stream->SetLocalScale({1, y, 1});
}

void WaterCanFill::OnEnable() { MainScript::OnMouseDown.Add(this, &WaterCanFill::OnTouchBegin); }

void WaterCanFill::OnDisable() { MainScript::OnMouseDown.Remove(this, &WaterCanFill::OnTouchBegin); }

void WaterCanFill::OnTouchBegin(eng::Vec3 screen) {
  eng::Camera* cam = TouchCamera(myCamera.get());
  auto* handle = TapToPress ? TapToPress->GetComponent<eng::BoxCollider2D>() : nullptr;
  // A miss returns before the claim, so a touch elsewhere is not taken from other listeners.
  if (!cam || !handle || !TapHits(handle->bounds(), ScreenToWorld2D(screen, cam))) return;
  MainScript::ClaimTouch();
  Toggle();
}

void WaterCanFill::Update() {
  bool occupied = CheckChildOf && CheckChildOf->childCount() > 0;
  // Acts only when occupancy changes: if IsFilling is cleared while the child stays, this does not
  // raise it again.
  if (occupied && !hasChild) {
    hasChild = true;
    SetStreamLength(1);
    if (isTurned && can_) can_->IsFilling = true;
  } else if (!occupied && hasChild) {
    hasChild = false;
    SetStreamLength(2);  // the stream reaches the ground
    if (can_) can_->IsFilling = false;
  }

  if (GroundSplash) {
    eng::Vec3 s = GroundSplash->localScale();
    float step = eng::Time::deltaTime() * kPuddlePerSecond;
    bool filling = can_ && can_->IsFilling;
    // Under a running tap, a filling can leaves the puddle as it is, neither growing nor drying.
    if (isTurned && !filling && s.x <= kPuddleFull) {
      GroundSplash->SetLocalScale({s.x + step, s.y + step, 1});
    } else if (!isTurned && s.x > 0) {
      // Clamped so the last step cannot turn the scale negative: at 0.02 s a frame, 0.001 less
      // 0.002 gives 0.
      GroundSplash->SetLocalScale({std::max(0.0f, s.x - step), std::max(0.0f, s.y - step), 1});
    }
  }
}

void WaterCanFill::Toggle() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(TapClick);
  auto* anim = TapToPress ? TapToPress->GetComponent<eng::AnimationPlayer>() : nullptr;
  if (isTurned) {
    isTurned = false;
    if (anim && TapOff) anim->Play(TapOff->name);
    if (Stream) Stream->SetActive(false);
    if (can_) can_->IsFilling = false;
    if (WaterRunning) WaterRunning->Stop();
  } else {
    isTurned = true;
    if (anim && TapOn) anim->Play(TapOn->name);
    if (Stream) Stream->SetActive(true);
    // Covers a can placed before the tap was opened; Update covers the reverse order.
    if (hasChild && can_) can_->IsFilling = true;
    if (WaterRunning) WaterRunning->Play();
  }
}

}  // namespace game
