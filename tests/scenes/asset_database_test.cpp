// The assets the headless engine reads: the generated sprite manifest, WAV clips, animation clip
// files, and the asset paths it accepts.
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AnimationClipReader.h"
#include "engine/assets/SpriteManifest.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/JsonText.h"
#include "engine/render/Sprite.h"
#include "tests/scenes/SceneTestSupport.h"

namespace eng::test {
namespace {

// The expected size is counted from the .svg files under the source folder's art directory, so the
// manifest must hold one entry per drawing and a stale one shows up as a mismatch.
TEST_F(SceneTest, ManifestHasEverySvgWithSizePivotAndBorders) {
  const SpriteManifest& m = AssetDatabase::Manifest();
  EXPECT_TRUE(AssetDatabase::ManifestProblems().empty());
  size_t svgs = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(AssetDatabase::SourceDir() / "art"))
    svgs += e.path().extension() == ".svg";
  EXPECT_EQ(m.size(), svgs);
  auto table = AssetDatabase::LoadSprite("art/kitchen/table");
  ASSERT_NE(table, nullptr);
  EXPECT_GT(table->size.x, 0.5f);
  EXPECT_NEAR(table->pivot.y, 0.0117f, 1e-4f);  // from the side file
  auto panel = AssetDatabase::LoadSprite("art/ui/panel");
  ASSERT_NE(panel, nullptr);
  // 24 px arrive as 0.24, so 100 SVG pixels make one unit.
  EXPECT_NEAR(panel->borderLeft, 0.24f, 1e-4f);  // 24 SVG px
  std::string error;
  // A name with two letters swapped gives null, and the optional second argument receives the
  // reason with the nearest known path.
  EXPECT_EQ(AssetDatabase::LoadSprite("art/kitchen/tabel", &error), nullptr);
  EXPECT_NE(error.find("did you mean 'art/kitchen/table'"), std::string::npos) << error;
}

// Sharing is tested by comparing the two returned handles, not what the clips contain.
TEST_F(SceneTest, ClipsAndAnimationsLoadOnceAndAreShared) {
  auto a = AssetDatabase::LoadClip("sounds/pickup.wav");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AssetDatabase::LoadClip("sounds/pickup.wav"), a);
  auto wiggle = AssetDatabase::LoadAnim("anims/cup_wiggle.json");
  ASSERT_NE(wiggle, nullptr);
  EXPECT_EQ(wiggle->name, "wiggle");
  EXPECT_FLOAT_EQ(wiggle->length, 0.5f);
  // This must stop the test on failure, because the next check reads events[0].
  ASSERT_EQ(wiggle->events.size(), 1u);
  EXPECT_EQ(wiggle->events[0].operation, "OnWiggled");
  // The writer's document reads back to the same clip.
  SceneProblems problems;
  auto again = AnimationClipReader::Read(AnimationClipReader::Write(*wiggle), "again", problems);
  ASSERT_NE(again, nullptr);
  // Comparing the two written documents covers just what Write emits, so a new clip field has to
  // be written out before this check can notice its loss.
  EXPECT_EQ(AnimationClipReader::Write(*again), AnimationClipReader::Write(*wiggle));
}

// One faulty clip document with the exact JSON pointer expected and a part of the message. An
// empty pointer means the document as a whole, as when "length" is absent and there is no value to
// point at.
struct ClipCase {
  const char* text;
  const char* pointer;
  const char* message;
};

// Every text holds a single mistake, since the loop demands exactly one problem. In the time order
// case the keys lie at 0.5 and then 0.2, so the second key, index 1, is the one blamed.
TEST_F(SceneTest, BrokenClipsNameTheBadValue) {
  const ClipCase cases[] = {
      {R"({"loop": true})", "", "needs a \"length\""},
      {R"({"length": 0})", "/length", "more than 0"},
      {R"({"length": 1, "tracks": [{"property": "localPositon.x", "keys": []}]})", "/tracks/0/property",
       "did you mean 'localPosition.x'"},
      {R"({"length": 1, "tracks": [{"property": "color.a", "keys": [[0.5, 1], [0.2, 0]]}]})",
       "/tracks/0/keys/1", "time order"},
      {R"({"length": 1, "tracks": [{"property": "sprite", "keys": [[0, "art/kitchen/nope"]]}]})",
       "/tracks/0/keys/0", "missing sprite"},
      {R"({"length": 1, "events": [{"time": 2, "operation": "X"}]})", "/events/0/time", "outside the clip"},
      {R"({"length": 1, "events": [{"time": 0.5}]})", "/events/0/operation", "names the \"operation\""},
      {R"({"length": 1, "lenght": 2})", "/lenght", "did you mean 'length'"},
  };
  for (const auto& c : cases) {
    SceneProblems problems;
    nlohmann::json doc;
    // The text has to parse, so that the single problem counted below comes from the clip reader
    // and not from the JSON syntax.
    ASSERT_TRUE(JsonText::Parse(c.text, "clip.json", doc, problems)) << c.text;
    EXPECT_EQ(AnimationClipReader::Read(doc, "clip.json", problems), nullptr) << c.text;
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_EQ(problems[0].pointer, c.pointer) << c.text;
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
  }
}

// SourcePath must return an empty path for exactly those inputs that IsSafePath turns down. Dots
// that climb out, such as "a/../../b", are refused wherever they stand in the path, while a sprite
// path needs no file extension.
TEST_F(SceneTest, OnlyPlainRelativeAssetPathsAreAccepted) {
  const std::pair<const char*, bool> cases[] = {
      {"sounds/pickup.wav", true},
      {"art/kitchen/cup", true},
      {"", false},
      {"/etc/passwd", false},
      {"../secret", false},
      {"a/../../b", false},
      {"a//b", false},
      {"a\\b", false},
      {"c:/x", false},
      {"./a", false},
      {"a/\n/b", false},
  };
  for (const auto& [path, safe] : cases) {
    EXPECT_EQ(AssetDatabase::IsSafePath(path), safe) << path;
    EXPECT_EQ(AssetDatabase::SourcePath(path).empty(), !safe) << path;
  }
}

TEST_F(SceneTest, CommentsAreAllowedAndSyntaxErrorsGiveLineAndColumn) {
  SceneProblems problems;
  nlohmann::json doc;
  EXPECT_TRUE(JsonText::Parse("// a\n{\"a\": /* b */ 1}\n", "c.json", doc, problems));
  EXPECT_EQ(doc["a"], 1);
  EXPECT_FALSE(JsonText::Parse("{\n  \"a\": 1,\n  \"b\" 2\n}", "c.json", doc, problems));
  // Both parses share this list, so a count of one also shows that the commented document added
  // nothing to it.
  ASSERT_EQ(problems.size(), 1u);
  // The colon is absent after "b" on the third line. The column number is left open.
  EXPECT_NE(problems[0].message.find("line 3, column"), std::string::npos) << problems[0].message;
}

}  // namespace
}  // namespace eng::test
