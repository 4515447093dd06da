#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// Where a UI element sits inside its parent's rectangle. Anchors are fractions of the parent
/// (0,0 bottom-left, 1,1 top-right). The element spans the anchored region plus `size`, so with
/// equal anchors `size` is simply its size; its pivot lands at the pivot point of that region
/// moved by `anchoredPosition`. Sizes and positions are canvas reference units. Of the object's
/// own pose only the local scale (x, y) plays a part: it scales the rectangle about its pivot.
/// An object under a canvas without a UIRect takes its parent's rectangle.
class UIRect : public Component {
  ENG_COMPONENT(UIRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 size{100, 100};

  void Fields(FieldVisitor& v) override;
  /// This rectangle in screen pixels, placed in `parent` (screen pixels) at `scale` pixels per unit.
  Bounds Place(const Bounds& parent, float scale) const;
  /// This element's rectangle in screen pixels, laid out through its parents up to the canvas
  /// (the whole screen when it has no canvas above it).
  Bounds screenRect() const;
  /// The screen rectangle of any object: its UIRect's, else its parent's, up to the canvas.
  static Bounds ScreenRectOf(const SceneObject* object);
};

}  // namespace eng
