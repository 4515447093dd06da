// What scenes must supply for the guided repair games: the car's top-up, the cupboard's handle,
// the window's pane and the window's flower, checked on every scene file.
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/common/Framing.h"
#include "game/containers/LockerObject.h"
#include "game/minigames/CarRepairMiniGame.h"
#include "game/minigames/RepairHandleMiniGame.h"
#include "game/minigames/WindowMiniGame.h"
#include "game/minigames/WindowPlantMiniGame.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

/// `field` of `game` names an object whose first child carries a ParticleSystem (a pouring stream,
/// falling seeds, the can's water).
void RequireEffectChild(const SceneObject& o, RuleReport& r, const SceneObject* item,
                        const std::string& field) {
  // A null item is passed over here; the callers' rule functions name the same fields to
  // RequireField, so this check speaks only of items that are set.
  if (!item) return;
  // Only child 0 counts: a ParticleSystem on the item itself or on a later child does not satisfy
  // the rule. An item without children gives null, which the next line tests before it looks for
  // the component.
  const SceneObject* first = item->GetChild(0);
  if (!first || !SceneRules::Has<eng::ParticleSystem>(*first))
    r.Problem(o, field + " needs as its first child an object with a ParticleSystem");
}

/// The game's panel starts hidden (the game shows it) and its start marker starts shown.
void RequirePanelAndMarker(const SceneObject& o, RuleReport& r, const SceneObject* panel,
                           const SceneObject* marker) {
  // The object's own flag is tested, not its state in the hierarchy, so a panel whose flag is on
  // is reported even if a parent hides it.
  if (panel && panel->activeSelf()) r.Problem(o, "MainObject, the game's panel, must start inactive");
  // RepairGame::Within answers false for an inactive object, so a marker that starts hidden could
  // not be pressed and the game would not begin.
  if (marker && !marker->activeSelf()) r.Problem(o, "Circle, the start marker, must start active");
  // A marker inside the panel would be inactive along with it. The panel is opened by Starting,
  // which runs only after a press on the marker, so each would wait for the other.
  if (panel && marker && marker->IsChildOf(panel))
    r.Problem(o, "Circle must not sit in the panel: the panel is hidden until the marker is pressed");
}

/// The window's own tap behaviour `c` waits for the game: it and its box collider start disabled.
void RequireWaiting(const SceneObject& o, RuleReport& r, const eng::Component* c, const std::string& field) {
  // `c` is the component itself, as the field holds it, and a null one is skipped. Problems are
  // filed on `o`, the game's object, with `field` telling which reference to follow.
  if (!c) return;
  if (c->enabled()) r.Problem(o, field + " must start disabled: the game enables it at its end");
  // The box is looked up on the component's own object, the same place where
  // RepairGame::SwitchOnWithItsBox looks when it enables the pair. A collider elsewhere would not
  // be switched on with it.
  const auto* box = c->gameObject()->GetComponent<eng::BoxCollider2D>();
  if (!box)
    r.Problem(o, field + "'s object needs a BoxCollider2D (enabled with it at the game's end)");
  else if (box->enabled())
    r.Problem(o, field + "'s BoxCollider2D must start disabled: the game enables it at its end");
}

// CarRepairMiniGame: the marker, the panel, three bottles with their streams and the pouring sound.
void CarRepairRules() {
  // CarLights, HappyHorn, Car and CarSwitch are left out of this list, so these rules accept a car
  // without them.
  for (const char* f : {"Circle", "MainObject", "waterBottle", "oilBottle", "EngineBottle", "PouringSound"})
    SceneRules::RequireField<CarRepairMiniGame>(f);
  // The marker is hit-tested through RepairGame::Within, which needs an enabled box on the object
  // and answers false without one.
  SceneRules::RequireOnTarget<CarRepairMiniGame, eng::BoxCollider2D>("Circle");
  for (const char* f : {"waterBottle", "oilBottle", "EngineBottle"}) {
    SceneRules::RequireOnTarget<CarRepairMiniGame, eng::BoxCollider2D>(f);
    // RepairGame::RememberHome can save, and Abandon restore, a colour and sorting order only for
    // an object that has a renderer.
    SceneRules::RequireOnTarget<CarRepairMiniGame, eng::SpriteRenderer>(f);
  }
  SceneRules::Add("a car repair's bottles pour from a first child's particles and share one parent",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* g = o.GetComponent<CarRepairMiniGame>();
                    // The rule is handed objects of many kinds, so one without the game leaves
                    // before anything is read from it.
                    if (!g) return;
                    RequireEffectChild(o, r, g->waterBottle.get(), "waterBottle");
                    RequireEffectChild(o, r, g->oilBottle.get(), "oilBottle");
                    RequireEffectChild(o, r, g->EngineBottle.get(), "EngineBottle");
                    RequirePanelAndMarker(o, r, g->MainObject.get(), g->Circle.get());
                    // The water bottle is the yardstick: with the other two compared to it, all
                    // three are known to agree. If only the engine bottle sits elsewhere there is
                    // one report; if only the water bottle does, there are two.
                    const SceneObject* w = g->waterBottle.get();
                    // CarryIntoZone tests a bottle's local position against its zone. The water
                    // zone spans x from -5.64 to -3.87: a bottle at world x -5 is inside it under
                    // an unscaled parent at x 0, but under one at x 3 its local x is -8, outside.
                    for (const SceneObject* b : {g->oilBottle.get(), g->EngineBottle.get()})
                      if (w && b && b->parent() != w->parent())
                        r.Problem(o,
                                  "the three bottles must share one parent (their zones are in its space)");
                  });
}

// RepairHandleMiniGame: the marker, the panel's pieces and the cupboard's locker that waits for it.
void RepairHandleRules() {
  // GlueSound and OutSideNewHandle are not demanded: Gluing and Ending test each before use and go
  // on without it.
  for (const char* f : {"Circle", "MainObject", "BrokenHandle", "GlueGun", "GlueUp", "GlueDown", "NewHandle",
                        "OutSideBrokenHandle", "LO"})
    SceneRules::RequireField<RepairHandleMiniGame>(f);
  SceneRules::RequireOnTarget<RepairHandleMiniGame, eng::BoxCollider2D>("Circle");
  SceneRules::RequireOnTarget<RepairHandleMiniGame, eng::BoxCollider2D>("BrokenHandle");
  SceneRules::RequireOnTarget<RepairHandleMiniGame, eng::SpriteRenderer>("BrokenHandle");
  // RepairGame::EnableAnimation does nothing when the player is missing, so the gap would pass
  // silently in play; this rule brings it out.
  SceneRules::RequireOnTarget<RepairHandleMiniGame, eng::AnimationPlayer>("BrokenHandle");
  SceneRules::RequireOnTarget<RepairHandleMiniGame, eng::BoxCollider2D>("GlueGun");
  SceneRules::RequireOnTarget<RepairHandleMiniGame, eng::AnimationPlayer>("GlueGun");
  // Gluing fades GlueUp and then GlueDown in through their renderers and hangs its next step on
  // the end of each fade, so the repair needs both to get as far as the new handle.
  SceneRules::RequireOnTarget<RepairHandleMiniGame, eng::SpriteRenderer>("GlueUp");
  SceneRules::RequireOnTarget<RepairHandleMiniGame, eng::SpriteRenderer>("GlueDown");
  SceneRules::RequireOnTarget<RepairHandleMiniGame, eng::BoxCollider2D>("NewHandle");
  SceneRules::Add(
      "a handle repair's cupboard stays shut until the repair, its animations wait for their steps",
      [](const SceneObject& o, RuleReport& r) {
        const auto* g = o.GetComponent<RepairHandleMiniGame>();
        if (!g) return;
        RequirePanelAndMarker(o, r, g->MainObject.get(), g->Circle.get());
        // RepairHandleMiniGame::Start locks the cupboard's contents only if it finds the locker
        // disabled, and Ending enables it. A locker that starts enabled would leave the contents
        // unlocked during the repair.
        if (const LockerObject* lo = g->LO.get(); lo && lo->enabled())
          r.Problem(o, "LO, the cupboard's locker, must start disabled: the repair enables it");
        // A missing handle, gun or player makes `anim` null and is passed over, since the field
        // and target rules above ask for them. The problem is filed on the animated object, not on
        // the game's.
        for (const SceneObject* a : {g->BrokenHandle.get(), g->GlueGun.get()})
          if (const eng::AnimationPlayer* anim = a ? a->GetComponent<eng::AnimationPlayer>() : nullptr;
              anim && anim->enabled())
            r.Problem(*a, "this AnimationPlayer must start disabled: the repair plays it in its step");
      });
}

// WindowMiniGame: the marker, the panel's glass piece and glue gun, the crack and the window's cycler.
void WindowRules() {
  for (const char* f : {"MainObject", "GlueGun", "Glue", "Piece", "Circle", "Crack", "myWindow"})
    SceneRules::RequireField<WindowMiniGame>(f);
  SceneRules::RequireOnTarget<WindowMiniGame, eng::BoxCollider2D>("Circle");
  SceneRules::RequireOnTarget<WindowMiniGame, eng::BoxCollider2D>("Piece");
  SceneRules::RequireOnTarget<WindowMiniGame, eng::BoxCollider2D>("GlueGun");
  SceneRules::RequireOnTarget<WindowMiniGame, eng::AnimationPlayer>("GlueGun");
  SceneRules::RequireOnTarget<WindowMiniGame, eng::SpriteRenderer>("Glue");
  SceneRules::Add(
      "a window repair's window waits for it: its cycler and collider start disabled",
      [](const SceneObject& o, RuleReport& r) {
        const auto* g = o.GetComponent<WindowMiniGame>();
        if (!g) return;
        RequirePanelAndMarker(o, r, g->MainObject.get(), g->Circle.get());
        RequireWaiting(o, r, g->myWindow.get(), "myWindow");
        const SceneObject* gun = g->GlueGun.get();
        // A missing gun or player ends the test quietly, as both are asked for above; only a
        // player that is present and enabled is reported, on the gun itself.
        if (const eng::AnimationPlayer* anim = gun ? gun->GetComponent<eng::AnimationPlayer>() : nullptr;
            anim && anim->enabled())
          r.Problem(*gun, "the glue gun's AnimationPlayer must start disabled: it plays while gluing");
      });
}

// WindowPlantMiniGame: the marker, the seed bag and can with their effects, the flower and the
// window's switch.
void WindowPlantRules() {
  // WaterSound is demanded as PouringSound is for the car: RepairGame::StartLoop returns without a
  // sound when its clip is empty.
  for (const char* f : {"MainObject", "SeedBag", "WaterCan", "steam", "flower", "Circle", "outerFlower",
                        "Window", "WaterSound"})
    SceneRules::RequireField<WindowPlantMiniGame>(f);
  for (const char* f : {"Circle", "SeedBag", "WaterCan"})
    SceneRules::RequireOnTarget<WindowPlantMiniGame, eng::BoxCollider2D>(f);
  SceneRules::Add(
      "a window plant's window waits for it; its bag and can carry their effects; its flower starts hidden",
      [](const SceneObject& o, RuleReport& r) {
        const auto* g = o.GetComponent<WindowPlantMiniGame>();
        if (!g) return;
        RequirePanelAndMarker(o, r, g->MainObject.get(), g->Circle.get());
        RequireWaiting(o, r, g->Window.get(), "Window");
        RequireEffectChild(o, r, g->SeedBag.get(), "SeedBag");
        RequireEffectChild(o, r, g->WaterCan.get(), "WaterCan");
        // Like the panel's test this reads the flower's own flag, so hiding it through a parent
        // does not satisfy the rule.
        if (const SceneObject* f = g->outerFlower.get(); f && f->activeSelf())
          r.Problem(o, "outerFlower must start inactive: the game shows it at its end");
      });
}

// Where a child taps to start each repair game: its start marker.
template <class Game>
void AddMarkerTapPoints() {
  // One callback is registered per instantiation, so a further repair game needs its own call in
  // kRegistered and a `Circle` field that can be reached from here. Games without a marker add no
  // point.
  framing::AddTapPoints(
      [](const std::vector<const SceneObject*>& roots, std::vector<framing::TapPoint>& out) {
        for (const Game* g : eng::ComponentsUnder<Game>(roots))
          if (const SceneObject* m = g->Circle.get()) out.push_back({m, m->position()});
      });
}

// The constant exists for its initializer: the lambda runs during static initialisation and
// registers everything, with no call from elsewhere. The order of such initialisers across source
// files is not fixed, so these calls must not count on another file's globals being ready.
const bool kRegistered = [] {
  AddMarkerTapPoints<CarRepairMiniGame>();
  AddMarkerTapPoints<RepairHandleMiniGame>();
  AddMarkerTapPoints<WindowMiniGame>();
  AddMarkerTapPoints<WindowPlantMiniGame>();
  CarRepairRules();
  RepairHandleRules();
  WindowRules();
  WindowPlantRules();
  return true;
}();

}  // namespace
}  // namespace game
