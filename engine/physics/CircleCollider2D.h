#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

/// A circle collider: `radius` in local units around `offset`. It stays round: the radius is
/// scaled by the larger of |scale.x| and |scale.y| of the object's world scale.
class CircleCollider2D : public Collider2D {
  ENG_COMPONENT(CircleCollider2D)
 public:
  ShapeFloat radius{0.5f};

  /// Registers "offset", "isTrigger" and "radius".
  void Fields(FieldVisitor& v) override;

 protected:
  Shape2D ComputeWorldShape(const SceneObject& object) const override;
  Vec2 ShapeParams() const override { return {radius, 0}; }
};

}  // namespace eng
