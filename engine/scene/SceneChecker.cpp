#include "engine/scene/SceneChecker.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"

namespace eng {

SceneProblems CheckScene(const std::string& path) {
  std::error_code ec;
  std::filesystem::path file = path;
  if (!std::filesystem::is_regular_file(file, ec) && AssetDatabase::IsSafePath(path))
    file = AssetDatabase::SourcePath(path);
  SceneBuild build = SceneLoader::BuildFile(file, path);
  SceneProblems problems = build.problems;
  // The game plays on without a broken sound or clip; a shipped scene must not need to.
  problems.insert(problems.end(), build.degraded.begin(), build.degraded.end());
  // A broken file is refused whole; the rules would only repeat what is missing because of it.
  if (build.ok()) SceneRules::Check(build, problems);
  return problems;
}

}  // namespace eng
