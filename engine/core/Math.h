#pragma once
#define GLM_FORCE_XYZW_ONLY
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  // Constructors, so that Color(r, g, b, a) builds with compilers without C++20's parenthesised
  // aggregate initialisation (the web build's clang 14) as well.
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}
  bool operator==(const Color&) const = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  /// Parses "#rrggbb" or "#rrggbbaa"; false on anything else.
  static bool FromHex(const char* hex, Color& out);
};

inline Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

/// Rotation from Euler degrees, applied about z, then x, then y (the order 2D scenes expect:
/// a plain z angle is a turn in the screen plane).
Quat EulerToQuat(const Vec3& degrees);
/// Euler degrees in [0, 360) of a rotation, inverse of EulerToQuat.
Vec3 QuatToEuler(const Quat& q);

/// An axis-aligned box in world units.
struct Bounds {
  Vec2 min{0, 0}, max{0, 0};
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  Vec2 extents() const { return (max - min) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
  }
  void Encapsulate(Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace eng
