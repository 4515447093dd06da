// What a scene must supply for the touch's owners: the scroller's camera, the background the
// drag and the camera measure the room by, the sound manager's sources and a drag controller that
// can pick things up.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/common/Framing.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"
#include "game/common/SoundManager.h"
#include "game/input/ActionHandler.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/input/TouchController.h"
#include "game/placement/Interactable.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

/// World x range of a box collider ({min, max}).
std::pair<float, float> XRange(const eng::BoxCollider2D& box) {
  const SceneObject& o = *box.gameObject();
  float sx = std::abs(o.lossyScale().x);
  float cx = o.position().x + box.offset.x * sx;
  return {cx - box.size.x * sx * 0.5f, cx + box.size.x * sx * 0.5f};
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

/// One decimal: what a message about the framing shows.
std::string Fixed(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

/// Whether the union of `ranges` covers [from, to] (a small tolerance for hand-typed numbers).
bool Covers(std::vector<std::pair<float, float>> ranges, float from, float to) {
  constexpr float kSlack = 0.01f;
  std::sort(ranges.begin(), ranges.end());
  float reached = from;
  for (const auto& [a, b] : ranges) {
    if (a > reached + kSlack) break;
    reached = std::max(reached, b);
  }
  return reached + kSlack >= to;
}

// CameraController: it moves the camera of its own object; elsewhere it has nothing to move.
/// The narrowest room a play scene may have: a 21:9 screen shows 23.3 units at camera size 5.
constexpr float kMinRoomWidth = 24;

void CameraRules() { SceneRules::Require<CameraController, eng::Camera>(); }

// MainScript, SoundManager and ItemMover: the room's background, the two sound sources, and the
// layer the drag controller picks up from.
void DragRules() {
  SceneRules::RequireOnTarget<MainScript, eng::SpriteRenderer>("bgTransform");
  SceneRules::RequireField<SoundManager>("effectSource");
  SceneRules::RequireField<SoundManager>("loopSource");
  SceneRules::Add(
      "an ItemMover's interactableLayer holds the layer \"InteractableObject\"",
      [](const SceneObject& o, RuleReport& r) {
        const auto* mover = o.GetComponent<ItemMover>();
        if (mover && !(mover->interactableLayer.bits & (1u << InteractableLayer())))
          r.Problem(
              o, "ItemMover.interactableLayer leaves out \"InteractableObject\": nothing could be picked up");
      });
}

// The drag controller's room: one of each touch owner, and a floor under every drop.
void WholeSceneRules() {
  SceneRules::AddRule(
      "a scene with draggable objects has one MainScript, one ItemMover and one SoundManager, and ground "
      "strips "
      "(tag \"Ground\") across the whole width of the MainScript's background",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        if (r.build().isPrefab) return;
        if (eng::ComponentsUnder<Interactable>(roots).empty()) return;
        auto mains = eng::ComponentsUnder<MainScript>(roots);
        if (mains.size() != 1)
          r.Problem("a play scene needs exactly one MainScript, found " + std::to_string(mains.size()));
        if (eng::ComponentsUnder<ItemMover>(roots).size() != 1)
          r.Problem("a play scene needs exactly one ItemMover");
        if (eng::ComponentsUnder<SoundManager>(roots).size() != 1)
          r.Problem("a play scene needs exactly one SoundManager");
        if (mains.empty() || !mains[0]->bgTransform) return;
        const auto* bg = mains[0]->bgTransform->GetComponent<eng::SpriteRenderer>();
        if (!bg) return;  // the field rule reports it
        std::vector<std::pair<float, float>> ground;
        for (const auto* box : eng::ComponentsUnder<eng::BoxCollider2D>(roots))
          if (box->gameObject()->tag == names::kGroundTag) ground.push_back(XRange(*box));
        eng::Bounds b = bg->bounds();
        if (ground.empty())
          r.Problem(
              "a play scene needs ground strips tagged \"Ground\"; objects dropped on the floor would reset");
        else if (!Covers(ground, b.min.x, b.max.x))
          r.Problem("the ground strips do not cover the background from x " + Num(b.min.x) + " to " +
                    Num(b.max.x) + ": a drop over the gap would find no floor");
      });
}

// The room of a play scene: wide enough for the widest screen, and the first view inside it.
void RoomRules() {
  SceneRules::AddRule(
      "a play scene's room (the MainScript's background) is at least 24 units wide and the first view "
      "lies inside it on every screen from 4:3 to 21:9",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        if (r.build().isPrefab) return;
        auto mains = eng::ComponentsUnder<MainScript>(roots);
        if (mains.empty() || !mains[0]->bgTransform) return;
        const SceneObject& bgObject = *mains[0]->bgTransform;
        const auto* bg = bgObject.GetComponent<eng::SpriteRenderer>();
        if (!bg) return;  // the field rule reports it
        // The room as the camera shows it: a scene without a main camera shows none.
        const eng::Camera* cam = framing::MainCameraUnder(roots);
        if (!cam) return;
        const eng::Bounds room = bg->bounds();
        if (room.size().x < kMinRoomWidth)
          r.Problem(bgObject, "the room is " + Fixed(room.size().x) + " units wide: a 21:9 screen shows " +
                                  Fixed(2 * 5 * 21.0f / 9) +
                                  " at the usual camera size, so make the background "
                                  "(and the ground strips with it) at least 24 units wide");
        for (const framing::Screen& screen : framing::kPlayScreens) {
          const eng::Bounds view = framing::ViewOn(*cam, screen);
          if (view.min.x >= room.min.x - 1e-3f && view.max.x <= room.max.x + 1e-3f) continue;
          r.Problem(*cam->gameObject(),
                    "on " + screen.Describe() + " the first view (x " + Fixed(view.min.x) + " to " +
                        Fixed(view.max.x) + ") runs past the room (x " + Fixed(room.min.x) + " to " +
                        Fixed(room.max.x) + "): move the camera so the view lies inside the background");
          break;
        }
      });
}

// TouchController, ActionHandler: the touch selector and what it selects.
void SelectionRules() {
  // A selectable object is found by its collider under the finger.
  SceneRules::Require<ActionHandler, eng::Collider2D>();
  SceneRules::AddRule(
      "objects with an ActionHandler need one TouchController in the scene to select them",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        if (r.build().isPrefab) return;
        auto handlers = eng::ComponentsUnder<ActionHandler>(roots);
        auto selectors = eng::ComponentsUnder<TouchController>(roots);
        if (!handlers.empty() && selectors.size() != 1)
          r.Problem("a scene with ActionHandlers needs exactly one TouchController, found " +
                    std::to_string(selectors.size()));
        if (!selectors.empty() && eng::ComponentsUnder<MainScript>(roots).empty())
          r.Problem("a TouchController takes its touches from the scene's MainScript: add one");
      });
}

const bool kRegistered = [] {
  SelectionRules();
  CameraRules();
  RoomRules();
  DragRules();
  WholeSceneRules();
  return true;
}();

}  // namespace
}  // namespace game
