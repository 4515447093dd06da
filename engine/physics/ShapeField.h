#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

/// Counts assignments to collider shape fields (size, offset, radius). The physics world rescans
/// its colliders only when this or the scene's pose epoch moved, so queries on a still scene do
/// not pay for every collider.
struct ShapeEdits {
  static uint64_t count() { return counter(); }
  static void Note() { ++counter(); }

 private:
  static uint64_t& counter() {
    static uint64_t n = 1;
    return n;
  }
};

/// A Vec2 collider field whose assignments are noticed at once. Writing one component alone
/// (`size.x = 2`) is noticed by the next frame's first query or the next fixed step.
class ShapeVec2 : public Vec2 {
 public:
  ShapeVec2() : Vec2(0, 0) {}
  ShapeVec2(const Vec2& v) : Vec2(v) {}  // NOLINT: converts like the Vec2 it stands for
  ShapeVec2(const ShapeVec2&) = default;
  ShapeVec2& operator=(const ShapeVec2& v) { return *this = static_cast<const Vec2&>(v); }
  ShapeVec2& operator=(const Vec2& v) {
    Vec2::operator=(v);
    ShapeEdits::Note();
    return *this;
  }
  /// The plain value, for field visitors (which note the edit themselves).
  Vec2& raw() { return *this; }
};

/// A float collider field whose assignments are noticed at once.
class ShapeFloat {
 public:
  ShapeFloat(float v = 0) : v_(v) {}  // NOLINT: converts like the float it stands for
  ShapeFloat(const ShapeFloat&) = default;
  ShapeFloat& operator=(const ShapeFloat& o) { return *this = o.v_; }
  ShapeFloat& operator=(float v) {
    v_ = v;
    ShapeEdits::Note();
    return *this;
  }
  ShapeFloat& operator+=(float d) { return *this = v_ + d; }
  ShapeFloat& operator-=(float d) { return *this = v_ - d; }
  ShapeFloat& operator*=(float f) { return *this = v_ * f; }
  ShapeFloat& operator/=(float f) { return *this = v_ / f; }
  operator float() const { return v_; }  // NOLINT
  float& raw() { return v_; }

 private:
  float v_;
};

}  // namespace eng
