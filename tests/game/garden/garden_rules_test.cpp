// The checker's obligations for the garden and the doors, each broken once in the shipped exterior.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "game/shell/BuildList.h"
#include "tests/harness/Harness.h"
#include "tests/scenes/RulesTestSupport.h"

namespace game::test {
namespace {

// Each test starts from the shipped exterior scene, held as text in memory. A case damages a copy
// of that text and runs the scene rules on the copy, so the file on disk never changes and no case
// sees another's damage.
class GardenRulesTest : public eng::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallGame(E());
    std::ifstream in(eng::AssetDatabase::SourcePath("scenes/2.Exterior.json"));
    std::stringstream ss;
    ss << in.rdbuf();
    shipped = ss.str();
    // A scene file that cannot be opened leaves the text empty. Stopping here gives one clear
    // failure instead of a failed search in every case.
    ASSERT_FALSE(shipped.empty());
  }

  /// The shipped text with the first `from` after `anchor` replaced by `to`.
  std::string Broken(const std::string& anchor, const std::string& from, const std::string& to) const {
    std::string s = shipped;
    size_t a = s.find(anchor);
    EXPECT_NE(a, std::string::npos) << anchor;
    // The search starts at the anchor because the same property text can occur on several objects.
    // Only the first match after the anchor is replaced, so the anchor must stand before the text
    // to change.
    size_t f = s.find(from, a);
    EXPECT_NE(f, std::string::npos) << from;
    // The expectations above do not end the function, and replace() throws when its position is
    // npos. The text goes back unbroken instead, so the case then fails on its missing message as
    // well.
    if (a == std::string::npos || f == std::string::npos) return s;
    return s.replace(f, from.size(), to);
  }

  /// Every rule problem of `text`, one per line.
  static std::string Problems(const std::string& text) {
    return eng::test::Lines(eng::test::RuleProblems(text, "scenes/2.Exterior.json"));
  }

  std::string shipped;
};

TEST_F(GardenRulesTest, TheShippedExteriorAndGarageAreClean) {
  // Comparing with an empty string, not just testing for emptiness, makes a failure print the
  // problems found.
  EXPECT_EQ(Problems(shipped), "");
  eng::SceneProblems p = eng::CheckScene("scenes/6.Garage.json");
  EXPECT_TRUE(p.empty()) << (p.empty() ? "" : p.front().ToString());
}

TEST_F(GardenRulesTest, EachBrokenObligationIsNamed) {
  struct Case {
    const char* anchor;
    const char* from;
    const char* to;
    const char* expected;
  };
  const Case cases[] = {
      {"\"name\": \"Patch1\"", "\"tag\": \"MudArea\"", "\"tag\": \"Untagged\"", "must be tagged \"MudArea\""},
      {"\"name\": \"SeedArea\"", "\"enabled\": false", "\"enabled\": true",
       "SeedArea must be disabled at the start"},
      {"\"name\": \"SeedsPurple\"", "\"numberOfBag\": 2", "\"numberOfBag\": 7",
       "numberOfBag 7 is not a FlowerImage"},
      {"art/exterior/can_water", "\"sliced\"", "\"simple\"", "must be drawn sliced"},
      {"\"name\": \"Spout\"", "\"isTrigger\": true", "\"isTrigger\": false",
       "the spout's collider must be a trigger"},
      {"\"type\": \"Interactable\"", "\"ref\": \"/Patch1/AfterDigArea\"", "\"ref\": \"/Patch1/SeedArea\"",
       "the shovel does not list /Patch1/AfterDigArea"},
      {"\"name\": \"WaterCan\"", "\"ref\": \"/Tap/Spot\"", "\"ref\": \"/Patch1/DigArea\"",
       "does not list the spot under the tap"},
      {"\"type\": \"DoorScripts\"", "\"3.KitchenLiving\"", "\"3.Kitchen\"",
       "\"3.Kitchen\" is not a scene of the build list"},
      {"\"type\": \"GarageDoor\"", "\"ref\": \"/Main Camera/DoorCanvas/ToGarage\"",
       "\"ref\": \"/Garage/Inside\"", "UIButton"},
  };
  for (const Case& c : cases) {
    std::string p = Problems(Broken(c.anchor, c.from, c.to));
    // The expected text is only a part of the report, so a case still passes when its damage
    // breaks other rules too.
    EXPECT_NE(p.find(c.expected), std::string::npos) << c.anchor << " " << c.from << " -> " << c.to << "\n"
                                                     << p;
  }
}

}  // namespace
}  // namespace game::test
