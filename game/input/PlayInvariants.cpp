#include "game/input/PlayInvariants.h"

#include <cmath>
#include <sstream>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/common/GameManager.h"
#include "game/common/Guards.h"
#include "game/common/MainScript.h"
#include "game/common/MiniGameScreen.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/input/TouchController.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

namespace game {

namespace {
// Positions are compared with this much slack: tweens land within a rounding error of their end.
constexpr float kSlack = 1e-3f;
constexpr float kSmallestScale = 0.01f;

std::string At(eng::Vec3 p) {
  std::ostringstream s;
  s << p.x << ", " << p.y;
  return s.str();
}
// " (by A, B)": who holds a lock.
std::string By(const std::vector<std::string>& holders) {
  std::string s;
  for (const std::string& h : holders) s += (s.empty() ? " (by " : ", ") + h;
  return s.empty() ? s : s + ")";
}
}  // namespace

bool PlayInvariants::UnderButtonsEverywhere(eng::Engine& engine, const eng::SceneObject& o) const {
  const auto* collider = o.GetComponent<eng::Collider2D>();
  eng::Camera* cam = eng::Camera::main();
  if (!collider || !collider->isActiveAndEnabled() || !cam) return false;
  std::vector<eng::Bounds> buttons;
  for (eng::UIButton* b : eng::UIButton::Instances()) {
    const eng::SceneObject* bo = b->gameObject();
    if (bo && bo->activeInHierarchy() && b->isActiveAndEnabled())
      buttons.push_back(eng::UIRect::ScreenRectOf(bo));
  }
  if (buttons.empty()) return false;
  const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  const eng::Bounds view = cam->ViewBounds();
  const eng::Vec2 viewSize = view.size();
  if (viewSize.x <= 0 || viewSize.y <= 0) return false;
  const eng::Vec3 camAt = cam->gameObject()->position();
  float lo = camAt.x, hi = camAt.x;
  if (CameraController* cc = CameraController::instance.get()) {
    lo = std::min(lo, cc->minimum_CameraX);
    hi = std::max(hi, cc->maximum_CameraX);
  }
  // A finger reaches the object where some part of it shows beside the buttons, for some place
  // of the camera (along its travel, at the bar's height and at the height it started from).
  const eng::Bounds box = collider->bounds();
  constexpr int kCameraSteps = 16;
  for (float camY : {camAt.y, restY_.value_or(camAt.y)}) {
    for (int i = 0; i <= kCameraSteps; ++i) {
      const float camX = lo + (hi - lo) * static_cast<float>(i) / kCameraSteps;
      for (float fx : {0.5f, 0.2f, 0.8f}) {
        for (float fy : {0.5f, 0.2f, 0.8f}) {
          const float wx = box.min.x + box.size().x * fx, wy = box.min.y + box.size().y * fy;
          const eng::Vec2 at{(wx - (view.min.x - camAt.x + camX)) / viewSize.x * w,
                             (wy - (view.min.y - camAt.y + camY)) / viewSize.y * h};
          if (at.x < 0 || at.x > w || at.y < 0 || at.y > h) continue;
          bool covered = false;
          for (const eng::Bounds& r : buttons)
            covered = covered || (at.x >= r.min.x && at.x <= r.max.x && at.y >= r.min.y && at.y <= r.max.y);
          if (!covered) return false;
        }
      }
    }
  }
  return true;
}

void PlayInvariants::SceneStarted(eng::Engine& engine) {
  started_.clear();
  restY_.reset();
  if (eng::Camera* cam = eng::Camera::main()) restY_ = cam->gameObject()->position().y;
  for (Interactable* it : engine.FindComponents<Interactable>(true))
    if (!it->deleteOnReset) started_.push_back({it->gameObject(), it->gameObject()->Path()});
}

std::string PlayInvariants::Check(eng::Engine& engine) const {
  if (MiniGameScreen::Orphaned()) return "a mini-game's hold of the screen outlived its game";
  // A repair game that runs holds its flag and both locks on purpose while the child watches a
  // step play out (and ForUI, for a game that keeps popups out); once it is gone (ended, left)
  // nothing of it may stay.
  if (MiniGameScreen::Held()) {
    if (!GameManager::Instance().ForMiniGame) return "a running mini-game lost its flag";
  } else if (ItemMover::stop) {
    return "the drag lock is held with the finger still" + By(ItemMover::DragLockHolders());
  }
  if (ItemMover::selectedItem)
    return ItemMover::selectedItem->Path() + " is still selected with the finger still";
  if (!MiniGameScreen::Held()) {
    if (CameraController::stop)
      return "the camera lock is held with the finger still" + By(CameraController::ViewHolders());
    if (GameManager::Instance().ForMiniGame) return "ForMiniGame is held with the finger still";
  }
  if (GameManager::Instance().ForUI && !MiniGameScreen::HoldsUI())
    return "ForUI is held with the finger still";
  // The touch selector stops itself only while the screen is owned elsewhere, and a selection
  // lasts as long as its touch.
  if (TouchController::IsStop && !TouchOwnedElsewhere())
    return "the touch selector's stop is held with nothing owning the screen";
  if (const TouchController* tc = TouchController::instance.get(); tc && tc->selecting())
    return std::string("the touch selector still selects ") +
           (tc->selected() ? tc->selected()->Path() : std::string("nothing")) + " with the finger still";
  for (const Known& k : started_)
    if (!k.object) return k.path + " is gone";

  eng::SpriteRenderer* bg = MainScript::instance && MainScript::instance->bgTransform
                                ? MainScript::instance->bgTransform->GetComponent<eng::SpriteRenderer>()
                                : nullptr;
  if (bg) {
    const eng::Bounds room = bg->bounds();
    // What the camera can show: its view at both ends of its travel.
    eng::Bounds seen = room;
    if (eng::Camera* cam = eng::Camera::main()) {
      const eng::Bounds view = cam->ViewBounds();
      const float camX = cam->gameObject()->position().x;
      float lo = camX, hi = camX;
      if (CameraController* cc = CameraController::instance.get()) {
        lo = std::min(lo, cc->minimum_CameraX);
        hi = std::max(hi, cc->maximum_CameraX);
      }
      // The character bar lowers the view while it is open; the view it started from shows too.
      const float camY = cam->gameObject()->position().y, restY = restY_.value_or(camY);
      seen.min = {view.min.x - camX + lo, view.min.y - camY + std::min(camY, restY)};
      seen.max = {view.max.x - camX + hi, view.max.y - camY + std::max(camY, restY)};
    }
    eng::SceneObject* camObject = eng::Camera::main() ? eng::Camera::main()->gameObject() : nullptr;
    for (Interactable* it : engine.FindComponents<Interactable>(false)) {
      eng::SceneObject* o = it->gameObject();
      // What rides on the camera (characters parked in the bar) is shown by its panel, which
      // slides below the view while closed: it is not lying in the room.
      if (camObject && o->IsChildOf(camObject)) continue;
      const eng::Vec3 p = o->position();
      if (p.x < room.min.x - kSlack || p.x > room.max.x + kSlack || p.y < room.min.y - kSlack ||
          p.y > room.max.y + kSlack)
        return o->Path() + " is outside the room at " + At(p);
      if (p.x < seen.min.x - kSlack || p.x > seen.max.x + kSlack || p.y < seen.min.y - kSlack ||
          p.y > seen.max.y + kSlack)
        return o->Path() + " is where no camera position shows it, at " + At(p);
      const eng::Vec3 s = o->lossyScale();
      if (std::fabs(s.x) < kSmallestScale || std::fabs(s.y) < kSmallestScale)
        return o->Path() + " has shrunk to nothing";
      if (it->isAllowToDrag && UnderButtonsEverywhere(engine, *o))
        return o->Path() + " lies under a screen button wherever the camera goes, at " + At(p);
    }
  }
  for (PlacingObjectData* area : engine.FindComponents<PlacingObjectData>(true)) {
    for (const auto& point : area->arrayOfPoints) {
      if (!point) continue;
      int held = 0;
      for (size_t i = 0; i < point->childCount(); ++i)
        if (point->GetChild(i)->GetComponent<Interactable>()) ++held;
      if (held > 1) return point->Path() + " holds " + std::to_string(held) + " objects";
    }
  }
  return {};
}

}  // namespace game
