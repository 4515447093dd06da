/*
 * Takes juice from fruit to glass in two halves that share isEmpty and setLayer. A tap goes
 * through OnTouchBegin to Run, which locks the machine and fades the juice in; FinishRun unlocks
 * it and marks the jug as filled. Then WatchTheHand arms the pouring trigger for a held jug,
 * StartFilling tips it, EmptyMe drains it and StopFilling stands it up, while JugLetGo ends the
 * pouring from any point. setLayer is the common index into the jug pictures, glass pictures and
 * stream colours.
 */
#include "game/props/JucierMachine.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameManager.h"
#include "game/common/Locks.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/containers/LockerObject.h"
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"
#include "game/props/FillingGlass.h"
#include "game/props/PropAudio.h"

namespace game {

ENG_REGISTER_COMPONENT(JucierMachine);

void JucierMachine::Fields(eng::FieldVisitor& v) {
  v.Field("myChild", myChild);
  v.Field("JucierChild", JucierChild);
  v.Field("button", button);
  v.Field("Cap", Cap);
  v.Field("juiceLayer", juiceLayer);
  v.Field("JUG", JUG);
  v.Field("JUGCollider", JUGCollider);
  v.Field("jucieLayeimages", jucieLayeimages);
  v.Field("jucieGlassLayerimages", jucieGlassLayerimages);
  v.Field("ParticleColor", ParticleColor);
  v.Field("setLayer", setLayer);
  v.Field("isEmpty", isEmpty);
  v.Field("pouring", pouring);
  v.Field("JucierSound", JucierSound);
  v.Field("pouringSound", pouringSound);
  v.Field("emptyTapSound", emptyTapSound);
}

// The position in kFruitTags is the index into the picture and colour lists, so their orders must
// agree: "Orange" gives 2, the third entry of each.
int JucierMachine::FruitIndex(const std::string& tag) {
  for (int i = 0; i < 4; ++i)
    if (tag == kFruitTags[i]) return i;
  return -1;
}

void JucierMachine::Start() {
  myCollider = GetComponent<eng::BoxCollider2D>();
  myCamera = eng::Camera::main();
  // The jug starts empty whatever value the field was given.
  isEmpty = true;
  // Without a clip no source is made, and StartPouringSound then returns early.
  if (pouringSound) pourSource_ = AddLoopSource(*gameObject(), kPourVolume);
  // JUG is the part that tips; its parent is the item the finger drags.
  if (eng::SceneObject* jug = JUG ? JUG->parent() : nullptr)
    if (auto* item = jug->GetComponent<Interactable>()) {
      item->OnTouchEnded().Add(this, &JucierMachine::JugLetGo);
      // Remembered so that OnDestroy unhooks from this same item, even if JUG has another parent
      // by then.
      jugItem_ = item;
    }
}

void JucierMachine::OnDestroy() {
  if (Interactable* item = jugItem_.get()) item->OnTouchEnded().Remove(this, &JucierMachine::JugLetGo);
}

void JucierMachine::JugLetGo() {
  // The pouring side closes with the finger, wherever the finger was when it lifted.
  jugArmed_ = false;
  if (JUGCollider) JUGCollider->SetActive(false);
  if (pouring) pouring->Stop();
  StopPouringSound();
  if (!JUG) return;
  // Cleared so that a later StopFilling doesn't start a second stand-up.
  tipped_ = false;
  eng::Tweens::Kill(JUG.get());
  eng::Tweens::Rotate(JUG.get(), {0, 0, 0}, kStandUpSeconds);
}

void JucierMachine::StartPouringSound() {
  eng::AudioSource* src = pourSource_.get();
  if (!src || !props::MusicOn()) return;
  if (src->isPlaying()) return;
  src->clip = pouringSound;
  props::PlayIfLive(src);
}

void JucierMachine::StopPouringSound() { props::StopIfAny(pourSource_.get()); }

bool JucierMachine::pouringSoundPlaying() const { return pourSource_ && pourSource_->isPlaying(); }

float JucierMachine::jugHeight() const {
  auto* sr = juiceLayer ? juiceLayer->GetComponent<eng::SpriteRenderer>() : nullptr;
  return sr ? sr->size.y : 0.0f;
}

eng::BoxCollider2D* JucierMachine::JugBox() const {
  eng::SceneObject* jug = JUG ? JUG->parent() : nullptr;
  return jug ? jug->GetComponent<eng::BoxCollider2D>() : nullptr;
}

bool JucierMachine::Contains(const eng::BoxCollider2D* box, eng::Vec3 p) const {
  return box && TapHits(box->bounds(), {p.x, p.y});
}

void JucierMachine::OnEnable() {
  MainScript::OnMouseDown.Add(this, &JucierMachine::OnTouchBegin);
  MainScript::OnMouseDown.Add(this, &JucierMachine::WatchTheHand, TouchTurn::Watchers);
  MainScript::OnMouseEnded.Add(this, &JucierMachine::OnTouchEnded);
  // A cancelled touch disarms the trigger just as a normal lift does.
  MainScript::OnMouseCanceled.Add(this, &JucierMachine::OnTouchEnded);
}

void JucierMachine::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &JucierMachine::OnTouchBegin);
  MainScript::OnMouseDown.Remove(this, &JucierMachine::WatchTheHand);
  MainScript::OnMouseEnded.Remove(this, &JucierMachine::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &JucierMachine::OnTouchEnded);
}

void JucierMachine::OnTouchBegin(eng::Vec3 screen) {
  eng::Camera* cam = TouchCamera(myCamera.get());
  if (!cam) return;
  eng::Vec3 p = ScreenToWorld(screen, cam);
  eng::BoxCollider2D* own = myCollider.get();
  // Run switches this collider off, so taps during a run are neither claimed nor answered.
  if (!own || !own->enabled() || !Contains(own, p)) return;
  // Claimed before it is known whether the machine can run, so a tap that only gets the wobble is
  // claimed too.
  MainScript::ClaimTouch();
  if (myChild && myChild->childCount() > 0 && JucierChild && JucierChild->childCount() > 0 && isEmpty)
    Run();
  else
    AnswerEmptyTap();  // nothing to juice yet: the machine still answers
}

void JucierMachine::WatchTheHand(eng::Vec3) {
  // The finger took the jug: its pouring trigger is armed until the finger lifts.
  eng::SceneObject* jug = JUG ? JUG->parent() : nullptr;
  if (!jug || !JUGCollider || ItemMover::selectedItem.get() != jug) return;
  JUGCollider->SetActive(true);
  jugArmed_ = true;
}

void JucierMachine::OnTouchEnded() {
  if (!jugArmed_) return;
  jugArmed_ = false;
  if (JUGCollider) JUGCollider->SetActive(false);
}

void JucierMachine::AnswerEmptyTap() {
  if (SoundManager::instance && emptyTapSound) SoundManager::instance->PlayEffect(emptyTapSound);
  eng::SceneObject* b = button ? button->gameObject() : nullptr;
  // A wobble begun during another would take the shrunken scale as its resting size and leave the
  // button smaller.
  if (!b || eng::Tweens::IsTweening(b)) return;
  eng::Vec3 s = b->localScale();
  // Two yoyo loops go down to 85% and back, 0.16 seconds in all.
  eng::Tweens::Scale(b, s * 0.85f, 0.08f).SetLoops(2, eng::LoopType::Yoyo);
}

void JucierMachine::Run() {
  running_ = true;
  if (myCollider) myCollider->SetEnabled(false);
  if (SoundManager::instance && JucierSound) SoundManager::instance->PlayEffect(JucierSound);
  auto* juice = juiceLayer ? juiceLayer->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (juice) {
    // The juice gets its full height at once and only its alpha is animated, so it fades in and
    // doesn't rise.
    juice->color = eng::Color(1, 1, 1, 0);
    juice->size = {juice->size.x, kFullJugHeight};
  }
  fruit_ = JucierChild->GetChild(0);
  int index = FruitIndex(fruit_->tag);
  // An unknown tag keeps the previous index, so the last juice's picture and colour are used
  // again.
  if (index >= 0) setLayer = index;
  if (juice && setLayer >= 0 && static_cast<size_t>(setLayer) < jucieLayeimages.size())
    juice->sprite = jucieLayeimages[static_cast<size_t>(setLayer)];
  if (button) button->flipX = true;
  // The jug must stay on its spot until FinishRun allows dragging again.
  if (auto* jug = myChild->GetChild(0)->GetComponent<Interactable>()) jug->isAllowToDrag = false;
  if (LockerObject* cap = Cap.get()) {
    cap->CurrentState(lockerState::close);
    cap->SetEnabled(false);
  }
  // With no juice sprite there is no fade to wait for, so the run finishes at once and the machine
  // isn't left locked.
  if (juice)
    eng::Tweens::Color(juice, eng::Color(1, 1, 1, 1), kFillSeconds).SetLink(this).OnComplete([this] {
      FinishRun();
    });
  else
    FinishRun();
}

void JucierMachine::FinishRun() {
  running_ = false;
  if (eng::SceneObject* f = fruit_.get())
    if (auto* item = f->GetComponent<Interactable>()) item->ResetMe();
  fruit_ = nullptr;
  // Cleared only here, so StartFilling does nothing while the juice is still fading in.
  isEmpty = false;
  if (myChild && myChild->childCount() > 0)
    if (auto* jug = myChild->GetChild(0)->GetComponent<Interactable>()) jug->isAllowToDrag = true;
  if (button) button->flipX = false;
  if (LockerObject* cap = Cap.get()) cap->SetEnabled(true);
  if (myCollider) myCollider->SetEnabled(true);
  // Set at the end of the run, ready for the next pour; an index beyond the list keeps the old
  // colour.
  if (pouring && setLayer >= 0 && static_cast<size_t>(setLayer) < ParticleColor.size())
    pouring->startColor = ParticleColor[static_cast<size_t>(setLayer)];
}

void JucierMachine::StartFilling() {
  if (isEmpty || !JUG) return;
  // Set before the tween ends, so a StopFilling in mid-tip still stands the jug up.
  tipped_ = true;
  eng::Tweens::Kill(JUG.get());
  eng::Tweens::Rotate(JUG.get(), {0, 0, kTipAngle}, kTipSeconds).SetLink(this).OnComplete([this] {
    // Asked again because the jug may have been emptied during the tip.
    if (!pouring || isEmpty) return;
    pouring->Play();
    StartPouringSound();
  });
}

void JucierMachine::StopFilling() {
  // The stream and its sound stop on every call, before the tipped_ test that limits only the
  // stand-up.
  if (pouring) pouring->Stop();
  StopPouringSound();
  // Called every step while the jug stays over a full glass: one stand-up is enough.
  if (!JUG || !tipped_) return;
  tipped_ = false;
  // A tip still under way must not start the stream after the jug has left the glass.
  eng::Tweens::Kill(JUG.get());
  eng::Tweens::Rotate(JUG.get(), {0, 0, 0}, kStandUpSeconds);
}

void JucierMachine::EmptyMe() {
  auto* juice = juiceLayer ? juiceLayer->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!juice) return;
  // At 0.1 per second a full jug of 0.54 lasts about 5.4 seconds. The call that reaches 0 leaves
  // isEmpty unchanged; the next one sets it.
  if (juice->size.y > 0)
    juice->size.y = std::max(0.0f, juice->size.y - eng::Time::deltaTime() * kPourPerSecond);
  else
    isEmpty = true;
}

void JucierMachine::ColourGlass(FillingGlass& glass) const {
  // With no picture for this juice the glass keeps the one it has.
  if (glass.MyFillingLayer && setLayer >= 0 && static_cast<size_t>(setLayer) < jucieGlassLayerimages.size())
    glass.MyFillingLayer->sprite = jucieGlassLayerimages[static_cast<size_t>(setLayer)];
}

}  // namespace game
