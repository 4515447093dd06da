// The checker's rules as data: the kinds of obligation game code registers, where their problems
// point, and that a rule can be taken out again.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/SceneCheckCli.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/PlaySoundOnEvent.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "tests/scenes/RulesTestSupport.h"
#include "tests/scenes/SceneTestSupport.h"

namespace eng::test {
namespace {

// Builds small scenes from JSON text, runs the registered rules over them and compares the
// problems by object path, JSON pointer and wording. A test registers its rule first and then
// calls Check, because a rule only speaks when a scene is checked. Rules the engine registers
// itself are present too, so the scenes here are written to satisfy them unless a test wants their
// problem. The last test runs the command line checker in process, with string streams for its
// output, and compares exit codes: 0 for good files, 1 for problems, 2 for wrong usage.
SceneProblems Check(const std::string& text, bool expectBuilt = true) {
  return RuleProblems(text, "rules.json", expectBuilt);
}

// A component class that is never registered: rules about it never fire.
class NotLinkedBehaviour : public Component {
  ENG_COMPONENT(NotLinkedBehaviour)
};

// The three children differ by one thing each, and the counts below depend on it. A rule asking
// for any Collider2D finds one fault (NoCollider), one asking for BoxCollider2D finds two
// (NoCollider and Circle), and one limited to the tag finds NoCollider only.
constexpr const char* kRoom = R"({"objects": [{"name": "Room", "children": [
  {"name": "Good", "tag": "Draggable", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}]},
  {"name": "NoCollider", "tag": "Draggable", "components": [{"type": "SpriteRenderer"}]},
  {"name": "Circle", "components": [{"type": "SpriteRenderer"}, {"type": "CircleCollider2D"}]}
]}]})";

TEST_F(SceneTest, RequireNamesTheObjectThatLacksAComponent) {
  ScopedRule rule(SceneRules::Require<SpriteRenderer, Collider2D>());  // a derived type counts
  SceneProblems p = Check(kRoom);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].objectPath, "/Room/NoCollider");
  // The pointer counts from zero: NoCollider is the second child of the first object.
  EXPECT_EQ(p[0].pointer, "/objects/0/children/1");
  EXPECT_EQ(p[0].message, "SpriteRenderer needs a Collider2D on the same object");
}

TEST_F(SceneTest, RequireTaggedChecksOnlyTaggedObjects) {
  // Circle lacks a BoxCollider2D as well, but has no tag and so goes unreported.
  ScopedRule rule(SceneRules::RequireTagged<BoxCollider2D>("Draggable"));
  SceneProblems p = Check(kRoom);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].objectPath, "/Room/NoCollider");
  EXPECT_NE(p[0].message.find("tagged 'Draggable' needs a BoxCollider2D"), std::string::npos);
}

TEST_F(SceneTest, RequireFieldAndAtLeastReadTheRegisteredFields) {
  ScopedRule field(SceneRules::RequireField<SpriteRenderer>("sprite"));
  ScopedRule clips(SceneRules::RequireAtLeast<AnimationPlayer>("clips", 2));
  // Field names are plain strings, so a renamed field cannot fail to compile; the check reports
  // the stale name as a problem instead of passing quietly.
  ScopedRule stale(SceneRules::RequireField<Camera>("nosuchfield"));
  SceneProblems p = Check(R"({"objects": [
    {"name": "Set", "components": [{"type": "SpriteRenderer", "sprite": "art/kitchen/cup"}]},
    {"name": "Unset", "components": [{"type": "SpriteRenderer"}]},
    {"name": "OneClip", "components": [{"type": "AnimationPlayer", "clips": ["anims/cup_wiggle.json"]}]},
    {"name": "Cam", "components": [{"type": "Camera"}]}]})");
  // The rules and the objects at fault are listed in the same order, which the indices below rely
  // on. "Set" has its sprite and adds nothing.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].objectPath, "/Unset");
  EXPECT_EQ(p[0].message, "SpriteRenderer.sprite must be set");
  EXPECT_EQ(p[1].objectPath, "/OneClip");
  EXPECT_EQ(p[1].message, "AnimationPlayer.clips needs at least 2, has 1");
  EXPECT_EQ(p[2].message, "Camera has no field 'nosuchfield' (rule out of date)");
}

TEST_F(SceneTest, RequireOnTargetFollowsTheReference) {
  // The SpriteRenderer is looked for on the object that `source` points to, here /Speaker, while
  // the problem is placed on /Cup, which holds the reference and is where it can be changed.
  ScopedRule rule(SceneRules::RequireOnTarget<PlaySoundOnEvent, SpriteRenderer>("source"));
  SceneProblems p = Check(R"({"objects": [
    {"name": "Speaker", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Cup", "components": [{"type": "PlaySoundOnEvent", "operation": "x", "source": {"ref": "/Speaker"}}]}]})");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].objectPath, "/Cup");
  EXPECT_EQ(p[0].message, "PlaySoundOnEvent.source names '/Speaker', which has no SpriteRenderer");
}

TEST_F(SceneTest, WholeSceneRuleSeesTheRootsAndReportsTheFile) {
  ScopedRule rule(SceneRules::AddRule("a scene has a camera",
                                      [](const std::vector<const SceneObject*>& roots, RuleReport& report) {
                                        for (const auto* r : roots)
                                          if (r->GetComponentInChildren<Camera>(true)) return;
                                        // No object is given, so the problem carries only the file
                                        // name and the text, as the ToString check shows.
                                        report.Problem("the scene has no Camera");
                                      }));
  SceneProblems p = Check(kRoom);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].ToString(), "rules.json: the scene has no Camera");
  EXPECT_TRUE(
      Check(
          R"({"objects": [{"name": "A", "children": [{"name": "Cam", "components": [{"type": "Camera"}]}]}]})")
          .empty());
}

TEST_F(SceneTest, RemovedRulesNoLongerRunNorShow) {
  // The engine's own rules are in this list already, so the test compares with a snapshot instead
  // of expecting an empty list.
  const auto before = SceneRules::Describe();
  SceneRules::Id id = SceneRules::Require<SpriteRenderer, BoxCollider2D>();
  EXPECT_EQ(SceneRules::Describe().size(), before.size() + 1);
  EXPECT_EQ(SceneRules::Describe().back(), "every SpriteRenderer has BoxCollider2D on its own object");
  // Two, because this rule names BoxCollider2D itself and the circle collider does not satisfy it.
  EXPECT_EQ(Check(kRoom).size(), 2u);
  SceneRules::Remove(id);
  EXPECT_EQ(SceneRules::Describe(), before);
  EXPECT_TRUE(Check(kRoom).empty());
}

TEST_F(SceneTest, RulesAboutUnknownTypesNeverFire) {
  ScopedRule rule(SceneRules::Require<NotLinkedBehaviour, SpriteRenderer>());
  EXPECT_TRUE(Check(kRoom).empty());
}

TEST_F(SceneTest, PrefabLeavesOutsideReferencesToItsScenes) {
  // The engine's own rule wants PlaySoundOnEvent.source set; a prefab cannot, the scene does.
  SceneBuild prefab = SceneLoader::BuildAsset("prefabs/cup.json");
  ASSERT_TRUE(prefab.ok());
  SceneProblems p;
  // Checked as a prefab, an unset `source` is accepted; the same file used inside a scene must
  // report it, since there the reference can be filled in.
  SceneRules::Check(prefab, p);
  EXPECT_TRUE(p.empty()) << p.front().ToString();
  SceneProblems inScene = Check(R"({"objects": [{"prefab": "prefabs/cup.json"}]})");
  ASSERT_EQ(inScene.size(), 1u);
  EXPECT_EQ(inScene[0].message, "PlaySoundOnEvent.source must be set");
  EXPECT_EQ(inScene[0].objectPath, "/Cup");
}

// --- the command line ----------------------------------------------------------------------

struct CliCase {
  std::vector<std::string> args;
  int code;
  const char* output;  // a part of stdout + stderr
};

TEST_F(SceneTest, CheckerCommandLine) {
  const std::string fixtures = SceneFixtures().string();
  const CliCase cases[] = {
      {{"scenes/Sample.json"}, 0, "scenecheck: 1 file ok"},
      {{"prefabs/cup.json", "scenes/Sample.json"}, 0, "2 files ok"},
      {{"--source", fixtures, "broken/unknown_field.json", "broken/missing_asset.json"},
       1,
       "broken/unknown_field.json:/objects/0/components/0/colour (/Room): unknown field 'colour' of "
       "SpriteRenderer (did you mean 'color'?)"},
      {{"--source", fixtures, "broken/missing_asset.json"}, 1, "1 problem in 1 of 1 file"},
      {{"--rules"}, 0, "rule: every PlaySoundOnEvent sets 'source'"},
      {{"--bogus"}, 2, "unknown option '--bogus'"},
      {{}, 2, "usage: scenecheck"},
      {{"scenes/NoSuchScene.json"}, 1, "no such file"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSceneCheck(c.args, out, err), c.code) << out.str() << err.str();
    // Both streams are searched as one text, so a row need not say which of them carries its
    // message.
    EXPECT_NE((out.str() + err.str()).find(c.output), std::string::npos) << out.str() << err.str();
    // The asset folders are process-wide and --source changes them. Without the reset, a later row
    // would look for its files among the fixtures.
    AssetDatabase::ResetDirs();
  }
}

}  // namespace
}  // namespace eng::test
