#include "game/shell/DoorScripts.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "game/common/GameManager.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/shell/AnalyticsReporter.h"
#include "game/shell/Loading.h"
#include "game/shell/SplashController.h"
#include "game/shell/UIBeside.h"

namespace game {

ENG_REGISTER_COMPONENT(DoorScripts);

namespace {
bool Within(const eng::SceneObject* o, eng::Vec2 p) {
  const auto* sr = o ? o->GetComponent<eng::SpriteRenderer>() : nullptr;
  return sr && TapHits(sr->bounds(), p);
}
void Play(const eng::AssetRef<eng::AudioClip>& clip) {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(clip);
}
}  // namespace

void DoorScripts::Fields(eng::FieldVisitor& v) {
  v.Field("openDoor", openDoor);
  v.Field("closeDoor", closeDoor);
  v.Field("nextButton", nextButton);
  v.Field("nextButtonBeside", nextButtonBeside);
  v.Field("nextSceneName", nextSceneName);
  v.Field("openingSound", openingSound);
  v.Field("closingSound", closingSound);
  v.Field("stop", stop);
  v.Field("isFirstTime", isFirstTime);
}

void DoorScripts::OnEnable() {
  MainScript::OnMouseDown.Add(this, &DoorScripts::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &DoorScripts::OnTouchEnded);
  MainScript::OnMouseCanceled.Add(this, &DoorScripts::OnTouchCanceled);
}

void DoorScripts::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &DoorScripts::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &DoorScripts::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &DoorScripts::OnTouchCanceled);
  pressedOpen_ = false;
}

void DoorScripts::Start() {
  if (nextButton) {
    eng::Ref<DoorScripts> self(this);
    clickToken_ = nextButton->onClick.Add([self] {
      if (self) self->GoToNextScene();
    });
  }
  // lockTheDoor plays the closing sound only when this is true and sets it at its end, so clearing
  // it silences just this call.
  isFirstTime = false;
  lockTheDoor();  // silent: nothing has been opened yet
}

void DoorScripts::OnDestroy() {
  // The button can outlive this component, so its handler is removed by token; 0 means none was
  // added.
  if (nextButton && clickToken_) nextButton->onClick.Remove(clickToken_);
  clickToken_ = 0;
}

void DoorScripts::LateUpdate() {
  if (!nextButton || !nextButtonBeside || !nextButton->gameObject()->activeSelf()) return;
  KeepUIBeside(*nextButton->gameObject(), *nextButtonBeside);
}

void DoorScripts::lockTheDoor() {
  if (isFirstTime) Play(closingSound);
  if (closeDoor) closeDoor->SetActive(true);
  for (const auto& part : openDoor)
    if (part) part->SetActive(false);
  if (nextButton) nextButton->gameObject()->SetActive(false);
  isFirstTime = true;
}

void DoorScripts::openTheDoor() {
  Play(openingSound);
  if (closeDoor) closeDoor->SetActive(false);
  for (const auto& part : openDoor)
    if (part) part->SetActive(true);
  if (nextButton) nextButton->gameObject()->SetActive(true);
}

void DoorScripts::OnTouchBegin(eng::Vec3 screen) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || GameManager::Instance().TouchBlocked() || stop) return;  // a popup or a mini-game owns it
  eng::Vec2 p = ScreenToWorld2D(screen, cam);
  if (closeDoor && closeDoor->activeSelf()) {
    if (!Within(closeDoor.get(), p)) return;
    MainScript::ClaimTouch();
    openTheDoor();
    return;
  }
  // A second tap on the open door goes in, as its next button does: a child who opened a door
  // wants to go through it. It goes in when the finger lifts where it came down, so that a swipe
  // that happens to start on the door only moves the view.
  for (const auto& part : openDoor) {
    if (Within(part.get(), p)) {
      MainScript::ClaimTouch();
      pressedOpen_ = true;
      pressedAt_ = p;
      return;  // one tap goes in once, however many open parts it lands on
    }
  }
}

void DoorScripts::OnTouchEnded() {
  if (!pressedOpen_) return;
  pressedOpen_ = false;
  eng::Camera* cam = eng::Camera::main();
  if (!cam || GameManager::Instance().TouchBlocked() || stop || !isOpen()) return;
  eng::Vec2 p = ScreenToWorld2D(MainScript::TouchPosition(), cam);
  if (glm::distance(p, pressedAt_) > kTapSlop) return;
  for (const auto& part : openDoor)
    if (Within(part.get(), p)) {
      GoToNextScene();
      return;
    }
}

void DoorScripts::OnTouchCanceled() { pressedOpen_ = false; }

void DoorScripts::GoToNextScene() {
  if (stop) return;
  stop = true;
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->buttonClick);
  SplashController::CloseCurtain();
  // The next scene is made ready behind the closing curtain and comes once it is (its pictures
  // decoded ahead), two seconds after the press at the soonest.
  staging_ = Loading::StageDirect(nextSceneName);
  StartSequence(Leave());
}

eng::Sequence DoorScripts::Leave() {
  const eng::Until due{Loading::ArrivalDue(staging_, kLeaveDelay)};
  co_await due;
  if (staging_->isDone()) {
    // Refused (the scene manager said why) or replaced by another change: no scene to go to.
    if (Loading::ReopenIfRefused(*staging_)) stop = false;
    co_return;
  }
  if (nextSceneName == "3.KitchenLiving")
    AnalyticsReporter::EventReport(analyticsScenes::ExteriorScene, analyticsGameEvents::MovedToNextScene);
  else if (nextSceneName == "2.Exterior")
    AnalyticsReporter::EventReport(analyticsScenes::KitchenScene, analyticsGameEvents::MovedToBackScene);
  staging_->allowSceneActivation = true;
}

}  // namespace game
