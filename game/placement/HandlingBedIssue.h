#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

/// Gives way to whoever lies on a bed: while the bed's point holds something, the bed's own box
/// collider is off, so touches and queries reach the occupant instead of the bed. It looks late
/// in each frame, after the timed drops and tweens that lay someone down, so the collider goes in
/// the same frame the occupant arrives.
class HandlingBedIssue : public eng::Behaviour {
  ENG_COMPONENT(HandlingBedIssue)
 public:
  /// The point on which an occupant lies.
  eng::Ref<eng::SceneObject> myChild;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

  bool occupied() const { return hasChild; }

 private:
  bool hasChild = false;  // the point was last seen occupied
};

}  // namespace game
