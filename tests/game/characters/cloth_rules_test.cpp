// What the checker asks of clothing items and the placement aids in scene files.
#include <filesystem>

#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "tests/scenes/RulesTestSupport.h"
#include "tests/scenes/SceneTestSupport.h"

namespace game::test {
namespace {

using eng::SceneProblems;
using eng::test::ProblemsAbout;

class ClothRulesTest : public eng::test::SceneTest {};

SceneProblems Check(const std::string& text) { return eng::test::RuleProblems(text, "clothes.json"); }

// Builds one clothing object with two looks in each texture list. Both extraComponents and fields
// are pasted in after an existing entry, so a non-empty value has to begin with its own comma, as
// kBox does.
std::string Item(const std::string& name, const std::string& tag, const std::string& extraComponents,
                 const std::string& fields) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [
      {"type": "SpriteRenderer", "sprite": "art/characters/boy/dress_1_folded"})" +
         extraComponents + R"(,
      {"type": "ClothAttacherObjects", "targetObjectTag": "Character",
       "arrayOfFoldedTextures": ["art/characters/boy/dress_1_folded", "art/characters/boy/dress_2_folded"],
       "arrayofUnFoldedTexture": ["art/characters/boy/dress_1", "art/characters/boy/dress_2"])" +
         fields + "}]}";
}

constexpr const char* kBox = R"(, {"type": "BoxCollider2D", "size": [0.86, 0.64]})";

// Good sets the pattern and each other item departs from it in one way. Two looks allow the
// indices 0 and 1, so currentIndexHolding 2 is the first value out of range. Unlisted names the
// shelf as a folded area without having it in arrayOfAreasToCollideWith. Lamp carries the tag the
// items target but has no character component, so the problem is reported on Lamp and not on the
// clothes.
TEST_F(ClothRulesTest, ClothingItemRulesNameTheItemAndWhatItLacks) {
  SceneProblems p = Check(
      std::string(R"({"objects": [
    {"name": "Shelf", "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "PlacingObjectData"}]},
    {"name": "Lamp", "tag": "Character", "components": [{"type": "SpriteRenderer"}]},)") +
      Item("Good", "Dress", kBox,
           R"(, "arrayOfAreasToCollideWith": [{"ref": "/Shelf"}], "myFoldedArea": [{"ref": "/Shelf"}])") +
      "," + Item("NoBox", "Dress", "", "") + "," + Item("Hat", "Hat", kBox, "") + "," +
      Item("Beyond", "Dress", kBox, R"(, "currentIndexHolding": 2)") + "," +
      Item("Unlisted", "Dress", kBox, R"(, "myFoldedArea": [{"ref": "/Shelf"}])") + "," +
      Item("AsShoes", "Shoes", kBox, "") + "]}");
  EXPECT_EQ(ProblemsAbout(p, "/Good", ""), 0);
  EXPECT_EQ(ProblemsAbout(p, "/NoBox", "ClothAttacherObjects needs a BoxCollider2D"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Hat", "\"Dress\" or \"Shoes\""), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Beyond", "currentIndexHolding 2"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Unlisted", "myFoldedArea[0]"), 1);
  // Dress looks on a pair of shoes break the shared garment order, in both lists, at every entry.
  EXPECT_EQ(ProblemsAbout(p, "/AsShoes", "shared garment order"), 4);
  EXPECT_EQ(ProblemsAbout(p, "/Lamp", "not a character"), 1);
}

// Bed lacks both the collider and the child it refers to, which must give two separate problems.
// Shaker has its handler but no Interactable beside it.
TEST_F(ClothRulesTest, PlacementAidsNeedWhatTheySwitchOrFollow) {
  SceneProblems p = Check(R"({"objects": [
    {"name": "Bed", "components": [{"type": "HandlingBedIssue"}]},
    {"name": "Shaker", "components": [{"type": "InteractableEventHandler", "rotationAngle": 120}]}]})");
  EXPECT_EQ(ProblemsAbout(p, "/Bed", "BoxCollider2D"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Bed", "myChild"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Shaker", "Interactable"), 1);
}

// Checks the prefabs in the source folder itself, so a new file there is covered without a change
// to the loop.
TEST_F(ClothRulesTest, ShippedClothingPrefabsPassTheChecker) {
  int files = 0;
  for (const auto& f :
       std::filesystem::directory_iterator(eng::AssetDatabase::SourceDir() / "prefabs" / "clothes")) {
    ++files;
    SceneProblems p = eng::CheckScene(f.path().string());
    EXPECT_TRUE(p.empty()) << f.path() << ": " << (p.empty() ? "" : p.front().ToString());
  }
  // The count of 20 keeps the test from passing on an empty folder, where the loop would check
  // nothing. It also means that adding or removing a garment file requires a change here.
  EXPECT_EQ(files, 4 * (3 + 2));  // four characters, three dresses and two pairs of shoes each
}

}  // namespace
}  // namespace game::test
