#pragma once
#include <string>

#include "engine/core/Math.h"

namespace eng {

/// A sprite from the asset manifest: everything the headless engine needs without pixels.
struct Sprite {
  static constexpr const char* kAssetKind = "sprite";
  std::string name;     // manifest key, e.g. "art/kitchen/cup"
  std::string texture;  // PNG path relative to the built asset folder
  Vec2 size{1, 1};      // world units
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left
  /// Slice borders in world units (left, bottom, right, top); all 0 when not sliced.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  int pixelWidth = 0, pixelHeight = 0;
};

}  // namespace eng
