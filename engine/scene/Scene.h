#pragma once
#include <string>

namespace eng {

/// The loaded scene: its name ("2.Exterior"), build index (-1 when not in the build list) and file.
struct Scene {
  std::string name;
  int buildIndex = -1;
  std::string path;
  bool IsValid() const { return !name.empty(); }
  bool operator==(const Scene&) const = default;
};

}  // namespace eng
