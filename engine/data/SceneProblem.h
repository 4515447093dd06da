#pragma once
#include <string>
#include <vector>

namespace eng {

/// One problem found in a scene, prefab or clip file: where it is and what is wrong.
struct SceneProblem {
  std::string file;        // path as given (relative to assets/ or as passed in)
  std::string pointer;     // JSON pointer into the file, "" for the whole document
  std::string objectPath;  // "/Kitchen/Table", empty when not inside an object
  std::string message;

  /// "file:pointer (objectPath): message", the one line every report prints.
  std::string ToString() const;
  bool operator==(const SceneProblem&) const = default;
};

using SceneProblems = std::vector<SceneProblem>;

}  // namespace eng
