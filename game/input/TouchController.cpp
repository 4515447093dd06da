#include "game/input/TouchController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Guards.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Queries.h"
#include "game/input/ActionHandler.h"

namespace game {

ENG_REGISTER_COMPONENT(TouchController);

namespace {
eng::OnReset g_reset([] {
  TouchController::instance = nullptr;
  TouchController::IsStop = false;
});

void Run(const ActionHandler::Callback& fn) {
  if (fn) fn();
}
}  // namespace

void TouchController::Fields(eng::FieldVisitor& v) { v.Field("myCamera", myCamera); }

void TouchController::Awake() { instance = this; }

void TouchController::Start() {
  if (!myCamera) myCamera = eng::Camera::main();
  IsStop = false;
}

void TouchController::OnEnable() {
  MainScript::OnMouseDown.Add(this, &TouchController::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &TouchController::OnTouchEnded);
  MainScript::OnMouseCanceled.Add(this, &TouchController::OnTouchCanceled);
}

void TouchController::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &TouchController::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &TouchController::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &TouchController::OnTouchCanceled);
  // Whatever the selected object took on its press is given back now.
  EndEarly();
  SelectedItem = nullptr;
  stop = onTouchMove = false;
  // A stop the selector raised for itself goes with it (the scene is left while a popup is open):
  // the next scene never starts with it.
  if (raisedStop_) IsStop = false;
  raisedStop_ = false;
}

void TouchController::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

ActionHandler* TouchController::Handler() const {
  eng::SceneObject* o = SelectedItem.get();
  if (!o) return nullptr;
  auto* h = o->GetComponent<ActionHandler>();
  return h && h->enabled() ? h : nullptr;
}

eng::Vec3 TouchController::PointerWorld() const {
  return ScreenToWorld(eng::Input::mousePosition(), myCamera.get());
}

eng::Vec3 TouchController::PointerScreen() const {
  eng::Vec3 s = eng::Input::mousePosition();
  s.z = 0;
  return s;
}

eng::SceneObject* TouchController::SelectionAt(eng::Vec3 p) {
  auto hits = eng::Physics2D::OverlapCircleAll(Vec2Of(p), kFingerRadius, QueryMask());
  int best = 0;
  eng::SceneObject* chosen = nullptr;
  for (eng::Collider2D* c : hits) {
    eng::SceneObject* o = c->gameObject();
    bool any = false;
    int h = 0;
    for (auto* sr : o->GetComponentsInChildren<eng::SpriteRenderer>(true)) {
      if (!any || sr->sortingOrder > h) h = sr->sortingOrder;
      any = true;
    }
    if (any && h > best) {
      best = h;
      chosen = o;
    }
  }
  return chosen;
}

void TouchController::OnTouchBegin(eng::Vec3 screen) {
  // The drag controller came first: a touch that put something in the hand never also selects,
  // and nothing starts while a popup or a mini-game owns the screen.
  if (IsStop || !PropMayTakeTouch()) return;
  if (stop) EndEarly();  // a touch that never ended (the system took it): its hold is given back
  eng::SceneObject* chosen = SelectionAt(ScreenToWorld(screen, myCamera.get()));
  SelectedItem = chosen;
  if (!chosen) {
    eng::Debug::Log("Nothing Selected ");
    return;
  }
  stop = true;
  onTouchMove = false;
  pressedThisFrame_ = true;
  if (ActionHandler* h = Handler()) {
    MainScript::ClaimTouch();  // the selected object answers: the props after the selector stand aside
    Run(h->OnMouseDown);
  }
  eng::Debug::Log("Object Selected " + chosen->name);
}

void TouchController::Update() {
  // The selector raises IsStop while the screen is owned elsewhere and lowers only its own raise.
  if (TouchOwnedElsewhere()) {
    if (!IsStop) raisedStop_ = true;
    IsStop = true;
  } else if (raisedStop_) {
    IsStop = false;
    raisedStop_ = false;
  }
  if (IsStop) {
    EndEarly();
    return;
  }
  if (pressedThisFrame_) {  // the press itself is not a hold
    pressedThisFrame_ = false;
    return;
  }
  if (!stop || onTouchMove) return;
  if (!SelectedItem || !SelectedItem->activeInHierarchy()) {
    EndEarly();  // the selected object went away under the finger
    return;
  }
  if (!eng::Input::GetMouseButton(0)) return;
  if (ActionHandler* h = Handler(); h && h->isDragable) Run(h->OnMouseDrag);
}

void TouchController::OnTouchEnded() {
  if (!onTouchMove && SelectedItem) {
    if (ActionHandler* h = Handler()) Run(h->OnMouseUp);
  }
  SelectedItem = nullptr;
  stop = false;
  onTouchMove = false;
  pressedThisFrame_ = false;
}

void TouchController::OnTouchCanceled() {
  EndEarly();
  SelectedItem = nullptr;
  stop = false;
  onTouchMove = false;
}

void TouchController::EndEarly() {
  if (!stop || onTouchMove) return;
  onTouchMove = true;
  if (SelectedItem) {
    if (ActionHandler* h = Handler()) Run(h->OnMouseUp);
  }
  SelectedItem = nullptr;
}

}  // namespace game
