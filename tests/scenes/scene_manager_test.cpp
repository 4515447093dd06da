// The scene manager: the build list, loads at the end of the frame, asynchronous loads, kept
// objects, and refusals that leave the current scene in place.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "tests/scenes/SceneTestSupport.h"

namespace eng::test {
namespace {

// Loads scenes through a build list of two files and one builder written in code, then looks the
// objects up to see which scene stands. SetUp also adds a listener that appends the name of each
// loaded scene to `loaded`, so a test can check the order of loads as well as the outcome.
// LoadSceneNow has taken effect when it returns; LoadScene and LoadSceneAsync need Frames to run
// before their objects appear.
class SceneManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    UseFixtures();
    E().scenes().SetBuildList({"scenes/one.json", "scenes/two.json", "Loading"});
    E().scenes().RegisterBuilder("Loading", [](Engine& e) { e.CreateObject("Spinner"); });
    E().scenes().sceneLoaded.Add([this](Scene s) { loaded.push_back(s.name); });
  }
  std::vector<std::string> loaded;
};

TEST_F(SceneManagerTest, BuildListGivesIndicesAndNames) {
  auto& m = E().scenes();
  EXPECT_EQ(m.sceneCountInBuildSettings(), 3);
  // A file's scene name is its stem, so "scenes/two.json" answers to "two"; a name outside the
  // list gives -1.
  EXPECT_EQ(m.BuildIndexOf("two"), 1);
  EXPECT_EQ(m.BuildIndexOf("Loading"), 2);
  EXPECT_EQ(m.BuildIndexOf("three"), -1);
  ASSERT_TRUE(m.LoadSceneNow(1));
  EXPECT_EQ(m.GetActiveScene(), (Scene{"two", 1, "scenes/two.json"}));
  EXPECT_NE(E().FindByPath("/Two/Marker"), nullptr);
  ASSERT_TRUE(m.LoadSceneNow("Loading"));
  EXPECT_EQ(E().FindByPath("/Two"), nullptr);
  EXPECT_NE(E().FindObject("Spinner"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"two", "Loading"}));
}

TEST_F(SceneManagerTest, LoadHappensAtTheEndOfTheFrameAndTheLastRequestWins) {
  ASSERT_TRUE(E().scenes().LoadSceneNow("one"));
  E().scenes().LoadScene("Loading");
  // Replaces the request for "Loading": index 1 is "two", and `loaded` below shows that "Loading"
  // was never loaded in between.
  E().scenes().LoadScene(1);
  EXPECT_NE(E().FindByPath("/One"), nullptr);  // nothing changes before the frame ends
  Frames(1);
  EXPECT_EQ(E().FindByPath("/One"), nullptr);
  EXPECT_NE(E().FindByPath("/Two"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"one", "two"}));
}

TEST_F(SceneManagerTest, KeptObjectsSurviveLoads) {
  SceneObject* keeper = Make("Music");
  Make("Child", {}, keeper);
  // Only the root is handed over, yet the lookup of /Music/Child shows that its subtree stays with
  // it. Two loads follow, so the mark has to outlast the first.
  E().DontDestroyOnLoad(keeper);
  Make("Temporary");
  E().scenes().LoadScene("one");
  Frames(1);
  E().scenes().LoadScene("two");
  Frames(1);
  EXPECT_NE(E().FindByPath("/Music/Child"), nullptr);
  EXPECT_EQ(E().FindObject("Temporary"), nullptr);
  EXPECT_NE(E().FindByPath("/Two"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadProgressesOverFramesAndCanBeHeld) {
  ASSERT_TRUE(E().scenes().LoadSceneNow("one"));
  auto op = E().scenes().LoadSceneAsync("two");
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  Frames(SceneManager::kReadFrames + 4);  // read beside the game, built, checked: ready
  // With activation held back, progress stops at 0.9 and reaches 1 only once the scene has been
  // swapped in.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(E().FindByPath("/One"), nullptr);  // held back: the old scene still plays
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_NE(E().FindByPath("/Two"), nullptr);
}

TEST_F(SceneManagerTest, ALaterRequestSupersedesAnAsyncLoad) {
  auto op = E().scenes().LoadSceneAsync("two");
  E().scenes().LoadScene("one");
  // The superseded operation ends at once, before a frame runs, as done and failed together. Code
  // that waits on isDone therefore stops waiting, but has to read failed to learn the outcome.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  Frames(3);
  EXPECT_NE(E().FindByPath("/One"), nullptr);
  EXPECT_EQ(E().FindByPath("/Two"), nullptr);
}

TEST_F(SceneManagerTest, UnknownAndBrokenScenesAreRefused) {
  ASSERT_TRUE(E().scenes().LoadSceneNow("one"));
  Log::Clear();
  E().scenes().LoadScene("tow");
  EXPECT_EQ(LogLinesWith("no scene 'tow' in the build list (did you mean 'two'?)"), 1);
  EXPECT_FALSE(E().scenes().LoadSceneNow(7));
  auto op = E().scenes().LoadSceneAsync("nowhere");
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());

  // "one" stays in the new list so that it can be loaded again at the end; the other entries are
  // each refused.
  E().scenes().SetBuildList(
      {"scenes/one.json", "broken/dangling_ref.json", "prefabs/box.json", "scenes/absent.json"});
  for (const char* name : {"dangling_ref", "box", "absent"}) {
    // Cleared on each pass, so the count of one "refused" line belongs to this name alone.
    Log::Clear();
    auto async = E().scenes().LoadSceneAsync(name);
    Frames(SceneManager::kReadFrames + 4);
    EXPECT_TRUE(async->failed()) << name;
    EXPECT_EQ(LogLinesWith("refused"), 1) << name;
    EXPECT_FALSE(E().scenes().lastProblems().empty()) << name;
    EXPECT_NE(E().FindByPath("/One"), nullptr) << name;
    EXPECT_EQ(E().scenes().GetActiveScene().name, "one");
  }
  ASSERT_TRUE(E().scenes().LoadSceneNow("one"));
  // A load that succeeds empties the problems left by the refused one before it.
  EXPECT_TRUE(E().scenes().lastProblems().empty());
}

TEST_F(SceneManagerTest, RuleProblemsAreWarnedButTheSceneLoads) {
  E().scenes().SetBuildList({"scenes/unwired.json"});
  ASSERT_TRUE(E().scenes().LoadSceneNow(0));
  EXPECT_EQ(LogLinesWith("PlaySoundOnEvent.source must be set"), 1);
  EXPECT_NE(E().FindByPath("/Cup"), nullptr);
}

}  // namespace
}  // namespace eng::test
