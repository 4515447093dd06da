#pragma once
#include <string>

#include "engine/data/SceneProblem.h"

namespace eng {

/// Loads a scene or prefab file without putting it in the scene and reports everything wrong:
/// syntax, unknown component types and fields (with the nearest known name), wrong value types,
/// dangling references, missing assets and every rule of SceneRules. `path` is a file path, or an
/// asset path under the source folder ("scenes/2.Exterior.json"). Empty when the scene is fine.
SceneProblems CheckScene(const std::string& path);

}  // namespace eng
