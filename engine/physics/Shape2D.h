#pragma once
#include <array>

#include "engine/core/Math.h"

namespace eng {

/// A collider's shape in world space: a circle, or a box given by its centre and two half-axis
/// vectors (an oriented box; after a turn out of the screen plane or a skewing parent it is a
/// parallelogram, and a box seen edge-on is a segment: it holds only the points on it).
struct Shape2D {
  enum class Kind { Circle, Box };
  Kind kind = Kind::Circle;
  Vec2 center{0, 0};
  float radius = 0;               // circle
  Vec2 axisX{0, 0}, axisY{0, 0};  // box: half of each side, as world vectors
  bool valid = false;             // false for non-finite input: such a shape touches nothing

  /// A circle; a negative radius counts as 0.
  static Shape2D Circle(Vec2 center, float radius);
  /// A box centred on `center` with half-axes `axisX`, `axisY`.
  static Shape2D Box(Vec2 center, Vec2 axisX, Vec2 axisY);

  /// World axis-aligned box around the shape.
  Bounds bounds() const;
  /// True when `p` lies inside or on the edge.
  bool Contains(Vec2 p) const;
  /// True when the two shapes overlap or touch.
  bool Overlaps(const Shape2D& other) const;
  /// Casts a ray (`dir` of unit length) up to `maxDistance`. On a hit sets the distance and the
  /// surface normal; a ray that starts inside hits at distance 0 with the normal against `dir`.
  bool Raycast(Vec2 origin, Vec2 dir, float maxDistance, float& distance, Vec2& normal) const;
  /// The box's corners, counter-clockwise for an unmirrored box (undefined for circles).
  std::array<Vec2, 4> Corners() const;
};

}  // namespace eng
