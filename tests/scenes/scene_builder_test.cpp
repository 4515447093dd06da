// A scene made ready a few objects at a time builds what a build at once builds: the same
// objects, fields and references, the same problems; a prefab used for the first time has its
// template built over the same steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/data/JsonText.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneWriter.h"
#include "tests/scenes/SceneTestSupport.h"

namespace eng::test {
namespace {

/// What a build made, as text: every object with every field (references as paths), then the
/// problems and the sounds it plays without.
std::string Written(const SceneBuild& b) {
  std::vector<const SceneObject*> roots;
  for (const auto& r : b.roots) roots.push_back(r.get());
  std::string out = SceneWriter::DumpScene(roots).dump(1);
  for (const auto& p : b.problems) out += "\nproblem: " + p.ToString();
  for (const auto& p : b.degraded) out += "\nwithout: " + p.ToString();
  return out;
}

/// Steps until done (at most `most`); the number of steps taken.
int StepThrough(SceneBuilder& builder, size_t objects, int most = 100000) {
  int steps = 0;
  while (steps < most && !builder.Step(objects)) ++steps;
  return steps + 1;
}

nlohmann::json Parse(const std::string& text) {
  nlohmann::json doc;
  SceneProblems problems;
  EXPECT_TRUE(JsonText::Parse(text, "case.json", doc, problems));
  return doc;
}

TEST_F(SceneTest, BuiltInStepsOfAnySizeTheSceneIsTheOneBuiltAtOnce) {
  UseFixtures();
  const struct {
    const char* what;
    bool ok;
    std::string text;
  } cases[] = {
      {"templates inside templates, copies, overrides, references into copies", true,
       R"({"objects": [{"name": "Room", "children": [
            {"prefab": "prefabs/speaker_box.json"},
            {"prefab": "prefabs/speaker_box.json", "name": "Second", "overrides": {"Box/Lid": {"active": false}}},
            {"name": "Remote", "components": [{"type": "PlaySoundOnEvent", "operation": "Pong",
                                               "source": {"ref": "/Room/Second/Speaker"}}]}]},
          {"prefab": "prefabs/big.json"}]})"},
      {"a cycle of prefabs", false,
       R"({"objects": [{"name": "Room", "children": [{"prefab": "prefabs/loop_a.json"}]}]})"},
      {"a template whose own prefab is missing, used twice", false,
       R"({"objects": [{"prefab": "prefabs/broken_inner.json"}, {"prefab": "prefabs/broken_inner.json", "name": "Again"}]})"},
      {"an override of a child the template lacks", false,
       R"({"objects": [{"name": "Room", "children": [{"prefab": "prefabs/box.json", "overrides": {"Lidd": {"active": false}}}]}]})"},
      {"a dangling reference", false, R"({"objects": [{"name": "Room", "children": [
            {"name": "Speaker", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "Cup", "components": [{"type": "PlaySoundOnEvent", "operation": "Ping", "source": {"ref": "/Room/Speeker"}}]}]}]})"},
      {"a prefab file as the scene", true,
       R"({"name": "Lone", "children": [{"prefab": "prefabs/box.json"}]})"},
  };
  for (const auto& c : cases) {
    const nlohmann::json doc = Parse(c.text);
    AssetDatabase::ClearCache();
    const SceneBuild whole = SceneLoader::BuildJson(doc, "case.json");
    EXPECT_EQ(whole.ok(), c.ok) << c.what << ": " << Written(whole);
    const std::string atOnce = Written(whole);
    for (size_t objects : {1, 5, 16}) {
      AssetDatabase::ClearCache();  // every template is built by the steps
      SceneBuilder builder(doc, "case.json");
      StepThrough(builder, objects);
      EXPECT_EQ(Written(builder.Take()), atOnce) << c.what << ", " << objects << " objects a step";
    }
  }
}

TEST_F(SceneTest, TheShippedKitchenBuiltInStepsIsTheOneBuiltAtOnce) {
  nlohmann::json doc;
  SceneProblems problems;
  ASSERT_TRUE(
      JsonText::ReadFile(AssetDatabase::SourcePath("scenes/3.KitchenLiving.json"), "kitchen", doc, problems));
  AssetDatabase::ClearCache();
  const SceneBuild atOnce = SceneLoader::BuildJson(doc, "kitchen");
  ASSERT_TRUE(atOnce.ok()) << Written(atOnce);
  AssetDatabase::ClearCache();
  SceneBuilder builder(doc, "kitchen");
  const int steps = StepThrough(builder, 16);
  EXPECT_GT(steps, 20);
  EXPECT_EQ(Written(builder.Take()), Written(atOnce));
  EXPECT_TRUE(AssetDatabase::HasPrefab("prefabs/characters/boy.json")) << "its templates are cached";
}

TEST_F(SceneTest, APrefabUsedForTheFirstTimeHasItsTemplateBuiltOverSeveralSteps) {
  UseFixtures();
  // The template is 41 objects; at 16 objects a step it takes three steps, and its copy (41
  // objects) a step of its own.
  const nlohmann::json doc = Parse(R"({"objects": [{"name": "Before"}, {"prefab": "prefabs/big.json"}]})");
  SceneBuilder builder(doc, "case.json");
  std::vector<bool> cached;
  bool done = false;
  for (int i = 0; i < 20 && !done; ++i) {
    done = builder.Step(16);
    cached.push_back(AssetDatabase::HasPrefab("prefabs/big.json"));
  }
  ASSERT_TRUE(done);
  ASSERT_GE(cached.size(), 4u);
  EXPECT_FALSE(cached[0]);
  EXPECT_FALSE(cached[1]);
  EXPECT_TRUE(cached[2]) << "the third step ends the template";
  const SceneBuild build = builder.Take();
  ASSERT_TRUE(build.ok()) << Written(build);
  ASSERT_EQ(build.roots.size(), 2u);
  EXPECT_EQ(build.roots[1]->children().size(), 20u);
  // The documents the template was read from come back to the caller.
  EXPECT_EQ(builder.TakeDocuments().size(), 1u);
}

}  // namespace
}  // namespace eng::test
