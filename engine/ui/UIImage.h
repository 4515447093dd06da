#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace eng {

/// A picture (or a flat colour without a sprite) filling its element's rectangle.
class UIImage : public Component {
  ENG_COMPONENT(UIImage)
 public:
  AssetRef<Sprite> sprite;
  Color color = Color::White();
  /// Part shown from the left edge, 0..1 (a progress bar); 0 draws nothing.
  float fillAmount = 1;
  /// Takes touches: blocks the scene below and lets a button on it or above it be pressed.
  bool raycastTarget = true;

  void Fields(FieldVisitor& v) override;
  /// Colour multiplied in by a button that shows its state on this image (white when none).
  Color tint = Color::White();
};

}  // namespace eng
