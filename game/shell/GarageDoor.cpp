/*
 * Turns taps on a shutter into a slide up or down, and a press on the control shown beside the
 * open shutter into a scene change. Touch handlers subscribed while enabled start the slide, and
 * its tween ends in Arrived. The finger lifting and the slide ending are separate events that may
 * come in either order, so the touch locks and the moving state are cleared apart.
 */
#include "game/shell/GarageDoor.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIButton.h"
#include "game/common/GameManager.h"
#include "game/common/Guards.h"
#include "game/common/Locks.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/shell/Loading.h"
#include "game/shell/SplashController.h"
#include "game/shell/UIBeside.h"

namespace game {

ENG_REGISTER_COMPONENT(GarageDoor);

void GarageDoor::Fields(eng::FieldVisitor& v) {
  v.Field("door", door);
  v.Field("nextBtn", nextBtn);
  v.Field("nextBtnBeside", nextBtnBeside);
  v.Field("isWorkingIndependently", isWorkingIndependently);
  v.Field("DoorState", DoorState);
  v.Field("ShuterSound", ShuterSound);
}

void GarageDoor::OnEnable() {
  // Counts the shutter as down from here, so a tap reads opening as true and heads for kUpY.
  DoorState = false;
  if (!isWorkingIndependently) return;
  MainScript::OnMouseDown.Add(this, &GarageDoor::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &GarageDoor::OnTouchEnded);
  // A touch the system takes away ends here too: the locks it took are given back.
  MainScript::OnMouseCanceled.Add(this, &GarageDoor::OnTouchEnded);
}

void GarageDoor::OnDisable() {
  // Must read the same as it did in OnEnable: were the flag cleared in between, the three handlers
  // would stay subscribed.
  if (!isWorkingIndependently) return;
  MainScript::OnMouseDown.Remove(this, &GarageDoor::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &GarageDoor::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &GarageDoor::OnTouchEnded);
}

void GarageDoor::Start() {
  // The next control's press leads to the garage.
  auto* button = nextBtn ? nextBtn->GetComponent<eng::UIButton>() : nullptr;
  if (!button) return;
  // The handler holds a reference rather than a bare this, so a click after the door is gone does
  // nothing.
  eng::Ref<GarageDoor> self(this);
  clickToken_ = button->onClick.Add([self] {
    if (self) self->ChangeScene();
  });
}

void GarageDoor::OnDestroy() {
  auto* button = nextBtn ? nextBtn->GetComponent<eng::UIButton>() : nullptr;
  if (button && clickToken_) button->onClick.Remove(clickToken_);
  clickToken_ = 0;
}

void GarageDoor::LateUpdate() {
  if (nextBtn && nextBtnBeside && nextBtn->activeSelf()) KeepUIBeside(*nextBtn, *nextBtnBeside);
}

void GarageDoor::OnTouchBegin(eng::Vec3 screen) {
  if (!PropMayTakeTouch()) return;
  eng::Camera* cam = eng::Camera::main();
  auto* box = door ? door->GetComponent<eng::BoxCollider2D>() : nullptr;
  if (!cam || !box || !box->enabled()) return;  // a moving shutter takes no tap
  if (!TapHits(box->bounds(), ScreenToWorld2D(screen, cam))) return;
  HoldTouchForProp(touchLock_);
  heldTouch_ = true;
  // The disabled box doubles as the busy mark: the enabled test above turns taps away until
  // Arrived switches it back on.
  box->SetEnabled(false);
  // DoorState false gives a slide to 4.0, true one to -0.28. DoorState keeps its old value during
  // the slide, so the callback carries the direction itself.
  bool opening = !DoorState;
  if (!opening && nextBtn) nextBtn->SetActive(false);
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayLoop(ShuterSound);
  moving_ = true;
  eng::Ref<GarageDoor> self(this);
  eng::Tweens::LocalMoveY(door.get(), opening ? kUpY : kDownY, kSlideSeconds)
      .SetLink(this)
      .OnComplete([self, opening] {
        if (self) self->Arrived(opening);
      });
}

void GarageDoor::Arrived(bool opened) {
  moving_ = false;
  if (SoundManager* sm = SoundManager::instance.get()) sm->StopLoop();
  if (auto* box = door ? door->GetComponent<eng::BoxCollider2D>() : nullptr) box->SetEnabled(true);
  DoorState = opened;
  if (opened && nextBtn) nextBtn->SetActive(true);
}

void GarageDoor::OnTouchEnded() {
  GameManager& gm = GameManager::Instance();
  if (gm.ForUI || gm.ForMiniGame || !heldTouch_) return;
  // Only the locks this door took: a finger lifted elsewhere must not free another's lock.
  heldTouch_ = false;
  ReleaseTouchForProp(touchLock_);
}

void GarageDoor::ChangeScene() {
  if (leaving_) return;  // one press leaves; more would only replay the curtain
  leaving_ = true;
  SplashController::CloseCurtain();
  StartSequence(Leave());
}

eng::Sequence GarageDoor::Leave() {
  // The closing curtain gets this second before the change is requested. Index 5 is then kept in
  // Loading::SceneToLoad, and another play scene may stand in if 5 is not shipped.
  co_await eng::Seconds(kLeaveDelay);
  Loading::LoadingScene(kGarageBuildIndex);
}

}  // namespace game
