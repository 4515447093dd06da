// The checker's obligations for the character bar, and the shipped bar prefab meeting them.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "tests/harness/Harness.h"
#include "tests/scenes/RulesTestSupport.h"

namespace game::test {
namespace {

// Small scenes are generated as JSON text and run through the scene rules, and the messages that
// concern the bar are compared with the expected wording. Scene builds the text and Problems
// checks and filters it, so a case differs only in its counts and button size. The shipped prefab
// skips both helpers and is checked directly, with no filter.
class BarRulesTest : public eng::test::EngineTest {};

/// A scene with a bar of `points` standing points, `characters` characters and a button `side` wide.
std::string Scene(int points, int characters, int side, bool withBar = true) {
  std::string pts, refs, chars;
  for (int i = 0; i < points; ++i) {
    pts += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"("})";
    // Each reference must match a child name written above: two points give "./P0" and "./P1",
    // with a comma before the second only.
    refs += std::string(i ? "," : "") + R"({"ref": "./P)" + std::to_string(i) + R"("})";
  }
  // Every character begins with a comma because the canvas always precedes it, so zero characters
  // still leave valid JSON.
  for (int i = 0; i < characters; ++i)
    chars += R"(,{"name": "C)" + std::to_string(i) +
             R"(", "tag": "Character", "components": [{"type": "SpriteRenderer"},
      {"type": "BoxCollider2D"}, {"type": "CharacterManager"}]})";
  std::string bar =
      R"({"name": "Bar", "components": [{"type": "SpriteRenderer"}, {"type": "CharacterBarController",
      "arrayOfStandingPoints": [)" +
      refs + R"(], "characterPanelTransform": {"ref": "/Canvas/Button"}}],
      "children": [)" +
      pts + "]},";
  return R"({"objects": [)" + (withBar ? bar : std::string()) + R"(
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Button", "components": [
      {"type": "UIRect", "size": [)" +
         std::to_string(side) + "," + std::to_string(side) + R"(]}, {"type": "UIImage"},
      {"type": "UIButton"}]}]})" +
         chars + "]}";
}

// An empty result means that no message matched these words, not that the scene has no problems at
// all.
std::string Problems(const std::string& text) {
  eng::SceneProblems out = eng::test::RuleProblems(text, "bar.json");
  std::string all;
  for (const auto& p : out)
    if (p.message.find("bar") != std::string::npos || p.message.find("standing") != std::string::npos ||
        p.message.find("finger") != std::string::npos || p.message.find("CharacterBar") != std::string::npos)
      all += p.message + "\n";
  return all;
}

// Three points for three characters is the boundary: an equal count is enough.
TEST_F(BarRulesTest, EnoughPointsAndABigButtonPass) { EXPECT_EQ(Problems(Scene(3, 3, 150)), ""); }

TEST_F(BarRulesTest, EachMissingObligationIsNamed) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Each row breaks one obligation; in the last the bar is left out, so its point count has no
  // effect.
  for (const Case& c : {Case{Scene(2, 3, 150), "the character bar has 2 standing points for 3 characters"},
                        Case{Scene(3, 1, 80), "too small for a child's finger (80 x 80"},
                        Case{Scene(0, 1, 150, false), "characters but no CharacterBarController"}}) {
    std::string p = Problems(c.text);
    EXPECT_NE(p.find(c.expected), std::string::npos) << p;
  }
}

TEST_F(BarRulesTest, TheShippedBarPrefabIsClean) {
  eng::SceneProblems p = eng::CheckScene("prefabs/ui/character_bar.json");
  EXPECT_TRUE(p.empty()) << (p.empty() ? "" : p.front().ToString());
}

}  // namespace
}  // namespace game::test
