#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"

namespace eng {

/// Writes objects back in the scene-file format (every field of every component, references as
/// absolute paths), so a dump can be read again by the SceneLoader.
class SceneWriter {
 public:
  /// One object and its subtree.
  static nlohmann::json DumpObject(const SceneObject& object);
  /// A scene document {"objects": [...]} of the given roots.
  static nlohmann::json DumpScene(const std::vector<const SceneObject*>& roots);
};

}  // namespace eng
