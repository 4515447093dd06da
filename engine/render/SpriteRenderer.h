#pragma once
#include <array>
#include <string>

#include "engine/core/Fields.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

enum class SpriteDrawMode { simple, sliced };
template <>
struct EnumNames<SpriteDrawMode> {
  static constexpr const char* names[] = {"simple", "sliced"};
};

/// Draws a sprite at its object's world pose. Sorting: layer (by name), then order, then hierarchy.
/// The sprite's pivot sits at the object's origin; a flip mirrors the picture about the pivot.
/// The full 3D rotation is projected orthographically (z dropped), so a turn about y narrows it.
class SpriteRenderer : public Renderer {
  ENG_COMPONENT(SpriteRenderer)
 public:
  AssetRef<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::simple;
  /// Size in world units when sliced (ignored in simple mode, where the sprite's size applies).
  Vec2 size{1, 1};
  // sortingLayerName and sortingOrder come from Renderer.

  void Fields(FieldVisitor& v) override;
  /// World-space axis-aligned bounds of the projected corners (rotation and scale included);
  /// a zero box at the position without a sprite.
  Bounds bounds() const override;
  /// Size of the drawn rectangle in local units: the sprite's size, or `size` when sliced.
  Vec2 drawnSize() const;
  /// The four world corners (bottom-left, bottom-right, top-right, top-left of the drawn
  /// rectangle, after flips), projected onto the screen plane. All at the position without a sprite.
  std::array<Vec2, 4> WorldCorners() const;
  /// One quad (simple) or up to nine (sliced; empty cells are skipped); nothing without a sprite.
  void Emit(DrawList& list, const SortKey& key) const override;

 private:
  /// Local rectangle of the drawn sprite around the pivot, before flips.
  void LocalRect(Vec2& min, Vec2& max) const;
};

}  // namespace eng
