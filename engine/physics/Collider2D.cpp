#include "engine/physics/Collider2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"

namespace eng {
namespace {
uint64_t NextSerial() {
  static uint64_t next = 0;
  return ++next;
}
// Half-size of the empty bounds of a shapeless collider: inverted by a hair so it holds no point.
constexpr float kEmptyInset = 1e-6f;
}  // namespace

ENG_REGISTER_COMPONENT(Collider2D);

Collider2D::Collider2D() : serial_(NextSerial()) {}

// A copy is a new collider: it comes later in creation order and is not yet in any world.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), offset(o.offset), isTrigger(o.isTrigger), serial_(NextSerial()) {}

Collider2D::~Collider2D() {
  if (world_) world_->RemoveCollider(this);
}

void Collider2D::Fields(FieldVisitor& v) {
  ShapeEdits::Note();  // a visitor may write any field
  v.Field("offset", offset.raw());
  v.Field("isTrigger", isTrigger);
}

void Collider2D::OnEnable() {
  if (gameObject() && gameObject()->inWorld() && Physics2D::Current())
    Physics2D::Current()->AddCollider(this);
}

void Collider2D::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

bool Collider2D::RefreshShape() const {
  const SceneObject* o = gameObject();
  if (!o) return false;
  Vec2 params = ShapeParams();
  if (o == shapeOwner_ && shapeVersion_ != 0 && o->poseVersion() == shapeVersion_ && offset == shapeOffset_ &&
      params == shapeParams_)
    return false;
  const Shape2D shape = ComputeWorldShape(*o);  // reads the world matrix, which settles the pose version
  const bool same = shapeVersion_ != 0 && o == shapeOwner_ && shape.kind == shape_.kind &&
                    shape.valid == shape_.valid && shape.center == shape_.center &&
                    shape.radius == shape_.radius && shape.axisX == shape_.axisX &&
                    shape.axisY == shape_.axisY;
  shape_ = shape;
  shapeOwner_ = o;
  shapeVersion_ = o->poseVersion();
  shapeOffset_ = offset;
  shapeParams_ = params;
  // A pose that changed and came out the same (a parent set to where it was, a turn about the
  // shape's own axis) leaves the collider where it was: its pairs stand and are not tested again.
  if (same) return false;
  gridStale_ = true;
  return true;
}

const Shape2D& Collider2D::worldShape() const {
  RefreshShape();
  return shape_;
}

// Shape-bearing: enabled on an active object and not being destroyed. Deliberately not "in the
// physics world", so a collider whose OnEnable has not run yet (later in the same activation)
// already has its bounds.
bool Collider2D::HasShape() const { return isActiveAndEnabled() && !pendingDestroy(); }

Bounds Collider2D::bounds() const {
  if (!HasShape()) {
    Vec2 p = gameObject() ? Vec2(gameObject()->position()) : Vec2(0, 0);
    return {p + Vec2(kEmptyInset), p - Vec2(kEmptyInset)};
  }
  return worldShape().bounds();
}

bool Collider2D::OverlapPoint(Vec2 point) const { return HasShape() && worldShape().Contains(point); }

}  // namespace eng
