#pragma once
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/data/SceneProblem.h"

namespace eng {

/// A loaded prefab file: a detached template tree kept in the asset cache. Place copies with
/// World::Instantiate(*prefab.root) (references inside the template point into each copy).
/// The template never runs a life cycle and must not be changed once cached.
struct Prefab {
  static constexpr const char* kAssetKind = "prefab";
  std::string path;                   // asset path, e.g. "prefabs/cup.json"
  std::unique_ptr<SceneObject> root;  // the template
  SceneProblems degraded;             // sounds and clips it plays without (see SceneBuild)
};

}  // namespace eng
