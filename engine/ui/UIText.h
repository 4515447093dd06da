#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {

enum class TextAlignment {
  upperLeft,
  upperCenter,
  upperRight,
  middleLeft,
  middleCenter,
  middleRight,
  lowerLeft,
  lowerCenter,
  lowerRight
};
template <>
struct EnumNames<TextAlignment> {
  static constexpr const char* names[] = {"upperLeft",  "upperCenter",  "upperRight",
                                          "middleLeft", "middleCenter", "middleRight",
                                          "lowerLeft",  "lowerCenter",  "lowerRight"};
};

/// A label in its element's rectangle. The engine lays it out; the backend rasterises it
/// (see UISystem::texts()). Labels take no touches unless raycastTarget is set.
class UIText : public Component {
  ENG_COMPONENT(UIText)
 public:
  std::string text;
  /// Height of a line in canvas reference units.
  int fontSize = 32;
  Color color{0.1f, 0.1f, 0.1f, 1};
  TextAlignment alignment = TextAlignment::middleCenter;
  bool raycastTarget = false;

  void Fields(FieldVisitor& v) override;
};

}  // namespace eng
