/*
 * Keeps layer names in two tables: a live one that lookups read, and a project one that outlasts
 * resets. A reset rebuilds the live table from the built-in names and lays the project names over
 * it, so a name given through Define alone is lost. Masks are built by looking names up in the
 * live table.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace eng {
namespace {

struct BuiltIn {
  int index;
  const char* name;
};
constexpr BuiltIn kBuiltIn[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};

std::array<std::string, Layers::kCount> BuiltInTable() {
  std::array<std::string, Layers::kCount> table;
  for (const auto& b : kBuiltIn) table[b.index] = b.name;
  return table;
}

// Layers the program names for every engine (its project layers), applied again on each reset.
std::array<std::string, Layers::kCount>& ProjectTable() {
  // Built on first call, so a static initialiser in another file can define layers before this
  // file's own statics exist.
  static std::array<std::string, Layers::kCount> table;
  return table;
}

std::array<std::string, Layers::kCount>& Table() {
  static std::array<std::string, Layers::kCount> table = BuiltInTable();
  return table;
}

std::set<std::string, std::less<>>& WarnedNames() {
  static std::set<std::string, std::less<>> warned;
  return warned;
}

bool IsBuiltIn(int index) {
  for (const auto& b : kBuiltIn)
    if (b.index == index) return true;
  return false;
}

const OnReset kResetLayers([] { Layers::ResetToDefaults(); });

}  // namespace

void Layers::ResetToDefaults() {
  Table() = BuiltInTable();
  for (int i = 0; i < kCount; ++i)
    if (!ProjectTable()[i].empty()) Table()[i] = ProjectTable()[i];
  WarnedNames().clear();
}

void Layers::Define(int index, std::string_view name) {
  if (index < 0 || index >= kCount) {
    Log::Error("physics layer " + std::to_string(index) + " does not exist (layers are 0 to 31)");
    return;
  }
  if (IsBuiltIn(index)) {
    Log::Error("physics layer " + std::to_string(index) + " is built in ('" + Table()[index] +
               "') and cannot be renamed");
    return;
  }
  Table()[index] = std::string(name);
}

void Layers::DefineForProject(int index, std::string_view name) {
  Define(index, name);
  // Define returns nothing, so its checks are repeated here: a refused name must not enter the
  // table that every reset applies.
  if (index >= 0 && index < kCount && !IsBuiltIn(index)) ProjectTable()[index] = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first free one,
  // 3 when only the built-ins are set.
  if (name.empty()) return -1;
  // Names may repeat across layers; the lowest index wins.
  for (int i = 0; i < kCount; ++i)
    if (Table()[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int index) {
  if (index < 0 || index >= kCount) return {};
  return Table()[index];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask{0};
  for (std::string_view n : names) {
    int i = NameToLayer(n);
    if (i >= 0) {
      // "Default" and "Water" give 1 | 16 = 17.
      mask.bits |= 1 << i;
    } else if (WarnedNames().insert(std::string(n)).second) {
      Log::Warning("unknown physics layer '" + std::string(n) + "' left out of the mask");
    }
  }
  return mask;
}

}  // namespace eng
