#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

/// Draws a polyline through `positions` as one quad per segment. The width and the colour run
/// linearly along the line's length from the start values to the end values.
class LineRenderer : public Renderer {
  ENG_COMPONENT(LineRenderer)
 public:
  /// The points; world positions when `useWorldSpace`, else local to the object (full pose applied).
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  // sortingLayerName and sortingOrder come from Renderer.

  void Fields(FieldVisitor& v) override;
  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Resizes the point list (new points at the origin); negative counts give no points.
  void SetPositionCount(int count);
  /// Sets point `index`; an index outside the list is ignored with a warning.
  void SetPosition(int index, const Vec3& position);
  /// Point `index`, or the origin when outside the list.
  Vec3 GetPosition(int index) const;
  /// The same colour at both ends.
  void SetColor(const Color& c) { startColor = endColor = c; }
  /// The same width at both ends.
  void SetWidth(float w) { startWidth = endWidth = w; }
  /// A point in world space, projected onto the screen plane.
  Vec2 WorldPoint(int index) const;
  /// Box around the points, grown by half the widest width; a zero box at the position without points.
  Bounds bounds() const override;
  /// One mesh item of two triangles per segment of non-zero length; nothing with fewer than two points.
  void Emit(DrawList& list, const SortKey& key) const override;
};

}  // namespace eng
