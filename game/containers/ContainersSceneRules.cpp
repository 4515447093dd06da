// What scenes must supply for the things that open and close and hold objects inside (lockers,
// the oven, curtains, cell doors), checked on every scene file.
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/common/Queries.h"
#include "game/common/RoomRules.h"
#include "game/containers/CellDoorHandler.h"
#include "game/containers/CurtainHandler.h"
#include "game/containers/ForBaking.h"
#include "game/containers/ForHandlingLockerOnReset.h"
#include "game/containers/LockerObject.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

/// A locker that opens by less than this looks as if it did not open at all.
constexpr float kMinOpenTurn = 20.0f;

/// Difference of two angles in degrees, folded into [0, 180].
float AngleApart(float a, float b) {
  // The fold keeps angles on either side of zero close: 350 and 10 differ by 340, which becomes
  // 20, and -90 against 270 differs by 360, which fmod turns into 0.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

/// The inner areas of a container: each entry a collider of a placing area; an area without
/// points holds only draggable objects (each direct child is pinned and freed as one object).
void CheckInnerAreas(const SceneObject& o, const std::vector<eng::Ref<eng::Collider2D>>& areas,
                     const std::string& field, RuleReport& r) {
  // The loop runs to the end of the list, so one bad entry does not hide the next, and the index
  // in `at` tells the reports apart. An empty list passes.
  for (size_t i = 0; i < areas.size(); ++i) {
    const std::string at = field + "[" + std::to_string(i) + "]";
    const eng::Collider2D* c = areas[i].get();
    if (!c) {
      r.Problem(o, at + " names no collider");
      continue;
    }
    const auto* area = c->gameObject()->GetComponent<PlacingObjectData>();
    if (!area) {
      r.Problem(o, at + " (" + c->gameObject()->Path() + ") is not a placing area");
      continue;
    }
    // Only an area with neither points nor isAutoGet goes on to the child check, because without
    // points each direct child is itself the object to pin.
    if (!area->arrayOfPoints.empty() || area->isAutoGet) continue;
    for (const auto& child : c->gameObject()->children())
      if (!child->GetComponent<Interactable>())
        r.Problem(*child, "lies in the pointless area " + at + " of " + o.Path() +
                              " but is not an Interactable: the container could not lock it");
  }
}

// Each check gets one object and returns silently when it has no LockerObject. The turning rule
// and the picture rule split on isAngleBased and skip each other's kind, so a locker meets just
// one of them beside the shared area check.
void LockerRules() {
  SceneRules::RequireField<LockerObject>("openingSound");
  SceneRules::RequireField<LockerObject>("closingSound");
  SceneRules::Add(
      "a LockerObject's inner areas are placing areas (an area without points holds only Interactables)",
      [](const SceneObject& o, RuleReport& r) {
        if (const auto* locker = o.GetComponent<LockerObject>())
          CheckInnerAreas(o, locker->arrayOfAreaUnderConsidration, "arrayOfAreaUnderConsidration", r);
      });
  SceneRules::Add(
      "a turning LockerObject has a BoxCollider2D (its touch area), opens by at least 20 degrees and "
      "does not carry its own inner areas (they would turn with it)",
      [](const SceneObject& o, RuleReport& r) {
        const auto* locker = o.GetComponent<LockerObject>();
        if (!locker || !locker->isAngleBased) return;
        if (!SceneRules::Has<eng::BoxCollider2D>(o))
          r.Problem(o,
                    "a turning LockerObject needs a BoxCollider2D on its own object: it is the touch area");
        // The scene shows the door shut, so its y angle there is the closed one. With a closed
        // angle of 0, a rotationAngleY of 350 is 10 degrees away and gets reported, while 90
        // passes, and so does exactly 20.
        float closed = o.localEulerAngles().y;
        if (AngleApart(locker->rotationAngleY, closed) < kMinOpenTurn)
          r.Problem(o, "rotationAngleY " + std::to_string(static_cast<int>(locker->rotationAngleY)) +
                           " is within 20 degrees of the closed angle: the door would seem not to open");
        // Null entries are left to the area rule above, which reports them; the guard here only
        // keeps them from being dereferenced.
        for (const auto& c : locker->arrayOfAreaUnderConsidration)
          if (c && c->gameObject()->IsChildOf(&o))
            r.Problem(*c->gameObject(),
                      "an inner area of the turning locker " + o.Path() +
                          " is its own descendant: put it on the cupboard, not on the door");
      });
  SceneRules::Add(
      "a LockerObject that swaps pictures names its closed picture and at least one open picture "
      "(with a Collider2D on each when isColliderBased)",
      [](const SceneObject& o, RuleReport& r) {
        const auto* locker = o.GetComponent<LockerObject>();
        if (!locker || locker->isAngleBased) return;
        if (!locker->CloseStateImage) r.Problem(o, "CloseStateImage names no object");
        // An empty list needs its own check, since the loop below has nothing to visit then and
        // would report nothing.
        if (locker->OpenStateImage.empty())
          r.Problem(o, "OpenStateImage is empty: the locker could not open");
        for (size_t i = 0; i < locker->OpenStateImage.size(); ++i)
          if (!locker->OpenStateImage[i])
            r.Problem(o, "OpenStateImage[" + std::to_string(i) + "] names no object");
        if (!locker->isColliderBased) return;
        // A null picture passes here because the checks above have already reported it. The
        // problem is filed on the picture, which is where the collider has to be added.
        auto needsCollider = [&](const SceneObject* picture) {
          if (picture && !SceneRules::Has<eng::Collider2D>(*picture))
            r.Problem(*picture, "a picture of the collider-based locker " + o.Path() + " has no Collider2D");
        };
        needsCollider(locker->CloseStateImage.get());
        for (const auto& p : locker->OpenStateImage) needsCollider(p.get());
      });
}

/// World bounds of a collider from its fields and its object's pose (a checked scene is not stepped,
/// so the colliders have not computed their shapes yet).
eng::Bounds ColliderBounds(const eng::Collider2D& c) {
  const SceneObject& o = *c.gameObject();
  // For a collider that is not a box, half stays 0, so all four corners fall on the offset point:
  // the result tells where the collider is, not how large it is.
  eng::Vec2 half{0, 0};
  if (const auto* box = dynamic_cast<const eng::BoxCollider2D*>(&c)) half = eng::Vec2(box->size) * 0.5f;
  eng::Vec2 off = eng::Vec2(c.offset);
  // The box starts inside out, min above max, so that the first corner sets both ends; starting
  // from a zero box would drag the world origin into the result.
  eng::Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  // Each corner is transformed by itself because the pose may turn or scale the box. With size (2,
  // 1) and offset (0.5, 0) the local corners span x -0.5 to 1.5 and y -0.5 to 0.5; at scale 1 and
  // turned by 90 degrees, the result is 1 wide and 2 high.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      eng::Vec3 w = o.TransformPoint({off.x + sx * half.x, off.y + sy * half.y, 0});
      b.Encapsulate({w.x, w.y});
    }
  return b;
}

/// The touch areas of a locker as they are at scene start (the door's box, or every picture).
std::vector<eng::Bounds> LockerTouchAreas(const LockerObject& locker) {
  std::vector<eng::Bounds> out;
  auto add = [&](const SceneObject* o) {
    if (!o) return;
    // An object with both components counts once, by its collider; one with neither adds no area.
    if (const auto* c = o->GetComponent<eng::Collider2D>())
      out.push_back(ColliderBounds(*c));
    else if (const auto* sr = o->GetComponent<eng::SpriteRenderer>())
      out.push_back(sr->bounds());
  };
  // A turning door is touched on its own box alone, so its pictures are not looked at. Without a
  // box the result is empty, and the turning rule in LockerRules reports that.
  if (locker.isAngleBased) {
    if (const auto* box = locker.gameObject()->GetComponent<eng::BoxCollider2D>())
      out.push_back(ColliderBounds(*box));
    return out;
  }
  add(locker.CloseStateImage.get());
  for (const auto& p : locker.OpenStateImage) add(p.get());
  return out;
}

/// True when `o` is one of `areas`' objects or lies below one of them.
bool OnOrBelow(const SceneObject& o, const std::vector<eng::Ref<eng::Collider2D>>& areas) {
  for (const auto& c : areas)
    if (c && (c->gameObject() == &o || o.IsChildOf(c->gameObject()))) return true;
  return false;
}

void CompanionRules() {
  SceneRules::RequireField<ForHandlingLockerOnReset>("myLocker");
  SceneRules::Add("a ForHandlingLockerOnReset lies on (or is) an inner area of its locker",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* guard = o.GetComponent<ForHandlingLockerOnReset>();
                    if (!guard || !guard->myLocker) return;
                    if (!OnOrBelow(o, guard->myLocker->arrayOfAreaUnderConsidration))
                      r.Problem(o, "the reset guard is not on an inner area of " +
                                       guard->myLocker->gameObject()->Path() +
                                       ": what a reset puts here would not follow that locker");
                  });

  // The rule below returns quietly when the door or the box is missing, because these requirements
  // already report it.
  SceneRules::Require<ForBaking, eng::BoxCollider2D>();
  for (const char* field : {"OvenPlacingArea", "BakedChicken", "ovenDoor", "Chicken"})
    SceneRules::RequireField<ForBaking>(field);
  SceneRules::Add(
      "an oven's baking point lies inside its door, and its tap area is apart from the door's touch area",
      [](const SceneObject& o, RuleReport& r) {
        const auto* oven = o.GetComponent<ForBaking>();
        if (!oven || !oven->ovenDoor) return;
        const LockerObject& door = *oven->ovenDoor;
        // The food is the first child of OvenPlacingArea, and the door locks only through its
        // inner areas, so the baking point has to be one of them or sit below one.
        if (oven->OvenPlacingArea && !OnOrBelow(*oven->OvenPlacingArea, door.arrayOfAreaUnderConsidration))
          r.Problem(
              o, "OvenPlacingArea is not on an inner area of the oven door: the food would not be shut in");
        const auto* box = o.GetComponent<eng::BoxCollider2D>();
        if (!box) return;
        for (const eng::Bounds& b : LockerTouchAreas(door))
          if (b.Intersects(ColliderBounds(*box))) {
            r.Problem(o, "the oven's tap area overlaps the touch area of its door " +
                             door.gameObject()->Path() +
                             ": one tap would open the door and start the baking");
            // One report for each oven is enough: the closed and open pictures of a door may share
            // a place and would repeat the same message.
            return;
          }
      });
}

void CurtainRules() {
  for (const char* field : {"CurtainObject", "OpenClip", "CloseClip", "openingSound", "closingSound"})
    SceneRules::RequireField<CurtainHandler>(field);
  SceneRules::RequireOnTarget<CurtainHandler, eng::AnimationPlayer>("CurtainObject");
  SceneRules::Add(
      "a CurtainHandler's areas are placing areas, and its curtain shows the open look (a scale other than "
      "1)",
      [](const SceneObject& o, RuleReport& r) {
        const auto* curtain = o.GetComponent<CurtainHandler>();
        if (!curtain) return;
        CheckInnerAreas(o, curtain->arrayOfAreaUnderConsidration, "arrayOfAreaUnderConsidration", r);
        const SceneObject* picture = curtain->CurtainObject.get();
        if (!picture) return;
        // CurtainHandler::Start measures the open touch area at this scale, then sets the scale to
        // 1 and measures again for the closed one.
        eng::Vec3 s = picture->localScale();
        // Both axes have to be within 0.001 of 1 to be reported: a scale of (0.3, 1) passes, since
        // the width still tells the two looks apart.
        if (std::fabs(s.x - 1) < 1e-3f && std::fabs(s.y - 1) < 1e-3f)
          r.Problem(*picture,
                    "the curtain has scale 1, the closed look: give it the scale of the open curtain, "
                    "or its open touch area would be the closed one");
        // The touch areas come from a collider or from the sprite, depending on isColliderBased,
        // so only the component that will be measured is demanded.
        if (curtain->isColliderBased && !SceneRules::Has<eng::Collider2D>(*picture))
          r.Problem(*picture, "the collider-based curtain has no Collider2D");
        if (!curtain->isColliderBased && !SceneRules::Has<eng::SpriteRenderer>(*picture))
          r.Problem(*picture, "the curtain has no SpriteRenderer: its touch areas come from its sprite");
      });
}

void CellDoorRules() {
  for (const char* field :
       {"OpenState", "CloseState", "Gate", "GreenLight", "Redight", "OpenSound", "CloseSound"})
    SceneRules::RequireField<CellDoorHandler>(field);
  SceneRules::Add(
      "a cell door's open and shut touch areas lie apart, and its areas are placing areas",
      [](const SceneObject& o, RuleReport& r) {
        const auto* cell = o.GetComponent<CellDoorHandler>();
        if (!cell) return;
        CheckInnerAreas(o, cell->AreaToEffect, "AreaToEffect", r);
        // Axis-aligned bounds are compared, so two turned boxes can be reported although their
        // shapes do not touch; a press is tested against bounds as well. An unset collider skips
        // the test, as RequireField reports it.
        if (cell->OpenState && cell->CloseState &&
            ColliderBounds(*cell->OpenState).Intersects(ColliderBounds(*cell->CloseState)))
          r.Problem(o,
                    "the OpenState and CloseState colliders overlap: a tap inside both would shut the door "
                    "and open it again at once");
      });
}

// Nobody stands in front of a container's door: the child could not see it or tap it (a press
// there would pick the character up).
void InFrontOfDoorRules() {
  // This rule sets characters against doors anywhere in the scene, so it is given all the roots
  // and not one object at a time.
  SceneRules::AddRule(
      "no character stands in front of a container's door",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        auto people = CharactersInRoom(roots);
        for (const LockerObject* l : eng::ComponentsUnder<LockerObject>(roots)) {
          // A turning door is tapped on its own box, a swapping one on its closed picture.
          eng::Bounds area;
          const auto* box = l->gameObject()->GetComponent<eng::BoxCollider2D>();
          const SceneObject* door = l->CloseStateImage.get();
          const auto* sr = door ? door->GetComponent<eng::SpriteRenderer>() : nullptr;
          // (its box is fitted to the picture as the scene starts: the picture counts).
          if (l->isAngleBased && box) {
            // The box is only the fallback: DrawnBounds fills `area` when it succeeds, and its
            // false result means there is no drawn extent to use.
            if (!DrawnBounds(*l->gameObject(), area)) area = box->worldShape().bounds();
          } else if (sr && sr->sprite)
            area = sr->bounds();
          else
            continue;
          for (const SceneObject* who : people)
            if (StandsInFrontOf(*who, area, l->gameObject()->position().y))
              r.Problem(*who, "stands in front of the door of " + l->gameObject()->Path() +
                                  ": move the character beside it");
        }
        for (const CellDoorHandler* c : eng::ComponentsUnder<CellDoorHandler>(roots)) {
          const eng::Collider2D* door = c->CloseState.get();
          // Only the shut picture's collider counts as the door here; an unset one is reported by
          // CellDoorRules.
          if (!door) continue;
          for (const SceneObject* who : people)
            if (StandsInFrontOf(*who, door->worldShape().bounds(), c->gameObject()->position().y))
              r.Problem(*who, "stands in front of the door of " + c->gameObject()->Path() +
                                  ": move the character beside it");
        }
      });
}

// The rules are added as a side effect of initialising this constant, so nothing else calls these
// functions: a new rule function takes effect only once it is called here.
const bool kRegistered = [] {
  InFrontOfDoorRules();
  LockerRules();
  CompanionRules();
  CurtainRules();
  CellDoorRules();
  return true;
}();

}  // namespace
}  // namespace game
