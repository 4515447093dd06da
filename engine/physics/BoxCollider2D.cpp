#include "engine/physics/BoxCollider2D.h"

#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v.Field("size", size.raw());
}

Shape2D BoxCollider2D::ComputeWorldShape(const SceneObject& object) const {
  const Mat4& m = object.localToWorld();
  // Projected onto the screen plane (z dropped), like the sprite it usually outlines.
  Vec2 center(m * glm::vec4(offset, 0, 1));
  Vec2 ax(m * glm::vec4(size.x * 0.5f, 0, 0, 0));
  Vec2 ay(m * glm::vec4(0, size.y * 0.5f, 0, 0));
  return Shape2D::Box(center, ax, ay);
}

}  // namespace eng
