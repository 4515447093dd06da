#pragma once
#include <span>
#include <string>
#include <string_view>

namespace eng {

/// The sorting layers, back to front: "Default" (0), "Character_Layer" (1), "Drag_Layer" (2).
/// The UI canvas draws over all of them.
class SortingLayers {
 public:
  /// The layer names in back-to-front order.
  static std::span<const char* const> Names();
  /// Index of `name`; an unknown name logs one warning (once per name per engine) and gives 0,
  /// so it sorts as "Default".
  static int IndexOf(std::string_view name);
  /// True when `name` is one of the layers (no warning).
  static bool Exists(std::string_view name);
};

}  // namespace eng
