// What a scene must supply for the touch's owners: the scroller's camera, the background the
// drag and the camera measure the room by, the sound manager's sources and a drag controller that
// can pick things up.
#include "engine/scene/SceneRules.h"
#include "game/input/ItemMover.h"
#include "game/placement/Names.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

// CameraController: it moves the camera of its own object; elsewhere it has nothing to move.
void CameraRules() { SceneRules::Require("CameraController", {"Camera"}); }

// MainScript, SoundManager and ItemMover: the room's background, the two sound sources, and the
// layer the drag controller picks up from.
void DragRules() {
  SceneRules::RequireOnTarget("MainScript", "bgTransform", "SpriteRenderer");
  SceneRules::RequireField("SoundManager", "effectSource");
  SceneRules::RequireField("SoundManager", "loopSource");
  SceneRules::Add("an ItemMover's interactableLayer holds the layer \"InteractableObject\"",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* mover = o.GetComponent<ItemMover>();
                    if (mover && !(mover->interactableLayer.bits & (1u << InteractableLayer())))
                      r.Problem(o, "ItemMover.interactableLayer leaves out \"InteractableObject\": nothing could be picked up");
                  });
}

const bool kRegistered = [] {
  CameraRules();
  DragRules();
  return true;
}();

}  // namespace
}  // namespace game
