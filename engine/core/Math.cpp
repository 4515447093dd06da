/*
 * Parses hex colours and turns Euler degrees into quaternions and back. Both rotation functions
 * assume the product y * x * z, so changing the order in one breaks the round trip.
 */
#include "engine/core/Math.h"

#include <cstdlib>
#include <cstring>

namespace eng {

bool Color::FromHex(const char* hex, Color& out) {
  if (!hex || hex[0] != '#') return false;
  size_t n = std::strlen(hex + 1);
  if (n != 6 && n != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    char buf[3] = {hex[1 + 2 * i], hex[2 + 2 * i], 0};
    char* end = nullptr;
    long x = std::strtol(buf, &end, 16);
    // For "1g" strtol stops after one character, so the parse fails and out stays untouched.
    if (end != buf + 2) return false;
    v[i] = static_cast<unsigned>(x);
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

Quat EulerToQuat(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // Rounding noise such as -0.0001 becomes 359.9999 above and reads as 0 here.
  if (a >= 359.9995f) a = 0;
  return a;
}
}  // namespace

Vec3 QuatToEuler(const Quat& qin) {
  // The rotation matrix of Ry * Rx * Rz; read the angles back off its entries.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
  // glm is column-major: m[col][row].
  float sx = -m[2][1];
  // Rounding can push the entry just past 1, where asin gives NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90, y and z turn about the same axis, so z is set to 0 and y takes the whole
    // turn: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

}  // namespace eng
