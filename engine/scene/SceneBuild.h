#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/SceneProblem.h"

namespace eng {

/// What a scene or prefab file built: detached root trees (not yet in the scene), the problems
/// found, and for every built object the place in the file that made it (for later reports).
struct SceneBuild {
  std::string file;
  std::vector<std::unique_ptr<SceneObject>> roots;
  SceneProblems problems;
  /// Sounds and animation clips that did not load: the scene plays without them (silence, the
  /// first frame) and says so once each; the scene checker counts them as problems.
  SceneProblems degraded;
  /// Object -> JSON pointer of the node that made it (objects copied from a prefab: the instance).
  std::unordered_map<const SceneObject*, std::string> pointers;
  /// True when the document is a prefab (one object) rather than a scene ({"objects": [...]}).
  bool isPrefab = false;
  bool ok() const { return problems.empty(); }
};

}  // namespace eng
