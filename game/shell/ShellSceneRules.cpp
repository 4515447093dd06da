// What a scene must supply for its scene buttons and back key: a button to press, and targets
// the game's build list really has (a wrong number or name would only show up as a dead button).
#include <filesystem>
#include <string>

#include "engine/scene/SceneRules.h"
#include "game/shell/BackButtonScript.h"
#include "game/shell/BuildList.h"
#include "game/shell/LoadNextScene.h"
#include "game/shell/Loading.h"

namespace game {
namespace {

std::string SceneName(const std::string& entry) { return std::filesystem::path(entry).stem().string(); }

const bool g_rules = [] {
  eng::SceneRules::Require("LoadNextScene", {"UIButton"});
  eng::SceneRules::Add("a LoadNextScene goes to a play scene of the build list by index",
                       [](const eng::SceneObject& o, eng::RuleReport& report) {
                         for (const LoadNextScene* b : o.GetComponents<LoadNextScene>()) {
                           const auto& list = BuildList();
                           int i = b->SceneToLoad;
                           bool inList = i >= 0 && i < static_cast<int>(list.size());
                           if (!inList || SceneName(list[static_cast<size_t>(i)]) == Loading::kSceneName)
                             report.Problem(o, "LoadNextScene.SceneToLoad " + std::to_string(i) +
                                                   " is not a play scene's build index (0 to " +
                                                   std::to_string(static_cast<int>(list.size()) - 2) + ")");
                         }
                       });
  eng::SceneRules::RequireField("BackButtonScript", "goToSceneName");
  eng::SceneRules::Add("a BackButtonScript names a scene of the build list",
                       [](const eng::SceneObject& o, eng::RuleReport& report) {
                         for (const BackButtonScript* b : o.GetComponents<BackButtonScript>()) {
                           if (b->goToSceneName.empty()) continue;  // the field rule names it
                           bool found = false;
                           for (const std::string& e : BuildList()) found = found || SceneName(e) == b->goToSceneName;
                           if (!found)
                             report.Problem(o, "BackButtonScript.goToSceneName \"" + b->goToSceneName +
                                                   "\" is not a scene of the build list");
                         }
                       });
  return true;
}();

}  // namespace
}  // namespace game
