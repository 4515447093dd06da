#include "game/props/StateChangerObject.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/common/GameManager.h"
#include "game/common/Guards.h"
#include "game/common/MainScript.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/input/CameraController.h"
#include "game/props/PropAudio.h"

namespace game {

ENG_REGISTER_COMPONENT(StateChangerObject);

void StateChangerObject::Fields(eng::FieldVisitor& v) {
  v.Field("isSpriteBased", isSpriteBased);
  v.Field("arrayOfSpritesToChangeWith", arrayOfSpritesToChangeWith);
  v.Field("arrayOfAnimatioinClips", arrayOfAnimatioinClips);
  v.Field("tappingSound", tappingSound);
  v.Field("isLopping", isLopping);
  v.Field("touchCount", touchCount);
  v.Field("keepsViewFree", keepsViewFree);
}

void StateChangerObject::Awake() {
  mySpriteRenderer = GetComponent<eng::SpriteRenderer>();
  myAnimator = GetComponent<eng::AnimationPlayer>();
  myAudio = props::OwnAudioSource(*gameObject());
}

int StateChangerObject::EntryCount() const {
  return static_cast<int>(isSpriteBased ? arrayOfSpritesToChangeWith.size() : arrayOfAnimatioinClips.size());
}

void StateChangerObject::Show(int i) {
  if (i < 0 || i >= EntryCount()) return;
  if (isSpriteBased) {
    if (auto* sr = mySpriteRenderer.get()) sr->sprite = arrayOfSpritesToChangeWith[static_cast<size_t>(i)];
  } else if (auto* anim = myAnimator.get()) {
    const auto& clip = arrayOfAnimatioinClips[static_cast<size_t>(i)];
    if (clip) anim->Play(clip->name, true);
  }
}

void StateChangerObject::OnTouchBegin(eng::Vec3 screen) {
  // What the finger lands on and draws on top is this prop: its collider is its button.
  if (!MainScript::TouchLandsOn(*gameObject())) return;
  if (keepsViewFree) {
    // Not claimed: a prop after it in the touch order (a lamp's switch standing on it) may take
    // the touch, and then this one stays quiet at the lift.
    tapPending_ = true;
    pressedAt_ = screen;
    return;
  }
  MainScript::ClaimTouch();
  CameraController::HoldView(touchLock_);
  Answer();
}

void StateChangerObject::Answer() {
  eng::AudioSource* src = myAudio.get();
  if (tappingSound && !isLopping) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(tappingSound);
  } else if (tappingSound) {
    if (isPlaying) {
      if (src) src->Stop();
      isPlaying = false;
    } else {
      if (src) src->clip = tappingSound;
      props::PlayIfLive(src);
      isPlaying = true;
    }
  }
  int i = touchCount;
  if (i < 0 || i >= EntryCount()) i = touchCount = 0;
  Show(i);
  isFirstTime = true;
  touchCount = i + 1;
}

void StateChangerObject::OnTouchEnded() {
  CameraController::ReleaseView(touchLock_);
  if (!tapPending_) return;
  tapPending_ = false;
  // A tap, not the start of a swipe or a drag: the finger lifts near where it went down, nothing
  // else took the touch, and nothing owns the screen now.
  const eng::Camera* cam = eng::Camera::main();
  if (!cam || MainScript::TouchClaimed() || !PropMayTakeTouch()) return;
  const eng::Vec3 down = cam->ScreenToWorldPoint(pressedAt_);
  const eng::Vec3 up = cam->ScreenToWorldPoint(MainScript::TouchPosition());
  if (glm::distance(eng::Vec2(down.x, down.y), eng::Vec2(up.x, up.y)) > kTapSlop) return;
  Answer();
}

void StateChangerObject::OnTouchCanceled() {
  tapPending_ = false;
  CameraController::ReleaseView(touchLock_);
}

void StateChangerObject::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &StateChangerObject::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &StateChangerObject::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &StateChangerObject::OnTouchCanceled);
  OnTouchCanceled();  // switched off mid-tap: it will not see that touch end
}

void StateChangerObject::OnEnable() {
  MainScript::OnMouseDown.Add(this, &StateChangerObject::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &StateChangerObject::OnTouchEnded);
  MainScript::OnMouseCanceled.Add(this, &StateChangerObject::OnTouchCanceled);
  if (!isFirstTime) return;
  eng::AudioSource* src = myAudio.get();
  if (isPlaying) {
    if (src) src->clip = tappingSound;
    props::PlayIfLive(src);
  } else if (src) {
    src->Stop();
  }
  Show(touchCount - 1);
}

}  // namespace game
