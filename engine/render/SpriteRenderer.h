#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace eng {

enum class SpriteDrawMode { simple, sliced };
template <>
struct EnumNames<SpriteDrawMode> {
  static constexpr const char* names[] = {"simple", "sliced"};
};

/// Draws a sprite at its object's world pose. Sorting: layer (by name), then order, then hierarchy.
class SpriteRenderer : public Component {
  ENG_COMPONENT(SpriteRenderer)
 public:
  AssetRef<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::simple;
  /// Size in world units when sliced (ignored in simple mode, where the sprite's size applies).
  Vec2 size{1, 1};
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  void Fields(FieldVisitor& v) override;
  /// World-space axis-aligned bounds (rotation and scale included); empty at the position without a sprite.
  Bounds bounds() const;
};

}  // namespace eng
