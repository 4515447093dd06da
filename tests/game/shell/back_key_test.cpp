#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/shell/BackButtonScript.h"
#include "tests/game/shell/shell_fixture.h"

namespace game::test {
namespace {

class BackKeyTest : public ShellFixture {
 protected:
  /// The script on an object kept across loads, so that it could react again after its load.
  BackButtonScript* MakeScript(const std::string& target) {
    SceneObject* o = Make("Back");
    // Without this the script would vanish with the old scene, and the presses after the load
    // would prove nothing.
    E().DontDestroyOnLoad(o);
    auto* s = o->AddComponent<BackButtonScript>();
    s->goToSceneName = target;
    Frames(1);
    return s;
  }
};

TEST_F(BackKeyTest, TheBackKeyLoadsTheNamedSceneAsynchronouslyAndOnlyOnce) {
  BackButtonScript* s = MakeScript("Menu");
  Frames(3);
  EXPECT_TRUE(loaded.empty());
  EXPECT_FALSE(s->stop);
  eng::test::KeyDown(eng::KeyCode::Back);
  Frames(1);
  EXPECT_TRUE(s->stop);
  EXPECT_TRUE(loaded.empty());  // spread over later frames, not replaced at once
  Frames(10);                   // still held
  eng::test::KeyUp(eng::KeyCode::Back);
  // The scene is made ready and its pictures asked for while the curtain closes; then it comes.
  for (int i = 0; i < 90 && loaded.empty(); ++i) Frames(1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Menu"}));
  EXPECT_NE(E().FindObject("InMenu"), nullptr);
  EXPECT_EQ(Active(), "Menu");
  for (int i = 0; i < 2; ++i) {  // pressed again after the load
    eng::test::KeyDown(eng::KeyCode::Back);
    Frames(1);
    eng::test::KeyUp(eng::KeyCode::Back);
    Frames(5);
  }
  EXPECT_EQ(loaded, (std::vector<std::string>{"Menu"}));
  EXPECT_EQ(eng::Log::ProblemCount(), 0);
}

TEST_F(BackKeyTest, OtherKeysAndAStoppedScriptLoadNothing) {
  BackButtonScript* s = MakeScript("Menu");
  for (eng::KeyCode k : {eng::KeyCode::Space, eng::KeyCode::Enter}) {
    eng::test::KeyDown(k);
    Frames(1);
    eng::test::KeyUp(k);
    Frames(4);
  }
  // The same state as after a first press, set by hand and with no load running.
  s->stop = true;
  eng::test::KeyDown(eng::KeyCode::Back);
  Frames(5);
  EXPECT_TRUE(loaded.empty());
}

TEST_F(BackKeyTest, AnUnknownSceneIsAnErrorNotACrash) {
  MakeScript("Nowhere");
  eng::test::KeyDown(eng::KeyCode::Back);
  Frames(5);
  EXPECT_TRUE(loaded.empty());
  // The key stays down for five frames, yet the failed load is reported once.
  EXPECT_EQ(eng::Log::ProblemCount(), 1);
}

}  // namespace
}  // namespace game::test
