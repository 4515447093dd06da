// What a play scene must supply for dragging and dropping to work (the things that are carried,
// the areas and points they drop onto, the placement aids), checked on every scene file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/placement/HandlingBedIssue.h"
#include "game/placement/Interactable.h"
#include "game/placement/InteractableEventHandler.h"
#include "game/placement/PlacingObjectData.h"
#include "game/placement/PlacingObjectDataEventHandler.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

// The %g format drops trailing zeros, so 0.6 reads "0.6" in a message where std::to_string would
// give "0.600000". Its output is short enough for the buffer at any float value.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The checks added here only report. Each one does nothing for an object without the component it
// concerns, so it can be run on any object in a scene.
void ObjectRules() {
  SceneRules::Require<Interactable, eng::SpriteRenderer, eng::Collider2D>();
  SceneRules::Add(
      "a draggable Interactable has a BoxCollider2D (world sorting overlaps its box)",
      [](const SceneObject& o, RuleReport& r) {
        const auto* item = o.GetComponent<Interactable>();
        // A collider of another shape is not enough: world sorting asks for a BoxCollider2D and
        // finds no touching neighbours through an object that has none. Objects that are neither
        // draggable nor already on the ground are exempt.
        if (item && (item->isAllowToDrag || item->isAlreadyOnGround) && !o.GetComponent<eng::BoxCollider2D>())
          r.Problem(o, "Interactable can land on the ground but has no BoxCollider2D");
      });
  SceneRules::Add("a draggable Interactable's box is at least 0.6 units on each side (small fingers)",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* item = o.GetComponent<Interactable>();
                    const auto* box = o.GetComponent<eng::BoxCollider2D>();
                    // A missing box is left to the rule above, so it is not reported twice.
                    if (!item || !box || !item->isAllowToDrag) return;
                    eng::Vec3 s = o.lossyScale();
                    // The absolute scale keeps mirrored objects from getting a negative size. A
                    // box of 1.5 x 1 at scale (-0.5, 0.5) measures 0.75 x 0.5 and is reported for
                    // its height.
                    float w = box->size.x * std::abs(s.x), h = box->size.y * std::abs(s.y);
                    // The slack absorbs float rounding, so a side that comes out at 0.5995 still
                    // passes as 0.6.
                    constexpr float kSlack = 1e-3f;
                    if (w + kSlack < kMinTouchSide || h + kSlack < kMinTouchSide)
                      r.Problem(o, "touch box " + Num(w) + " x " + Num(h) + " is smaller than " +
                                       Num(kMinTouchSide) +
                                       " on a side: too small a target for a child's finger");
                  });
  // A drop matches the collider it hit against these entries and reads the PlacingObjectData from
  // that same object, so an entry lacking either could never take a drop. The loop goes on after a
  // problem, so one run lists every bad entry.
  SceneRules::Add("every entry of arrayOfAreasToCollideWith is a collider that carries a PlacingObjectData",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* item = o.GetComponent<Interactable>();
                    if (!item) return;
                    for (size_t i = 0; i < item->arrayOfAreasToCollideWith.size(); ++i) {
                      const eng::Collider2D* c = item->arrayOfAreasToCollideWith[i].get();
                      if (!c)
                        r.Problem(o,
                                  "arrayOfAreasToCollideWith[" + std::to_string(i) + "] names no collider");
                      else if (!c->gameObject()->GetComponent<PlacingObjectData>())
                        r.Problem(o, "arrayOfAreasToCollideWith[" + std::to_string(i) + "] (" +
                                         c->gameObject()->Path() + ") is not a placing area");
                    }
                  });
  SceneRules::Require<PlacingObjectData, eng::Collider2D>();
  // In a drop, an unset point just scores as unavailable, so the gap would otherwise go unnoticed.
  // An empty list passes, because such an area takes objects directly, without points.
  SceneRules::Add("every point of a PlacingObjectData is set (unless isAutoGet collects them)",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* area = o.GetComponent<PlacingObjectData>();
                    if (!area || area->isAutoGet) return;
                    for (size_t i = 0; i < area->arrayOfPoints.size(); ++i)
                      if (!area->arrayOfPoints[i])
                        r.Problem(o, "arrayOfPoints[" + std::to_string(i) + "] names no object");
                  });
  // The two fields are tested separately so that both can be reported. During a drop neither gap
  // gives an error: without MyParent no animation plays, and without clipToPlay the area's clip
  // step is skipped.
  SceneRules::Add("a PlacingObjectData with UseAnimattorOfParent names MyParent and clipToPlay",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* area = o.GetComponent<PlacingObjectData>();
                    if (!area || !area->UseAnimattorOfParent) return;
                    if (!area->MyParent)
                      r.Problem(o, "UseAnimattorOfParent is set but MyParent names no animation player");
                    if (!area->clipToPlay)
                      r.Problem(o, "UseAnimattorOfParent is set but clipToPlay is empty");
                  });
  SceneRules::RequireOnTarget<PlacingObjectDataEventHandler, eng::AnimationPlayer>("character");
  SceneRules::Add("a PlacingObjectDataEventHandler's object has a child (the instrument's point)",
                  [](const SceneObject& o, RuleReport& r) {
                    if (o.GetComponent<PlacingObjectDataEventHandler>() && o.childCount() == 0)
                      r.Problem(o, "PlacingObjectDataEventHandler needs a first child as its point");
                  });
  // Drops find ground through physics hits and then test the tag, so a tagged strip without a
  // collider would never be found.
  SceneRules::RequireTagged<eng::BoxCollider2D>(names::kGroundTag);
}

// InteractableEventHandler, HandlingBedIssue: the placement aids for tilting props and beds.
void PlacementAidRules() {
  // The handler acts on the events of an Interactable, so it has nothing to respond to without
  // one.
  SceneRules::Require<InteractableEventHandler, Interactable>();
  SceneRules::Require<HandlingBedIssue, eng::BoxCollider2D>();
  // The field is named by a string, so the compiler will not catch a rename of the member.
  SceneRules::RequireField<HandlingBedIssue>("myChild");
}

// The value itself is not used; initialising it registers the rules during static initialisation,
// with no call needed from elsewhere. The registry must therefore be usable that early.
const bool kRegistered = [] {
  ObjectRules();
  PlacementAidRules();
  return true;
}();

}  // namespace
}  // namespace game
