#include "game/props/SwitcherObject.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/common/GameManager.h"
#include "game/common/Guards.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Queries.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/props/PropAudio.h"

namespace game {

ENG_REGISTER_COMPONENT(SwitcherObject);

void SwitcherObject::Fields(eng::FieldVisitor& v) {
  v.Field("isParticleSystemBased", isParticleSystemBased);
  v.Field("arrayOfToTurnOn", arrayOfToTurnOn);
  v.Field("isAlreadyOn", isAlreadyOn);
  v.Field("arrayOfParticleSystems", arrayOfParticleSystems);
  v.Field("isParticleLoopBased", isParticleLoopBased);
  v.Field("tappingSound", tappingSound);
  v.Field("audioSourceObject", audioSourceObject);
  v.Field("touchCount", touchCount);
}

void SwitcherObject::Awake() {
  if (!audioSourceObject) audioSourceObject = props::OwnAudioSource(*gameObject());
  if (auto* box = GetComponent<eng::BoxCollider2D>()) box->isTrigger = true;
  if (isAlreadyOn) touchCount = false;
}

void SwitcherObject::OnEnable() {
  MainScript::OnMouseDown.Add(this, &SwitcherObject::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &SwitcherObject::OnTouchEnded);
  MainScript::OnMouseCanceled.Add(this, &SwitcherObject::OnTouchEnded);
  if (!isTapped) return;
  restorePending_ = true;
  Restore();
}

void SwitcherObject::Restore() {
  eng::AudioSource* src = audioSourceObject.get();
  if (src && !src->isActiveAndEnabled()) return;  // tried again next frame, once the source is live
  restorePending_ = false;
  if (touchCount) {
    props::StopIfAny(src);
    if (src) src->clip = {};
    for (auto& ps : arrayOfParticleSystems)
      if (ps) ps->Stop();
  } else {
    // The running water or the humming fan comes back, unless sounds are switched off meanwhile.
    if (props::MusicOn()) props::PlayIfLive(src);
    for (auto& ps : arrayOfParticleSystems)
      if (ps) ps->Play();
  }
}

void SwitcherObject::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &SwitcherObject::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &SwitcherObject::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &SwitcherObject::OnTouchEnded);
  OnTouchEnded();  // switched off mid-tap: it will not see that touch end
}

void SwitcherObject::Update() {
  if (restorePending_) Restore();
}

void SwitcherObject::OnTouchBegin(eng::Vec3 screen) {
  if (eng::Camera* cam = eng::Camera::main()) Tapped(ScreenToWorld(screen, cam));
}

void SwitcherObject::OnTouchEnded() { CameraController::ReleaseView(touchLock_); }

void SwitcherObject::Tapped(eng::Vec3 position) {
  if (!PropMayTakeTouch()) return;
  auto* box = GetComponent<eng::BoxCollider2D>();
  if (!box) return;
  // A switch shrunk to nothing (a puddle not yet spilt, or dried up) is not there to tap.
  eng::Vec2 size = box->bounds().size();
  if (size.x <= 0 || size.y <= 0) return;
  if (!TapHits(box->bounds(), {position.x, position.y})) return;
  MainScript::ClaimTouch();
  CameraController::HoldView(touchLock_);
  bool wasOff = touchCount;
  Toggle();
  // The one-shot burst leaves the switch off; every other change counts as a tap to restore.
  if (isParticleSystemBased && wasOff && !isParticleLoopBased) return;
  isTapped = true;
}

void SwitcherObject::CustomCallFromOthers() { Toggle(); }

void SwitcherObject::Toggle() {
  if (!isParticleSystemBased)
    ObjectMode();
  else if (touchCount)
    ParticlesOn();
  else
    ParticlesOff();
}

void SwitcherObject::ObjectMode() {
  eng::AudioSource* src = audioSourceObject.get();
  bool music = props::MusicOn();
  if (isParticleLoopBased) {
    if (touchCount) {
      if (src) src->clip = tappingSound;
      if (music) props::PlayIfLive(src);
    } else {
      // Stopped whatever "Music" says now: a loop started while sounds were on must not run on
      // after the switch is off.
      props::StopIfAny(src);
      if (src) src->clip = {};
    }
  } else if (music && src && tappingSound && src->isActiveAndEnabled()) {
    src->PlayOneShot(tappingSound);
  }
  for (auto& o : arrayOfToTurnOn)
    if (o) o->SetActive(!o->activeSelf());
  touchCount = !touchCount;
}

void SwitcherObject::ParticlesOn() {
  eng::AudioSource* src = audioSourceObject.get();
  if (src) src->clip = tappingSound;
  if (props::MusicOn()) props::PlayIfLive(src);
  for (auto& ps : arrayOfParticleSystems)
    if (ps) ps->Play();
  if (isParticleLoopBased) {
    touchCount = false;
    return;
  }
  // A burst: the sound ends with the first effect's cycle; the switch stays off and replays.
  float seconds =
      !arrayOfParticleSystems.empty() && arrayOfParticleSystems[0] ? arrayOfParticleSystems[0]->duration : 0;
  if (burst_) StopSequence(burst_);
  burst_ = StartSequence(EndBurstSound(seconds));
}

eng::Sequence SwitcherObject::EndBurstSound(float seconds) {
  co_await eng::Seconds{seconds};
  burst_ = 0;
  if (eng::AudioSource* src = audioSourceObject.get()) {
    src->Stop();
    src->clip = {};
  }
}

void SwitcherObject::ParticlesOff() {
  eng::AudioSource* src = audioSourceObject.get();
  props::StopIfAny(src);  // as in object mode: a loop never outlives the switch
  if (src) src->clip = {};
  for (auto& ps : arrayOfParticleSystems)
    if (ps) ps->Stop();
  touchCount = true;
}

}  // namespace game
