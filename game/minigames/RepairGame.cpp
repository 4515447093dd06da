/*
 * Turns touch events into one pointer reading per frame and supplies the steps that the repair
 * games share, from the press on the marker to undoing a half-played game. The touch handlers only
 * set flags; a subclass calls ReadPointer once per Update, which uses them up, and passes the
 * result on to StartOnMarker, Press, CarryIntoZone and LetGo. RememberHome must run before the
 * pieces move, because Abandon restores what it saved. OnDisable abandons a game whose Running()
 * is still true, so a game that reaches its end must give the screen back and clear its running
 * flag itself.
 */
#include "game/minigames/RepairGame.h"

#include "engine/Engine.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"
#include "game/common/GameManager.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/MiniGameScreen.h"
#include "game/common/SoundManager.h"
#include "game/props/PropAudio.h"

namespace game {

namespace {
constexpr float kLoopVolume = 0.6f;
}

void RepairGame::Awake() { loop_ = AddLoopSource(*gameObject(), kLoopVolume); }

// With ForUI up, a game is paused unless it holds the screen and the UI was taken along. A game
// not yet started is therefore paused too and cannot be started beneath a popup.
bool RepairGame::Paused() const {
  if (eng::Time::timeScale() <= 0) return true;
  // ForUI raised by anyone but this game: a popup is up over the game.
  return GameManager::Instance().ForUI && !(MiniGameScreen::HeldBy(*this) && MiniGameScreen::HoldsUI());
}

void RepairGame::OnEnable() {
  MainScript::OnMouseDown.Add(this, &RepairGame::OnTouchBegin, TouchTurn::ScreenOwner);
  MainScript::OnMouseMoved.Add(this, &RepairGame::OnTouchMoved, TouchTurn::ScreenOwner);
  MainScript::OnMouseEnded.Add(this, &RepairGame::OnTouchEnded, TouchTurn::ScreenOwner);
  // A cancelled touch is handled like a lifted finger, so a carried piece glides home instead of
  // staying in mid-air.
  MainScript::OnMouseCanceled.Add(this, &RepairGame::OnTouchEnded, TouchTurn::ScreenOwner);
}

void RepairGame::OnTouchBegin(eng::Vec3) {
  pressed_ = true;
  holding_ = true;
}

// A move sets holding_ but not pressed_: a finger already down when the game is enabled gives
// `held` and later `up`, never a `down`.
void RepairGame::OnTouchMoved() { holding_ = true; }

// An end counts as a release only if a begin or a move was seen before it.
void RepairGame::OnTouchEnded() {
  if (holding_) released_ = true;
  holding_ = false;
}

bool RepairGame::ReadPointer(Pointer& p) {
  // These two run ahead of the early returns, so the loop is muted and the marker hidden or shown
  // in paused frames as well.
  UpdateLoopMute();
  UpdateMarkerLook();
  // What came in since the last read is used up here, also when the game must leave it alone.
  const bool down = pressed_, up = released_;
  pressed_ = released_ = false;
  if (Paused()) return false;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;
  p.down = down;
  // holding_ is a state and is not cleared by reading. A tap that begins and ends between two
  // reads gives `down` and `up` true with `held` false.
  p.held = holding_;
  p.up = up;
  p.world = ScreenToWorld(MainScript::TouchPosition(), cam);
  return true;
}

bool RepairGame::StartPressed(const eng::SceneObject* circle, eng::Vec3 at) {
  return MiniGameScreen::Free() && Within(circle, at);
}

bool RepairGame::CarryIntoZone(eng::SceneObject* piece, bool& pressed, bool& fixed, eng::Vec3 at,
                               const Zone& zone) {
  if (!piece || !pressed || fixed) return false;
  piece->SetPosition({at.x, at.y, 0});
  // The piece is placed in world space but tested in its parent's space, so zones are local. With
  // the water bottle's zone, local (-4, -1) is inside, while (-3.87, -1) lies on the bound and is
  // outside.
  if (!zone.Contains(piece->localPosition())) return false;
  pressed = false;
  // With `fixed` set, a LetGo in the same frame returns early and does not send the piece home
  // against the glide its caller starts.
  fixed = true;
  return true;
}

bool RepairGame::Within(const eng::SceneObject* o, eng::Vec3 at) {
  if (!o || !o->activeInHierarchy()) return false;
  const auto* box = o->GetComponent<eng::BoxCollider2D>();
  return box && box->enabled() && box->bounds().Contains({at.x, at.y});
}

eng::SpriteRenderer* RepairGame::RendererOf(const eng::SceneObject* o) {
  return o ? o->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void RepairGame::EnableAnimation(eng::SceneObject* o, bool on) {
  if (auto* a = o ? o->GetComponent<eng::AnimationPlayer>() : nullptr) a->SetEnabled(on);
}

void RepairGame::SwitchOnWithItsBox(eng::Behaviour* prop) {
  if (!prop) return;
  prop->SetEnabled(true);
  if (auto* box = prop->gameObject()->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(true);
}

bool RepairGame::StartOnMarker(const Pointer& p) {
  eng::SceneObject* circle = marker();
  if (!p.down || !StartPressed(circle, p.world)) return false;
  circle->SetActive(false);
  Starting();
  Click();
  return true;
}

void RepairGame::Press(eng::SceneObject* piece, bool& pressed, eng::Vec3& home, eng::Vec3 scale) {
  // The kill comes first, or a running pulse would go on changing the scale set next.
  eng::Tweens::Kill(piece);  // its attention effect, or a glide back under the finger
  piece->SetLocalScale(scale);
  home = piece->localPosition();
  pressed = true;
  Click();
}

void RepairGame::LetGo(eng::SceneObject* piece, bool& pressed, bool fixed, eng::Vec3 home, eng::Ease ease) {
  if (!piece || !pressed || fixed) return;
  pressed = false;
  eng::Tweens::LocalMove(piece, home, kStepSeconds).SetEase(ease).SetLink(this);
}

void RepairGame::Pulse(eng::SceneObject* piece, float scale) {
  if (piece) eng::Tweens::Scale(piece, {scale, scale, scale}, kStepSeconds).SetLoops(-1).SetLink(this);
}

void RepairGame::Click() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->buttonClick);
}

void RepairGame::Cheer() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayCherUp();
}

void RepairGame::TakeScreen(bool popupsToo) { MiniGameScreen::Take(*this, popupsToo); }

void RepairGame::GiveScreenBack() { MiniGameScreen::GiveBack(*this); }

void RepairGame::StartLoop(const eng::AssetRef<eng::AudioClip>& clip) {
  eng::AudioSource* src = loop_.get();
  if (!src || !clip) return;
  src->clip = clip;
  src->loop = true;
  if (props::MusicOn()) props::PlayIfLive(src);
  // Sets the mute at once, as a loop begun during a pause would otherwise sound until the next
  // ReadPointer.
  UpdateLoopMute();
}

void RepairGame::StopLoop() {
  if (eng::AudioSource* src = loop_.get()) {
    src->Stop();
    src->clip = {};
    src->mute = false;
  }
}

void RepairGame::UpdateMarkerLook() {
  eng::SceneObject* m = marker();
  if (!m) return;
  const bool anotherGame = MiniGameScreen::Held() && !MiniGameScreen::HeldBy(*this);
  // `enabled == anotherGame` means the renderer is in the wrong state, so SetEnabled is called
  // only on a change.
  for (eng::SpriteRenderer* sr : m->GetComponentsInChildren<eng::SpriteRenderer>(true))
    if (sr->enabled() == anotherGame) sr->SetEnabled(!anotherGame);
}

void RepairGame::UpdateLoopMute() {
  if (eng::AudioSource* src = loop_.get()) src->mute = Paused();
}

void RepairGame::RememberHome(std::initializer_list<eng::SceneObject*> objects) {
  for (eng::SceneObject* o : objects) {
    if (!o) continue;
    Home h;
    h.object = o;
    h.position = o->localPosition();
    h.scale = o->localScale();
    h.rotation = o->localRotation();
    h.active = o->activeSelf();
    if (const eng::SpriteRenderer* sr = RendererOf(o)) {
      h.color = sr->color;
      h.order = sr->sortingOrder;
    }
    // Entries are only appended and are restored in order, so an object remembered twice ends up
    // at its later pose.
    homes_.push_back(h);
  }
}

bool RepairGame::Leaving() const {
  // The walk includes the ancestors, since the destroy may be pending on a parent rather than on
  // this object.
  for (const eng::SceneObject* o = gameObject(); o; o = o->parent())
    if (o->pendingDestroy()) return true;
  return false;
}

void RepairGame::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &RepairGame::OnTouchBegin);
  MainScript::OnMouseMoved.Remove(this, &RepairGame::OnTouchMoved);
  MainScript::OnMouseEnded.Remove(this, &RepairGame::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &RepairGame::OnTouchEnded);
  // Without this, a press left unread would count as new once the game is enabled again.
  pressed_ = released_ = holding_ = false;
  if (Running()) Abandon();
}

void RepairGame::Abandon() {
  // Whatever happens to the pieces, the screen and the loop come back first.
  GiveScreenBack();
  StopLoop();
  ResetFlags();
  if (Leaving()) return;  // the scene goes; its pieces go with it
  for (const Home& h : homes_) {
    eng::SceneObject* o = h.object.get();
    if (!o) continue;
    // Tweens are stopped before the pose is written, or a running glide would move the piece away
    // again.
    eng::Tweens::Kill(o);
    o->SetLocalPosition(h.position);
    o->SetLocalRotation(h.rotation);
    o->SetLocalScale(h.scale);
    if (eng::SpriteRenderer* sr = RendererOf(o)) {
      // Colour tweens are started on the renderer, not the object, so they need a kill of their
      // own.
      eng::Tweens::Kill(sr);
      sr->color = h.color;
      sr->sortingOrder = h.order;
    }
    for (auto* ps : o->GetComponentsInChildren<eng::ParticleSystem>(true)) ps->Stop();
    o->SetActive(h.active);
  }
  if (eng::SceneObject* p = panel()) p->SetActive(false);
  if (eng::SceneObject* m = marker()) m->SetActive(true);
}

}  // namespace game
