#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// Orthographic camera: `orthographicSize` is half the view height in world units; the view is
/// centred on the object's position. Screen pixels have their origin at the bottom-left.
class Camera : public Component {
  ENG_COMPONENT(Camera)
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.56f, 0.83f, 1.0f, 1};
  void Fields(FieldVisitor& v) override;

  /// The main camera: the first enabled camera on an object tagged "MainCamera", else the first.
  static Camera* main();
  float aspect() const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  /// Visible world rectangle.
  Bounds ViewBounds() const;
};

}  // namespace eng
