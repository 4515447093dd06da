#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Component;

/// Back-to-front order of world items: sorting layer index, then sorting order, then the owner's
/// depth-first position in the scene tree. Smaller keys draw first (further back).
struct SortKey {
  int layer = 0;
  int order = 0;
  uint32_t hierarchy = 0;
  auto operator<=>(const SortKey&) const = default;
};

/// One vertex of a mesh item.
struct DrawVertex {
  Vec2 position{0, 0};
  /// Texture coordinate: (0, 0) is the image's top-left, (1, 1) its bottom-right.
  Vec2 uv{0, 0};
  Color color = Color::White();
};

enum class DrawPrimitive {
  /// Four corners in `corners` / `uv`, drawn as two triangles (0,1,2) and (0,2,3).
  quad,
  /// `vertices` taken three at a time.
  triangles,
  /// `vertices` as a strip: every vertex after the second closes a triangle with the two before it.
  triangleStrip,
};

/// One thing the backend draws. World items are in world units; screen-space items are in screen
/// pixels with the origin at the bottom-left, and draw over every world item.
struct DrawItem {
  DrawPrimitive primitive = DrawPrimitive::quad;
  /// Quad corners in order bottom-left, bottom-right, top-right, top-left of the unflipped image
  /// (after rotation they may lie anywhere).
  std::array<Vec2, 4> corners{};
  /// Texture coordinate of each corner; a flip swaps them, so the corners keep their order.
  std::array<Vec2, 4> uv{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
  /// Mesh vertices (triangles / triangleStrip only).
  std::vector<DrawVertex> vertices;
  /// Tint: the colour of a quad; multiplies every vertex colour of a mesh.
  Color color = Color::White();
  /// PNG path relative to the built asset folder; empty draws a flat colour.
  std::string texture;
  /// TextureIds id of `texture` when the producer knows it (0: the backend looks the path up).
  uint32_t textureId = 0;
  SortKey key;
  bool screenSpace = false;
  /// The component that produced the item (nullptr for contributors that name none). Valid only
  /// until the next frame step: read it, never keep it.
  const Component* source = nullptr;
};

}  // namespace eng
