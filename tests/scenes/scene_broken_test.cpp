// Broken scene files: each gives one clear problem naming the file, the JSON pointer and the
// object, and a broken scene is refused whole by the scene manager.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "tests/scenes/SceneTestSupport.h"

namespace eng::test {
namespace {

// One row of the table: a fixture and the single problem it must give. File, pointer and object
// path are compared whole, while the message need only contain the given part, so the wording
// around it can change freely.
struct BrokenCase {
  const char* fixture;  // under fixtures/broken/
  const char* file;     // the file the problem names ("" = the fixture itself)
  // Counted from the root of the file the problem names: a scene's pointers start at
  // "/objects/...", while the prefab in the cycle row has "/children/0/prefab". It is "" when the
  // problem belongs to the whole file, as with truncated or empty text.
  const char* pointer;
  const char* objectPath;
  const char* message;        // a part of the message
  bool playsWithout = false;  // the game plays the scene without the broken sound or clip
};

// The fixture name also becomes the end of the gtest name, so each must be unique and hold just
// letters, digits and underscores. Rows that leave out the last value get playsWithout false.
const BrokenCase kBroken[] = {
    {"truncated", "", "", "", "unexpected end of input"},
    {"empty", "", "", "", "the file is empty"},
    {"not_a_scene", "", "", "", "not an array"},
    {"wrong_type", "", "/objects/0/position", "/Room", "expects [x, y] or [x, y, z], not a string \"left\""},
    {"wrong_field_type", "", "/objects/0/children/0/components/0/flipX", "/Room/Cup",
     "expects true or false, not a string"},
    {"unknown_field", "", "/objects/0/components/0/colour", "/Room",
     "unknown field 'colour' of SpriteRenderer (did you mean 'color'?)"},
    {"unknown_type", "", "/objects/0/components/0/type", "/Room", "(did you mean 'SpriteRenderer'?)"},
    {"unknown_enum", "", "/objects/0/components/0/drawMode", "/Room", "(did you mean 'sliced'?)"},
    {"dangling_ref", "", "/objects/0/children/1/components/0/source", "/Room/Cup",
     "dangling reference '/Room/Speeker': no object 'Speeker' under 'Room' (did you mean 'Speaker'?)"},
    {"wrong_ref_type", "", "/objects/0/children/1/components/0/source", "/Room/Cup",
     "names an object without an AudioSource"},
    {"missing_asset", "", "/objects/0/children/0/components/0/sprite", "/Room/Pot",
     "missing sprite 'art/kitchen/teapot'"},
    {"missing_sound", "", "/objects/0/components/0/clip", "/Room", "missing clip 'sounds/nothing_here.wav'",
     true},
    {"missing_prefab", "", "/objects/0/children/0/prefab", "/Room/Ghost",
     "missing prefab 'prefabs/nothing.json'"},
    {"prefab_cycle", "prefabs/loop_b.json", "/children/0/prefab", "/B/loop_a",
     "prefab cycle: prefabs/loop_a.json -> prefabs/loop_b.json -> prefabs/loop_a.json"},
    {"bad_override", "", "/objects/0/children/0/overrides/Lidd", "/Room/Box",
     "the prefab has no child 'Lidd' (did you mean 'Lid'?)"},
    {"huge_number", "", "", "", "number overflow parsing '1e999' at line 1, column 44"},
    {"huge_integer", "", "/objects/0/components/0/sortingOrder", "/Room", "out of range for an integer"},
};

class BrokenScene : public SceneTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScene, GivesOneProblemThatNamesThePlace) {
  UseFixtures();
  const BrokenCase& c = GetParam();
  const std::string asset = std::string("broken/") + c.fixture + ".json";
  SceneProblems problems = CheckScene(asset);
  // An ASSERT, because front() below needs an element. The lambda after << runs only when the
  // check fails, and then lists every problem found.
  ASSERT_EQ(problems.size(), 1u) << [&] {
    std::string all;
    for (const auto& p : problems) all += p.ToString() + "\n";
    return all;
  }();
  const SceneProblem& p = problems.front();
  // The named file can differ from the one checked: broken/prefab_cycle.json is opened, but the
  // problem lies in prefabs/loop_b.json, where the reference closes the loop.
  EXPECT_EQ(p.file, *c.file ? std::string(c.file) : asset);
  EXPECT_EQ(p.pointer, c.pointer);
  EXPECT_EQ(p.objectPath, c.objectPath);
  EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
}

TEST_P(BrokenScene, IsRefusedAndTheCurrentSceneStays) {
  if (GetParam().playsWithout) GTEST_SKIP() << "a scene plays without a broken sound (see the test below)";
  UseFixtures();
  // An object made by hand stands for the current scene. It has to outlive the refused load and
  // remain the only root.
  Make("Before");
  E().scenes().SetBuildList({std::string("broken/") + GetParam().fixture + ".json"});
  E().scenes().LoadScene(0);
  Frames(1);
  EXPECT_NE(E().FindByPath("/Before"), nullptr);
  EXPECT_EQ(E().roots().size(), 1u);  // nothing of the broken file was adopted
  // No scene was loaded before, so the active scene is still invalid; a refused one must not take
  // that place.
  EXPECT_FALSE(E().scenes().GetActiveScene().IsValid());
  ASSERT_EQ(E().scenes().lastProblems().size(), 1u);
  EXPECT_EQ(LogLinesWith(std::string("scene '") + GetParam().fixture + "' refused: "), 1);
}

// Names each run after its fixture instead of its index, so a failure shows which row broke.
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenScene, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.fixture); });

TEST_F(SceneTest, ABrokenSoundIsReportedOnceHoweverManyUseItAndNotAgainLaterInTheRun) {
  UseFixtures();
  E().scenes().SetBuildList({"degraded/truncated_sound_many.json", "degraded/truncated_sound.json"});
  // The log is not cleared again in this test, so the later counts cover all three loads together.
  Log::Clear();
  ASSERT_TRUE(E().scenes().LoadSceneNow(0));
  ASSERT_EQ(Log::ProblemCount(), 1) << "one line for the one broken file, not one per use";
  // The count leaves out the use already reported: three uses in the scene read as "2 more".
  EXPECT_NE(Log::Lines().back().text.find("(and 2 more uses in this scene)"), std::string::npos)
      << Log::Lines().back().text;
  // Another scene and then the first one again: neither load may add a line, so the total stays at
  // 1.
  ASSERT_TRUE(E().scenes().LoadSceneNow(1));
  ASSERT_TRUE(E().scenes().LoadSceneNow(0));
  EXPECT_EQ(Log::ProblemCount(), 1) << "said once a run: " << Log::Lines().back().text;
}

TEST_F(SceneTest, ABrokenSoundOrClipIsLeftOutAndTheScenePlaysOn) {
  UseFixtures();
  struct Case {
    const char* fixture;
    const char* says;
  } cases[] = {
      {"broken/missing_sound.json", "missing clip 'sounds/nothing_here.wav'"},
      {"degraded/truncated_sound.json", "truncated.wav"},
      {"degraded/missing_anim.json", "missing anim 'anims/nothing_here.json'"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the counts below belong to this fixture alone.
    Log::Clear();
    E().scenes().SetBuildList({c.fixture});
    ASSERT_TRUE(E().scenes().LoadSceneNow(0)) << c.fixture << " must play without its broken sound or clip";
    SceneObject* room = E().FindByPath("/Room");
    ASSERT_NE(room, nullptr) << c.fixture;
    // Besides the count, this makes sure there is a line for back() to read. The next two checks
    // look at the last line logged, so the problem has to be the latest one.
    ASSERT_EQ(Log::ProblemCount(), 1) << c.fixture << ": one line for the broken file";
    EXPECT_NE(Log::Lines().back().text.find("plays without it"), std::string::npos)
        << Log::Lines().back().text;
    EXPECT_NE(Log::Lines().back().text.find(c.says), std::string::npos) << Log::Lines().back().text;
    // Silence, and the first frame: playing does nothing and says nothing more.
    if (auto* source = room->GetComponent<AudioSource>()) {
      // The component itself is kept; just its clip is empty, so Play() is called on a source with
      // nothing to play.
      EXPECT_FALSE(source->clip);
      source->Play();
    }
    // Played twice on purpose: the limit of 2 below leaves room for the load's line and one more,
    // so a line for each Play would make 3 and fail.
    if (auto* anim = room->GetComponent<AnimationPlayer>()) {
      anim->Play("Idle");
      anim->Play("Idle");
    }
    Frames(3);
    EXPECT_LE(Log::ProblemCount(), 2) << c.fixture << ": " << Log::Lines().back().text;
    // The scene checker still counts it: a shipped scene must not need to do without.
    EXPECT_EQ(CheckScene(c.fixture).size(), 1u) << c.fixture;
  }
}

TEST_F(SceneTest, ProblemLineNamesFileObjectAndPointer) {
  // With every part filled, the line reads file:pointer (path): message. Empty parts take their
  // punctuation with them, as the second check shows.
  SceneProblem p{"scenes/a.json", "/objects/0/name", "/Room", "bad"};
  EXPECT_EQ(p.ToString(), "scenes/a.json:/objects/0/name (/Room): bad");
  EXPECT_EQ((SceneProblem{"a.json", "", "", "the file is empty"}).ToString(), "a.json: the file is empty");
}

TEST_F(SceneTest, EveryProblemOfAFileIsListed) {
  SceneBuild b = SceneLoader::BuildText(
      R"({"objects": [{"name": "A", "active": 3, "components": [{"type": "Camera", "orthographicSize": "big"}]},
                      {"name": "B", "scale": [1, "x"]}]})",
      "two.json");
  // Reading goes on after a bad value, and the problems come in the order of the text: A's active,
  // its camera's size, then B's scale. For [1, "x"] the pointer stops at the field,
  // /objects/1/scale, and does not go on to the element.
  ASSERT_EQ(b.problems.size(), 3u);
  EXPECT_EQ(b.problems[0].pointer, "/objects/0/active");
  EXPECT_EQ(b.problems[1].pointer, "/objects/0/components/0/orthographicSize");
  EXPECT_EQ(b.problems[2].pointer, "/objects/1/scale");
  EXPECT_EQ(b.problems[2].objectPath, "/B");
}

// Each text must come back as a failed build with at least one problem that has a message, whether
// the JSON itself cannot be read or a value in it is not accepted.
TEST_F(SceneTest, HostileInputIsRefusedWithoutACrash) {
  // 200 arrays opened and none closed: deeply nested as well as cut short.
  const std::string deep(200, '[');
  // The cases fail at different depths. For example, 1e39 fits a double but is beyond a float's
  // largest value, about 3.4e38, unlike the 1e999 of the huge_number row, which already overflows
  // while the number is parsed.
  const std::string cases[] = {
      deep,
      R"({"objects": [{"name": "a/b"}]})",
      R"({"objects": [{"prefab": "../../etc/passwd"}]})",
      R"({"objects": [{"prefab": "/etc/passwd"}]})",
      R"({"objects": [{"components": [{"type": "SpriteRenderer", "sprite": "../secret"}]}]})",
      R"({"objects": [{"components": [{"type": "Component"}]}]})",
      R"({"objects": [{"layer": 99}]})",
      R"({"objects": [{"rotation": [1e39, 0, 0]}]})",
      R"({"objects": 7})",
      "\xff\xfe{",
  };
  for (const auto& text : cases) {
    SceneBuild b = SceneLoader::BuildText(text, "hostile.json");
    EXPECT_FALSE(b.ok()) << text;
    // Stops here if there are no problems, since front() on an empty list is undefined.
    ASSERT_FALSE(b.problems.empty()) << text;
    EXPECT_FALSE(b.problems.front().message.empty()) << text;
    EXPECT_TRUE(b.roots.empty() || !b.ok()) << text;
  }
}

}  // namespace
}  // namespace eng::test
