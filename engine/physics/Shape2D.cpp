#include "engine/physics/Shape2D.h"

#include <cmath>
#include <limits>

namespace eng {
namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Below this |cross(axisX, axisY)| a box is treated as having no area.
constexpr float kNoArea = 1e-12f;

float DistanceToSegmentSq(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  Vec2 d = p - (a + ab * t);
  return glm::dot(d, d);
}

// Half-width of a box projected onto axis n (not necessarily unit length).
float ProjectedRadius(const Shape2D& box, Vec2 n) {
  return std::abs(glm::dot(box.axisX, n)) + std::abs(glm::dot(box.axisY, n));
}

bool SeparatedOn(const Shape2D& a, const Shape2D& b, Vec2 n) {
  if (n.x == 0 && n.y == 0) return false;
  float dist = std::abs(glm::dot(b.center - a.center, n));
  return dist > ProjectedRadius(a, n) + ProjectedRadius(b, n);
}

bool BoxesOverlap(const Shape2D& a, const Shape2D& b) {
  // Separating axes: the edge normals of both boxes. A box without area adds its own directions,
  // so segments that lie side by side along one line are still told apart.
  const Shape2D* boxes[2] = {&a, &b};
  for (const Shape2D* s : boxes) {
    if (SeparatedOn(a, b, Perp(s->axisX)) || SeparatedOn(a, b, Perp(s->axisY))) return false;
    if (std::abs(Cross(s->axisX, s->axisY)) <= kNoArea)
      if (SeparatedOn(a, b, s->axisX) || SeparatedOn(a, b, s->axisY)) return false;
  }
  bool aPoint = a.axisX == Vec2(0) && a.axisY == Vec2(0), bPoint = b.axisX == Vec2(0) && b.axisY == Vec2(0);
  if (aPoint && bPoint) return a.center == b.center;
  return true;
}

bool CircleBoxOverlap(const Shape2D& circle, const Shape2D& box) {
  if (box.Contains(circle.center)) return true;
  // Relative to the box's centre, for the same reason as in Raycast.
  auto c = Shape2D::Box({0, 0}, box.axisX, box.axisY).Corners();
  Vec2 p = circle.center - box.center;
  float r2 = circle.radius * circle.radius;
  for (int i = 0; i < 4; ++i)
    if (DistanceToSegmentSq(p, c[i], c[(i + 1) % 4]) <= r2) return true;
  return false;
}

}  // namespace

Shape2D Shape2D::Circle(Vec2 center, float radius) {
  Shape2D s;
  s.kind = Kind::Circle;
  s.center = center;
  s.radius = std::max(radius, 0.0f);
  s.valid = Finite(center) && std::isfinite(radius);
  return s;
}

Shape2D Shape2D::Box(Vec2 center, Vec2 axisX, Vec2 axisY) {
  Shape2D s;
  s.kind = Kind::Box;
  s.center = center;
  s.axisX = axisX;
  s.axisY = axisY;
  s.valid = Finite(center) && Finite(axisX) && Finite(axisY);
  return s;
}

std::array<Vec2, 4> Shape2D::Corners() const {
  return {center - axisX - axisY, center + axisX - axisY, center + axisX + axisY, center - axisX + axisY};
}

Bounds Shape2D::bounds() const {
  if (!valid) return {center, center};
  Vec2 ext = kind == Kind::Circle ? Vec2(radius, radius) : glm::abs(axisX) + glm::abs(axisY);
  return {center - ext, center + ext};
}

bool Shape2D::Contains(Vec2 p) const {
  if (!valid || !Finite(p)) return false;
  if (kind == Kind::Circle) {
    Vec2 d = p - center;
    return glm::dot(d, d) <= radius * radius;
  }
  float det = Cross(axisX, axisY);
  if (std::abs(det) <= kNoArea) {
    // No area (seen edge-on): a segment, holding the points on it.
    auto c = Box({0, 0}, axisX, axisY).Corners();
    for (int i = 0; i < 4; ++i)
      if (DistanceToSegmentSq(p - center, c[i], c[(i + 1) % 4]) <= 1e-12f) return true;
    return false;
  }
  // Solve p - center = a * axisX + b * axisY; inside when |a| and |b| are at most 1.
  Vec2 d = p - center;
  float a = Cross(d, axisY) / det, b = Cross(axisX, d) / det;
  constexpr float kEdge = 1 + 1e-6f;
  return std::abs(a) <= kEdge && std::abs(b) <= kEdge;
}

bool Shape2D::Overlaps(const Shape2D& o) const {
  if (!valid || !o.valid) return false;
  if (kind == Kind::Circle && o.kind == Kind::Circle) {
    Vec2 d = o.center - center;
    float r = radius + o.radius;
    return glm::dot(d, d) <= r * r;
  }
  if (kind == Kind::Circle) return CircleBoxOverlap(*this, o);
  if (o.kind == Kind::Circle) return CircleBoxOverlap(o, *this);
  return BoxesOverlap(*this, o);
}

bool Shape2D::Raycast(Vec2 origin, Vec2 dir, float maxDistance, float& distance, Vec2& normal) const {
  if (!valid || !Finite(origin) || !Finite(dir) || !(maxDistance >= 0)) return false;
  if (Contains(origin)) {
    distance = 0;
    normal = -dir;
    return true;
  }
  if (kind == Kind::Circle) {
    Vec2 m = origin - center;
    float b = glm::dot(m, dir), c = glm::dot(m, m) - radius * radius;
    if (b > 0) return false;  // outside and pointing away
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = std::max(-b - std::sqrt(disc), 0.0f);
    if (t > maxDistance) return false;
    distance = t;
    Vec2 toHit = origin + dir * t - center;
    float len = glm::length(toHit);
    normal = len > 0 ? toHit / len : -dir;
    return true;
  }
  // Box: the nearest crossing of one of its four edges. Worked out relative to the centre, so a
  // box far from the origin keeps its size (its corners would round together in world floats).
  auto c = Shape2D::Box({0, 0}, axisX, axisY).Corners();
  Vec2 from = origin - center;
  float best = std::numeric_limits<float>::infinity();
  Vec2 bestNormal{0, 0};
  for (int i = 0; i < 4; ++i) {
    Vec2 p0 = c[i], e = c[(i + 1) % 4] - p0;
    float denom = Cross(dir, e);
    if (std::abs(denom) <= 1e-12f) continue;  // parallel to this edge
    Vec2 w = p0 - from;
    float t = Cross(w, e) / denom, s = Cross(w, dir) / denom;
    if (t < 0 || s < 0 || s > 1 || t >= best) continue;
    best = t;
    Vec2 n = glm::normalize(Perp(e));
    bestNormal = glm::dot(n, dir) > 0 ? -n : n;
  }
  // No edge crossed leaves `best` infinite: a miss even for a ray without limit.
  if (!std::isfinite(best) || best > maxDistance) return false;
  distance = best;
  normal = bestNormal;
  return true;
}

}  // namespace eng
