#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/physics/LayerMask.h"

namespace eng {

/// The 32 physics layers by name. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
/// 4 "Water", 5 "UI"; the game names the others (for example "InteractableObject" at 8).
/// Every new Engine returns the table to the built-in names and the program's project layers
/// (DefineForProject); layers named with Define last until the next engine.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kIgnoreRaycast = 2;

  /// Names layer `index`; an empty name frees it. Built-in layers and indices outside 0..31
  /// are refused with an error in the log.
  static void Define(int index, std::string_view name);
  /// Names layer `index` for every engine of the program, now and after each reset (a game's
  /// fixed layers, defined once from a static initialiser so scene files can name them).
  static void DefineForProject(int index, std::string_view name);
  /// Index of the layer called `name`, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// Name of layer `index` ("" when unnamed or out of range).
  static std::string LayerToName(int index);
  /// Mask of the named layers. Unknown names add nothing (warned once per name per engine).
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  /// What queries search when not told otherwise: every layer except "Ignore Raycast".
  static LayerMask DefaultQueryMask() { return LayerMask{~(1 << kIgnoreRaycast)}; }
  /// Back to the built-in names (run by every new Engine).
  static void ResetToDefaults();
};

}  // namespace eng
