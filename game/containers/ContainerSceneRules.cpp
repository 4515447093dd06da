// What scenes must supply for the things that open and close and hold objects inside (lockers,
// the oven, curtains, cell doors), checked on every scene file.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneRules.h"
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
  // The remainder drops whole turns, and the next line takes the shorter way round: 350 and 10
  // differ by 340, which folds to 20; -90 and 270 differ by 360, which gives 0.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

/// The inner areas of a container: each entry a collider of a placing area; an area without
/// points holds only draggable objects (each direct child is pinned and freed as one object).
void CheckInnerAreas(const SceneObject& o, const std::vector<eng::Ref<eng::Collider2D>>& areas, const std::string& field,
                     RuleReport& r) {
  // A faulty entry is reported and skipped, not fatal, so one pass lists the faults of every
  // entry. The index in the label, such as arrayOfAreaUnderConsidration[1], tells the scene's
  // editor which one to mend.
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
    // Children are tested only where they are themselves the contents. In an area with points the
    // direct children are the points, which need no Interactable; areas with isAutoGet are left
    // out as well.
    if (!area->arrayOfPoints.empty() || area->isAutoGet) continue;
    for (const auto& child : c->gameObject()->children())
      if (!child->GetComponent<Interactable>())
        r.Problem(*child, "lies in the pointless area " + at + " of " + o.Path() +
                              " but is not an Interactable: the container could not lock it");
  }
}

// isAngleBased decides which of the last two rules applies: each returns early for the other kind
// of locker. The sounds and the inner areas are checked for both kinds.
void LockerRules() {
  SceneRules::RequireField("LockerObject", "openingSound");
  SceneRules::RequireField("LockerObject", "closingSound");
  SceneRules::Add("a LockerObject's inner areas are placing areas (an area without points holds only Interactables)",
                  [](const SceneObject& o, RuleReport& r) {
                    if (const auto* locker = o.GetComponent<LockerObject>())
                      CheckInnerAreas(o, locker->arrayOfAreaUnderConsidration, "arrayOfAreaUnderConsidration", r);
                  });
  SceneRules::Add("a turning LockerObject has a BoxCollider2D (its touch area), opens by at least 20 degrees and "
                  "does not carry its own inner areas (they would turn with it)",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* locker = o.GetComponent<LockerObject>();
                    if (!locker || !locker->isAngleBased) return;
                    if (!SceneRules::Has(o, "BoxCollider2D"))
                      r.Problem(o, "a turning LockerObject needs a BoxCollider2D on its own object: it is the touch area");
                    // The angle saved in the scene counts as closed, and rotationAngleY is
                    // compared with it as an angle of its own, not as an amount to add. Closed at
                    // 350 with rotationAngleY 5 is a turn of only 15 and is reported; exactly 20
                    // passes.
                    float closed = o.localEulerAngles().y;
                    if (AngleApart(locker->rotationAngleY, closed) < kMinOpenTurn)
                      r.Problem(o, "rotationAngleY " + std::to_string(static_cast<int>(locker->rotationAngleY)) +
                                       " is within 20 degrees of the closed angle: the door would seem not to open");
                    // Empty entries are passed over because CheckInnerAreas already reports them.
                    for (const auto& c : locker->arrayOfAreaUnderConsidration)
                      if (c && c->gameObject()->IsChildOf(&o))
                        r.Problem(*c->gameObject(), "an inner area of the turning locker " + o.Path() +
                                                        " is its own descendant: put it on the cupboard, not on the door");
                  });
  SceneRules::Add("a LockerObject that swaps pictures names its closed picture and at least one open picture "
                  "(with a Collider2D on each when isColliderBased)",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* locker = o.GetComponent<LockerObject>();
                    if (!locker || locker->isAngleBased) return;
                    // No return after a problem here, so a missing closed picture does not hide
                    // faults among the open ones.
                    if (!locker->CloseStateImage) r.Problem(o, "CloseStateImage names no object");
                    if (locker->OpenStateImage.empty()) r.Problem(o, "OpenStateImage is empty: the locker could not open");
                    for (size_t i = 0; i < locker->OpenStateImage.size(); ++i)
                      if (!locker->OpenStateImage[i]) r.Problem(o, "OpenStateImage[" + std::to_string(i) + "] names no object");
                    if (!locker->isColliderBased) return;
                    // Accepts null, since unnamed pictures were reported above. The collider
                    // matters because TouchBounds, in collider mode, gives a picture without one a
                    // box that contains no point.
                    auto needsCollider = [&](const SceneObject* picture) {
                      if (picture && !SceneRules::Has(*picture, "Collider2D"))
                        r.Problem(*picture, "a picture of the collider-based locker " + o.Path() + " has no Collider2D");
                    };
                    needsCollider(locker->CloseStateImage.get());
                    for (const auto& p : locker->OpenStateImage) needsCollider(p.get());
                  });
}

// Exists for its side effect: initialising this constant runs the lambda, which registers the
// rules. The order of such initialisers across source files is unspecified, so LockerRules must
// not depend on globals that another file sets up dynamically.
const bool kRegistered = [] {
  LockerRules();
  return true;
}();

}  // namespace
}  // namespace game
