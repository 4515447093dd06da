/*
 * Turns a list of points into one triangle mesh in the draw list. WorldPoint() gives both bounds()
 * and Emit() their flattened world points, so the box and the mesh follow the same path. Emit()
 * first measures the line, then builds a quad for each segment from those lengths.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Fields(FieldVisitor& v) {
  v.Field("positions", positions);
  v.Field("useWorldSpace", useWorldSpace);
  v.Field("startWidth", startWidth);
  v.Field("endWidth", endWidth);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
  Renderer::Fields(v);
}

void LineRenderer::SetPositionCount(int count) {
  positions.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer::SetPosition: index " + std::to_string(index) + " outside " +
                 std::to_string(positionCount()) + " points on " + gameObject()->Path());
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {0, 0, 0};
  return positions[static_cast<size_t>(index)];
}

Vec2 LineRenderer::WorldPoint(int index) const {
  Vec3 p = GetPosition(index);
  if (!useWorldSpace) p = gameObject()->TransformPoint(p);
  return {p.x, p.y};
}

Bounds LineRenderer::bounds() const {
  if (positions.empty()) {
    Vec3 p = gameObject()->position();
    return {{p.x, p.y}, {p.x, p.y}};
  }
  Vec2 first = WorldPoint(0);
  Bounds b{first, first};
  for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
  // Emit() offsets by the signed width, so a negative one swaps sides but reaches equally far;
  // hence the absolute values.
  float half = std::max(std::abs(startWidth), std::abs(endWidth)) * 0.5f;
  b.min -= Vec2{half, half};
  b.max += Vec2{half, half};
  return b;
}

void LineRenderer::Emit(DrawList& list, const SortKey& key) const {
  const int n = positionCount();
  if (n < 2) return;
  // Arc length up to each point, so width and colour follow distance along the line.
  thread_local std::vector<Vec2> pts;
  thread_local std::vector<float> along;
  pts.resize(static_cast<size_t>(n));
  along.resize(static_cast<size_t>(n));
  float total = 0;
  for (int i = 0; i < n; ++i) {
    pts[i] = WorldPoint(i);
    if (i > 0) total += glm::length(pts[i] - pts[i - 1]);
    along[i] = total;
  }
  // Nothing else is added before the function returns, so the reference stays valid and the final
  // Truncate removes this very item.
  DrawItem& it = list.Add();
  it.primitive = DrawPrimitive::triangles;
  it.key = key;
  it.source = this;
  auto at = [&](int i, float& width, Color& c) {
    // With points (0,0), (3,0), (3,1), the middle one has t = 3/4; widths 0.1 to 0.5 give 0.4
    // there. Coinciding points all get t = 0.
    float t = total > 0 ? along[i] / total : 0.0f;
    width = startWidth + (endWidth - startWidth) * t;
    c = Lerp(startColor, endColor, t);
  };
  for (int i = 0; i + 1 < n; ++i) {
    Vec2 a = pts[i], b = pts[i + 1];
    Vec2 d = b - a;
    float len = glm::length(d);
    // Such a segment has no usable direction, and dividing by its length could give a non-finite
    // normal.
    if (len <= 1e-6f) continue;
    Vec2 normal{-d.y / len, d.x / len};
    float wa, wb;
    Color ca, cb;
    at(i, wa, ca);
    at(i + 1, wb, cb);
    // The normal points left of travel: v0 and v1 lie on the right edge, v2 and v3 on the left.
    // Texture u restarts at 0 on each segment.
    DrawVertex v0{a - normal * (wa * 0.5f), {0, 1}, ca}, v1{b - normal * (wb * 0.5f), {1, 1}, cb};
    DrawVertex v2{b + normal * (wb * 0.5f), {1, 0}, cb}, v3{a + normal * (wa * 0.5f), {0, 0}, ca};
    it.vertices.insert(it.vertices.end(), {v0, v1, v2, v0, v2, v3});
  }
  // Every segment had zero length: drop the empty item.
  if (it.vertices.empty()) list.Truncate(list.size() - 1);
}

}  // namespace eng
