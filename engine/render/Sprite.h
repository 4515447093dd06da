#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextureIds.h"

namespace eng {

/// A sprite from the asset manifest: everything the headless engine needs without pixels.
struct Sprite {
  static constexpr const char* kAssetKind = "sprite";
  std::string name;        // manifest key, e.g. "art/kitchen/cup"
  std::string texture;     // PNG path relative to the built asset folder
  Vec2 size{1, 1};         // world units
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left
  /// Slice borders in world units (left, bottom, right, top); all 0 when not sliced.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  int pixelWidth = 0, pixelHeight = 0;

  /// The texture's id (TextureIds), taken on first use and kept: a draw finds the texture without
  /// hashing its path. Set `texture` before the first draw; it is not read again afterwards.
  uint32_t textureId() const {
    if (textureId_.id == 0 && !texture.empty()) textureId_.id = TextureIds::Of(texture);
    return textureId_.id;
  }

 private:
  /// A copy starts without the id, so a copy given another texture path never draws the old one.
  struct CachedId {
    uint32_t id = 0;
    CachedId() = default;
    CachedId(const CachedId&) {}
    CachedId& operator=(const CachedId&) {
      id = 0;
      return *this;
    }
  };
  mutable CachedId textureId_;
};

}  // namespace eng
