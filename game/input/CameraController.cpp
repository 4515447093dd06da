#include "game/input/CameraController.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISystem.h"
#include "game/common/GameManager.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/input/ItemMover.h"

namespace game {

ENG_REGISTER_COMPONENT(CameraController);

namespace {
eng::OnReset g_reset([] {
  CameraController::instance = nullptr;
  CameraController::FreeView();
});

// The camera's depth in front of the scene, kept whatever the scene file or a tween left there.
constexpr float kCameraZ = -10.0f;

}  // namespace

void CameraController::Fields(eng::FieldVisitor& v) {
  v.Field("minimum_CameraX", minimum_CameraX);
  v.Field("maximum_CameraX", maximum_CameraX);
  v.Field("onTouchMove", onTouchMove);
}

void CameraController::Awake() { instance = this; }

void CameraController::Start() {
  myCamera = GetComponent<eng::Camera>();
  if (!myCamera) eng::Log::Warning("CameraController has no Camera on its object; the view does not scroll");
  OnSceneChange();
}

void CameraController::OnSceneChange() {
  bgTransform = MainScript::instance ? MainScript::instance->bgTransform.get() : nullptr;
  eng::Camera* cam = myCamera.get();
  eng::SpriteRenderer* sr = bgTransform ? bgTransform->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!cam || !sr) {
    // Without a background there is no edge to keep to: pin the view where the scene put it.
    float x = gameObject()->position().x;
    minimum_CameraX = maximum_CameraX = x;
    if (cam) eng::Log::Warning("CameraController found no background sprite; the view does not scroll");
    return;
  }
  // aspect() is screen width / height as reals, and 1 while the screen has no size.
  float h = cam->orthographicSize * cam->aspect();
  float bx = bgTransform->position().x;
  float bw = sr->bounds().size().x;
  minimum_CameraX = h + (bx - 0.5f * bw);
  maximum_CameraX = bx + 0.5f * bw - h;
  limitsAspect_ = cam->aspect();
}

void CameraController::FollowScreenShape() {
  eng::Camera* cam = myCamera.get();
  if (!cam || !bgTransform || cam->aspect() == limitsAspect_) return;
  // The window was resized (or the tablet turned): a wider view travels less, a narrower one
  // further, so both ends of the room stay in reach and nothing beyond them shows.
  OnSceneChange();
  const eng::Vec3 p = gameObject()->position();
  const float x = ClampToLimits(p.x, minimum_CameraX, maximum_CameraX);
  if (x != p.x) gameObject()->SetPosition({x, p.y, p.z});
}

void CameraController::Update() {
  FollowScreenShape();
  if (GameManager::Instance().TouchBlocked()) return;
  if (eng::Input::GetMouseButtonDown(0)) {
    BeginSwipe();
    return;
  }
  if (eng::Input::GetMouseButtonUp(0)) {
    onTouchMove = false;
    return;
  }
  if (!onTouchMove) return;
  // A lift missed while a popup owned the screen must not leave the view following a finger that
  // is no longer there.
  if (!eng::Input::GetMouseButton(0)) {
    onTouchMove = false;
    return;
  }
  Move();
}

void CameraController::BeginSwipe() {
  auto& ui = eng::Engine::Get().ui();
  if (ui.IsPointerOverUI() || ui.selected() || stop || !myCamera) return;
  TouchStartingPosition = eng::Input::mousePosition();
  CameraStartingPostion = gameObject()->position();
  onTouchMove = true;
}

float CameraController::WorldX(eng::Vec3 screen) const { return myCamera->ScreenToWorldPoint(screen).x; }

void CameraController::Move() {
  // Held, not ended: the swipe picks up again where the finger is once the lock is released.
  // A drag that began under this swipe keeps the view still even if some prop drops the lock.
  if (stop || ItemMover::Dragging() || !myCamera) return;
  currentTouchPosition = eng::Input::mousePosition();
  // Both points go through the camera where it is now, so d is the finger's travel in world units.
  float d = WorldX(currentTouchPosition) - WorldX(TouchStartingPosition);
  float x = ClampToLimits(CameraStartingPostion.x - d, minimum_CameraX, maximum_CameraX);
  gameObject()->SetPosition({x, gameObject()->position().y, kCameraZ});
}

}  // namespace game
