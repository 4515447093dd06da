#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {

/// Which screen side the canvas keeps at its reference length.
enum class CanvasMatch { width, height };
template <>
struct EnumNames<CanvasMatch> {
  static constexpr const char* names[] = {"width", "height"};
};

/// The root of a screen-space UI: covers the whole screen and draws over every world item.
/// Layout values below it are in reference units; one unit is scaleFactor() screen pixels.
/// Matching the height (the default) keeps the vertical layout the same on every landscape
/// screen, and wider screens simply show more room at the sides.
class Canvas : public Component {
  ENG_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1920, 1080};
  CanvasMatch match = CanvasMatch::height;
  /// Canvases draw (and take touches) in this order, higher on top; ties keep hierarchy order.
  int sortingOrder = 0;

  Canvas();
  Canvas(const Canvas& o);
  ~Canvas() override;
  /// Every canvas that exists, templates and inactive ones included (creation order), so the UI
  /// finds its roots each frame without walking the whole scene.
  static const std::vector<Canvas*>& Instances();

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  /// Screen pixels per reference unit; 1 when the reference length is not positive.
  float scaleFactor() const;
};

}  // namespace eng
