/*
 * Finds a layer by scanning a short fixed table whose array position is the layer index, and keeps
 * a process-wide set of the unknown names already reported.
 */
#include "engine/render/SortingLayers.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace eng {
namespace {

constexpr const char* kNames[] = {"Default", "Character_Layer", "Drag_Layer"};

std::set<std::string, std::less<>>& Warned() {
  static std::set<std::string, std::less<>> warned;
  return warned;
}
// A fresh engine warns again, so each test sees its own warnings.
const OnReset kResetWarned([] { Warned().clear(); });

int Find(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
    if (name == kNames[i]) return i;
  return -1;
}

}  // namespace

std::span<const char* const> SortingLayers::Names() { return kNames; }

bool SortingLayers::Exists(std::string_view name) { return Find(name) >= 0; }

int SortingLayers::IndexOf(std::string_view name) {
  int i = Find(name);
  if (i >= 0) return i;
  // The insert succeeds only for a name not yet in the set, so repeated lookups of it stay quiet
  // until a reset.
  if (Warned().insert(std::string(name)).second)
    Log::Warning("unknown sorting layer '" + std::string(name) + "', drawing it as 'Default'");
  return 0;
}

}  // namespace eng
