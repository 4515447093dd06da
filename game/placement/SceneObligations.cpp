// What a play scene must supply for dragging and dropping to work, checked on every scene file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/input/ItemMover.h"
#include "game/common/MainScript.h"
#include "game/common/SoundManager.h"
#include "game/placement/Interactable.h"
#include "game/common/Names.h"
#include "game/placement/PlacingObjectData.h"
#include "game/placement/PlacingObjectDataEventHandler.h"
#include "game/common/Queries.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

// Walks the tree depth first, a parent before its children. An object adds at most one entry,
// since a single GetComponent result is taken from it.
template <class T>
void ForEach(const SceneObject& o, std::vector<const T*>& out) {
  if (const T* t = o.GetComponent<T>()) out.push_back(t);
  for (const auto& c : o.children()) ForEach(*c, out);
}

// The results keep the order of the roots and, within each, the order of the walk, so the first
// entry is the first one met in the scene.
template <class T>
std::vector<const T*> All(const std::vector<const SceneObject*>& roots) {
  std::vector<const T*> out;
  for (const SceneObject* r : roots) ForEach(*r, out);
  return out;
}

/// World x range of a box collider ({min, max}).
std::pair<float, float> XRange(const eng::BoxCollider2D& box) {
  const SceneObject& o = *box.gameObject();
  // The absolute scale keeps the range's min left of its max when the object is mirrored.
  float sx = std::abs(o.lossyScale().x);
  float cx = o.position().x + box.offset.x * sx;
  // For example, position 3, offset 0.5, size 4 and scale 2 give a centre of 4 and a half width of
  // 4, so the range is 0 to 8.
  return {cx - box.size.x * sx * 0.5f, cx + box.size.x * sx * 0.5f};
}

// Keeps the messages short: at most six significant digits and no trailing zeros, so -8.0 reads as
// -8.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

/// Whether the union of `ranges` covers [from, to] (a small tolerance for hand-typed numbers).
bool Covers(std::vector<std::pair<float, float>> ranges, float from, float to) {
  constexpr float kSlack = 0.01f;
  // Pairs sort by their left edge first, which the single sweep below relies on. The vector is a
  // copy, so the caller's order is untouched.
  std::sort(ranges.begin(), ranges.end());
  float reached = from;
  for (const auto& [a, b] : ranges) {
    // Since the ranges are sorted, no later one can start further left, so the first gap wider
    // than the slack settles the matter.
    if (a > reached + kSlack) break;
    // The max keeps a short strip inside a longer one from pulling the edge back. Covering -5 to 5
    // with {-6, 0}, {-4, -2} and {0.005, 6}, reached goes to 0, stays at 0, then goes to 6. Were
    // the last strip to start at 0.5, the sweep would stop at 0 and the answer would be false.
    reached = std::max(reached, b);
  }
  return reached + kSlack >= to;
}

// These rules judge one object at a time, with no knowledge of the rest of the scene. What depends
// on several objects together belongs in WholeSceneRules.
void ObjectRules() {
  SceneRules::Require("Interactable", {"SpriteRenderer", "Collider2D"});
  SceneRules::Add("a draggable Interactable has a BoxCollider2D (world sorting overlaps its box)",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* item = o.GetComponent<Interactable>();
                    // GetComponent is asked for the box type itself, because the Require above
                    // accepts any Collider2D.
                    if (item && (item->isAllowToDrag || item->isAlreadyOnGround) && !o.GetComponent<eng::BoxCollider2D>())
                      r.Problem(o, "Interactable can land on the ground but has no BoxCollider2D");
                  });
  SceneRules::Add("a draggable Interactable's box is at least 0.6 units on each side (small fingers)",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* item = o.GetComponent<Interactable>();
                    const auto* box = o.GetComponent<eng::BoxCollider2D>();
                    // Items that cannot be dragged may be as small as they like, and a draggable
                    // one without a box is the previous rule's business.
                    if (!item || !box || !item->isAllowToDrag) return;
                    eng::Vec3 s = o.lossyScale();
                    // The limit applies to the size in the world, after all parent scales: a box
                    // of 0.4 under a total scale of 2 counts as 0.8 and passes a minimum of 0.6.
                    float w = box->size.x * std::abs(s.x), h = box->size.y * std::abs(s.y);
                    constexpr float kSlack = 1e-3f;
                    if (w + kSlack < kMinTouchSide || h + kSlack < kMinTouchSide)
                      r.Problem(o, "touch box " + Num(w) + " x " + Num(h) + " is smaller than " + Num(kMinTouchSide) +
                                       " on a side: too small a target for a child's finger");
                  });
  SceneRules::Add("every entry of arrayOfAreasToCollideWith is a collider that carries a PlacingObjectData",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* item = o.GetComponent<Interactable>();
                    if (!item) return;
                    // The loop does not stop at the first bad entry; each one is reported with its
                    // index, so a list can be put right in one go.
                    for (size_t i = 0; i < item->arrayOfAreasToCollideWith.size(); ++i) {
                      const eng::Collider2D* c = item->arrayOfAreasToCollideWith[i].get();
                      if (!c)
                        r.Problem(o, "arrayOfAreasToCollideWith[" + std::to_string(i) + "] names no collider");
                      else if (!c->gameObject()->GetComponent<PlacingObjectData>())
                        r.Problem(o, "arrayOfAreasToCollideWith[" + std::to_string(i) + "] (" + c->gameObject()->Path() +
                                         ") is not a placing area");
                    }
                  });
  SceneRules::Require("PlacingObjectData", {"Collider2D"});
  SceneRules::Add("every point of a PlacingObjectData is set (unless isAutoGet collects them)",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* area = o.GetComponent<PlacingObjectData>();
                    // A hand-filled list must have no holes, whereas isAutoGet rebuilds the list
                    // from the children when the area is enabled.
                    if (!area || area->isAutoGet) return;
                    for (size_t i = 0; i < area->arrayOfPoints.size(); ++i)
                      if (!area->arrayOfPoints[i]) r.Problem(o, "arrayOfPoints[" + std::to_string(i) + "] names no object");
                  });
  SceneRules::Add("a PlacingObjectData with UseAnimattorOfParent names MyParent and clipToPlay",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* area = o.GetComponent<PlacingObjectData>();
                    if (!area || !area->UseAnimattorOfParent) return;
                    // Without MyParent the area has nothing to animate, and without clipToPlay it
                    // would lock the parent's animation changes yet play nothing.
                    if (!area->MyParent) r.Problem(o, "UseAnimattorOfParent is set but MyParent names no animation player");
                    if (!area->clipToPlay) r.Problem(o, "UseAnimattorOfParent is set but clipToPlay is empty");
                  });
  SceneRules::RequireOnTarget("PlacingObjectDataEventHandler", "character", "AnimationPlayer");
  SceneRules::Add("a PlacingObjectDataEventHandler's object has a child (the instrument's point)",
                  [](const SceneObject& o, RuleReport& r) {
                    // Only the presence of a child is tested; whichever child comes first serves
                    // as the point, so the order of the children matters.
                    if (o.GetComponent<PlacingObjectDataEventHandler>() && o.childCount() == 0)
                      r.Problem(o, "PlacingObjectDataEventHandler needs a first child as its point");
                  });
  SceneRules::RequireTagged(names::kGroundTag, {"BoxCollider2D"});
  SceneRules::RequireOnTarget("MainScript", "bgTransform", "SpriteRenderer");
  SceneRules::RequireField("SoundManager", "effectSource");
  SceneRules::RequireField("SoundManager", "loopSource");
  SceneRules::Add("an ItemMover's interactableLayer holds the layer \"InteractableObject\"",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* mover = o.GetComponent<ItemMover>();
                    // InteractableLayer defines the layer if need be, so this rule does not depend
                    // on other code having done so earlier. The mask is tested by bit: for an
                    // index of 8, the bit worth 256 must be set.
                    if (mover && !(mover->interactableLayer.bits & (1u << InteractableLayer())))
                      r.Problem(o, "ItemMover.interactableLayer leaves out \"InteractableObject\": nothing could be picked up");
                  });
}

void WholeSceneRules() {
  SceneRules::AddRule(
      "a scene with draggable objects has one MainScript, one ItemMover and one SoundManager, and ground strips "
      "(tag \"Ground\") across the whole width of the MainScript's background",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        // A prefab is only a piece of a scene and cannot be expected to bring the managers or the
        // ground.
        if (r.build().isPrefab) return;
        // Scenes with nothing to drag, such as a plain menu, are exempt from everything below.
        if (All<Interactable>(roots).empty()) return;
        auto mains = All<MainScript>(roots);
        // Both none and several are wrong here, and the count in the message tells which it is.
        if (mains.size() != 1) r.Problem("a play scene needs exactly one MainScript, found " + std::to_string(mains.size()));
        if (All<ItemMover>(roots).size() != 1) r.Problem("a play scene needs exactly one ItemMover");
        if (All<SoundManager>(roots).size() != 1) r.Problem("a play scene needs exactly one SoundManager");
        // Without a background there is no width to hold the ground against. A missing MainScript
        // has just been reported; with several, the first one found supplies the background.
        if (mains.empty() || !mains[0]->bgTransform) return;
        const auto* bg = mains[0]->bgTransform->GetComponent<eng::SpriteRenderer>();
        if (!bg) return;  // the field rule reports it
        std::vector<std::pair<float, float>> ground;
        // Tagged boxes count wherever they sit in the tree. Only their x ranges are compared, so
        // strips at different heights can together cover the width.
        for (const auto* box : All<eng::BoxCollider2D>(roots))
          if (box->gameObject()->tag == names::kGroundTag) ground.push_back(XRange(*box));
        eng::Bounds b = bg->bounds();
        // No ground at all gets its own message, since Covers would report it merely as a gap.
        if (ground.empty())
          r.Problem("a play scene needs ground strips tagged \"Ground\"; objects dropped on the floor would reset");
        else if (!Covers(ground, b.min.x, b.max.x))
          r.Problem("the ground strips do not cover the background from x " + Num(b.min.x) + " to " + Num(b.max.x) + ": a drop over the gap would find no floor");
      });
}

// Runs both groups of registrations during static initialization; the bool is only there to give
// them an initializer to run in.
const bool kRegistered = [] {
  ObjectRules();
  WholeSceneRules();
  return true;
}();

}  // namespace
}  // namespace game
