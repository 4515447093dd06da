#include "game/placement/HandlingBedIssue.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace game {

ENG_REGISTER_COMPONENT(HandlingBedIssue);

void HandlingBedIssue::Fields(eng::FieldVisitor& v) { v.Field("myChild", myChild); }

void HandlingBedIssue::Start() { hasChild = false; }

void HandlingBedIssue::LateUpdate() {
  eng::SceneObject* point = myChild.get();
  if (!point) return;
  // Only the frame in which occupancy changes touches the collider, so other code may switch it
  // meanwhile without being overruled every frame.
  bool nowTaken = point->childCount() > 0;
  if (nowTaken == hasChild) return;
  hasChild = nowTaken;
  if (auto* box = GetComponent<eng::BoxCollider2D>()) box->SetEnabled(!nowTaken);
}

}  // namespace game
