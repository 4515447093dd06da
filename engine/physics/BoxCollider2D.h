#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

/// A box collider: `size` in local units centred on `offset`. It follows the object's full world
/// transform (rotation and scale), so it is an oriented box; a turn out of the screen plane
/// narrows it as it narrows the sprite.
class BoxCollider2D : public Collider2D {
  ENG_COMPONENT(BoxCollider2D)
 public:
  ShapeVec2 size{Vec2(1, 1)};

  /// Registers "offset", "isTrigger" and "size".
  void Fields(FieldVisitor& v) override;

 protected:
  Shape2D ComputeWorldShape(const SceneObject& object) const override;
  Vec2 ShapeParams() const override { return size; }
};

}  // namespace eng
