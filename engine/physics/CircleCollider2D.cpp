/*
 * Supplies the circle's own part of a collider, its saved radius and its world shape, which the
 * base class caches.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v.Field("radius", radius.raw());
}

Shape2D CircleCollider2D::ComputeWorldShape(const SceneObject& object) const {
  Vec2 center(object.localToWorld() * glm::vec4(offset, 0, 1));
  Vec3 s = object.lossyScale();
  // Radius 0.5 under scale (-3, 2) gives 1.5; abs keeps mirrored objects positive.
  return Shape2D::Circle(center, radius * std::max(std::abs(s.x), std::abs(s.y)));
}

}  // namespace eng
