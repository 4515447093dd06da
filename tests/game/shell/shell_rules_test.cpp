// The checker's obligations for scene buttons and the back key, and the shipped prefab meeting them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "game/shell/BuildList.h"
#include "game/shell/Loading.h"
#include "tests/harness/Harness.h"
#include "tests/scenes/RulesTestSupport.h"

namespace game::test {
namespace {

class ShellRulesTest : public eng::test::EngineTest {};

/// Problems about the shell components found in a scene with one object holding `components`.
std::string Problems(const std::string& components) {
  std::string text = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "B", "components": [)" +
                     components + "]}]}]}";
  eng::SceneProblems out = eng::test::RuleProblems(text, "shell.json");
  std::string all;
  for (const auto& p : out)
    if (p.message.find("LoadNextScene") != std::string::npos ||
        p.message.find("BackButtonScript") != std::string::npos ||
        p.message.find("goToSceneName") != std::string::npos)
      all += p.message + "\n";
  return all;
}

// Ends in a comma because a LoadNextScene component is always appended to it; used alone it would
// make the JSON invalid.
constexpr const char* kButton =
    R"({"type": "UIRect", "size": [170, 170]}, {"type": "UIImage"}, {"type": "UIButton"}, )";

TEST_F(ShellRulesTest, GoodButtonsAndBackKeysPass) {
  EXPECT_EQ(Problems(std::string(kButton) + R"({"type": "LoadNextScene", "SceneToLoad": 2})"), "");
  EXPECT_EQ(Problems(R"({"type": "BackButtonScript", "goToSceneName": "2.Exterior"})"), "");
}

/// The build index of the loading screen, which no scene button may go to, and the first index past
/// the list, both from the game's build list.
std::string LoadingIndex() {
  const auto& list = BuildList();
  // A build list entry may be a path. stem() drops the folders and the extension, so
  // "scenes/x/Loading.json" compares as "Loading".
  for (size_t i = 0; i < list.size(); ++i)
    if (std::filesystem::path(list[i]).stem() == Loading::kSceneName) return std::to_string(i);
  // ADD_FAILURE marks the test as failed but does not leave the function, so a value must still be
  // returned.
  ADD_FAILURE() << "the build list has no loading screen";
  return "-1";
}
// Indices start at 0, so the size is the first one out of range: in a list of seven the last valid
// index is 6 and this gives "7".
std::string PastTheList() { return std::to_string(BuildList().size()); }

TEST_F(ShellRulesTest, EachBrokenObligationIsNamed) {
  struct Case {
    std::string components;
    std::string expected;
  };
  // Each case breaks one obligation, and `expected` is a piece of the message that must name it.
  // The first leaves out kButton, so LoadNextScene has no UIButton beside it. -1 and PastTheList()
  // lie just outside the two ends of the range, while LoadingIndex() is inside it and must be
  // refused all the same. "2.Exterio" is one letter short of the name accepted in the test above.
  for (const Case& c : {
           Case{R"({"type": "LoadNextScene", "SceneToLoad": 2})", "UIButton"},
           Case{std::string(kButton) + R"({"type": "LoadNextScene", "SceneToLoad": )" + PastTheList() + "}",
                "SceneToLoad " + PastTheList() + " is not"},
           Case{std::string(kButton) + R"({"type": "LoadNextScene", "SceneToLoad": -1})",
                "SceneToLoad -1 is not"},
           Case{std::string(kButton) + R"({"type": "LoadNextScene", "SceneToLoad": )" + LoadingIndex() + "}",
                "SceneToLoad " + LoadingIndex() + " is not"},
           Case{R"({"type": "BackButtonScript"})", "goToSceneName"},
           Case{R"({"type": "BackButtonScript", "goToSceneName": "2.Exterio"})",
                "\"2.Exterio\" is not a scene"},
       }) {
    std::string p = Problems(c.components);
    EXPECT_NE(p.find(c.expected), std::string::npos) << c.components << "\n" << p;
  }
}

TEST_F(ShellRulesTest, TheShippedSceneButtonPrefabIsClean) {
  eng::SceneProblems p = eng::CheckScene("prefabs/ui/scene_button.json");
  EXPECT_TRUE(p.empty()) << (p.empty() ? "" : p.front().ToString());
}

TEST_F(ShellRulesTest, ASceneWithTheSettingsNeedsItsBackgroundMusic) {
  auto problems = [](const std::string& extra) {
    std::string text =
        R"({"objects": [{"prefab": "prefabs/ui/settings.json", "name": "Settings"})" + extra + "]}";
    return eng::test::ProblemsWith(eng::test::RuleProblems(text, "settings.json"), "\"BgSound\"");
  };
  EXPECT_EQ(problems(""), 1);
  EXPECT_EQ(problems(R"(, {"name": "BgSound", "active": false, "components": [{"type": "AudioSource"}]})"),
            1);
  EXPECT_EQ(problems(R"(, {"name": "BgSound", "components": [{"type": "AudioSource"}]})"), 0);
  // The prefab itself is checked without it (the scenes placing it supply the music).
  EXPECT_TRUE(eng::CheckScene("prefabs/ui/settings.json").empty());
}

}  // namespace
}  // namespace game::test
