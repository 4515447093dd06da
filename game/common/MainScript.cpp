/*
 * Polls the first touch each frame and passes its phase to the matching event, whose listeners run
 * turn by turn. The touch state is static and shared by the consumers: the position is stored
 * before an event goes out, and the claim flag is cleared at a begin, then read before each prop's
 * turn.
 */
#include "game/common/MainScript.h"

#include "engine/Engine.h"
#include "engine/core/Reset.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISystem.h"
#include "game/common/Guards.h"

namespace game {

ENG_REGISTER_COMPONENT(MainScript);

namespace {
eng::OnReset g_reset([] {
  MainScript::instance = nullptr;
  MainScript::maxHeightFromCenter = 0;
  MainScript::OnMouseDown.Clear();
  MainScript::OnMouseMoved.Clear();
  MainScript::OnMouseEnded.Clear();
  MainScript::OnMouseCanceled.Clear();
  MainScript::ClaimTouch();  // no touch is being handed out
});
}  // namespace

void MainScript::Fields(eng::FieldVisitor& v) {
  v.Field("multiTouch", multiTouch);
  v.Field("bgTransform", bgTransform);
  v.Field("minimumSortingOrderForScene", minimumSortingOrderForScene);
}

void MainScript::Awake() {
  instance = this;
  if (bgTransform) {
    if (auto* sr = bgTransform->GetComponent<eng::SpriteRenderer>())
      maxHeightFromCenter = sr->bounds().size().y * 0.5f;
  }
}

void MainScript::Start() { eng::Input::SetMultiTouchEnabled(multiTouch); }

bool MainScript::TouchLandsOn(const eng::SceneObject& o) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;
  eng::Vec3 w = cam->ScreenToWorldPoint(touchPosition_);
  return eng::Engine::Get().physics().PressTargetAt({w.x, w.y}) == &o;
}

void MainScript::Update() {
  if (eng::Input::touchCount() == 0) return;
  eng::Touch t = eng::Input::GetTouch(0);
  // Stored before the switch because the move, end and cancel events carry no arguments; their
  // listeners can read TouchPosition() instead.
  touchPosition_ = eng::Vec3(t.position.x, t.position.y, 0);
  switch (t.phase) {
    case eng::TouchPhase::Began: {
      touchClaimed_ = false;
      auto& ui = eng::Engine::Get().ui();
      if (ui.IsPointerOverUI() || ui.selected()) {  // the touch belongs to the UI
        // Set again although no prop is asked, so that TouchClaimed() reads true during the later
        // phases of this touch, which are still sent out.
        touchClaimed_ = true;
        return;
      }
      // The guard is evaluated anew for each prop, so once one calls ClaimTouch() the remaining
      // props are skipped.
      OnMouseDown.InvokeBegin([] { return PropMayTakeTouch() && !touchClaimed_; }, touchPosition_);
      break;
    }
    case eng::TouchPhase::Moved:
      OnMouseMoved.Invoke();
      break;
    case eng::TouchPhase::Ended:
      OnMouseEnded.Invoke();
      break;
    case eng::TouchPhase::Canceled:
      OnMouseCanceled.Invoke();
      break;
    case eng::TouchPhase::Stationary:
      break;
  }
}

}  // namespace game
