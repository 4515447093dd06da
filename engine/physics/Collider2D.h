#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Shape2D.h"
#include "engine/physics/ShapeField.h"

namespace eng {

class Physics2D;

/// Base of the 2D colliders (box, circle): a shape on its object, seen by the queries of
/// Physics2D while the collider is enabled and its object active in the hierarchy. A trigger
/// collider reports overlaps through OnTriggerEnter2D / Stay2D / Exit2D (see Physics2D).
/// The world shape is cached and rebuilt when the object's pose or the collider's fields change.
class Collider2D : public Component {
  ENG_ABSTRACT_COMPONENT(Collider2D)
 public:
  /// Centre of the shape in the object's local space.
  ShapeVec2 offset{Vec2(0, 0)};
  /// Queries see triggers too; trigger pairs get enter / stay / exit.
  bool isTrigger = false;

  Collider2D();
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  /// Registers "offset" and "isTrigger"; derived classes call it from their Fields.
  void Fields(FieldVisitor& v) override;
  /// World axis-aligned box of the shape. A collider that is disabled or on an inactive object
  /// has no shape: its bounds are an empty box at its object's position that contains no point.
  Bounds bounds() const;
  /// True when the world point lies in the shape (false while disabled or inactive).
  bool OverlapPoint(Vec2 point) const;
  /// The shape in world space (computed even while disabled; valid until the next pose change).
  const Shape2D& worldShape() const;
  /// Position in the order colliders were made; query results come in this order.
  uint64_t creationOrder() const { return serial_; }
  /// True while the physics world sees it (enabled, object active, in the running scene).
  bool inWorld() const { return world_ != nullptr; }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  /// The shape for the object's current pose.
  virtual Shape2D ComputeWorldShape(const SceneObject& object) const = 0;
  /// The derived class's own shape fields (size, or radius and 0), to notice edits.
  virtual Vec2 ShapeParams() const = 0;

 private:
  friend class Physics2D;
  /// Rebuilds the cached shape when the pose or a field changed; true when it did.
  bool RefreshShape() const;
  /// True when the offset or the shape fields differ from those the cached shape was built from
  /// (or there is none yet); reads nothing of the object.
  bool FieldsChanged() const {
    return shapeVersion_ == 0 || offset != shapeOffset_ || ShapeParams() != shapeParams_;
  }
  bool HasShape() const;

  uint64_t serial_;
  Physics2D* world_ = nullptr;
  int proxy_ = -1;
  mutable Shape2D shape_;
  mutable uint64_t shapeVersion_ = 0;  // owner's poseVersion the shape was built at (0: never)
  mutable const SceneObject* shapeOwner_ = nullptr;
  mutable Vec2 shapeOffset_{0, 0}, shapeParams_{0, 0};
  mutable bool gridStale_ = false;  // shape rebuilt since the world last filed it in its grid
};

}  // namespace eng
