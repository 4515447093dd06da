// The shell's small pieces on scenes built in code: which scene a change really reaches, the
// music keeper, and the adult gate's promise (a new question each time; only a right answer runs).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/common/AdultGate.h"
#include "game/shell/AdultGatePopup.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/Loading.h"
#include "tests/harness/Harness.h"

namespace game::test {
namespace {

class ShellPiecesTest : public eng::test::EngineTest {
 protected:
  static int LinesWith(const std::string& part) {
    int n = 0;
    for (const eng::LogLine& l : eng::Log::Lines()) n += l.text.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(ShellPiecesTest, AMissingSceneFileFallsToTheNextShippedPlayScene) {
  // 0 menu and 2 kitchen are built by code; 1, 4 and 5 are files nobody has made yet.
  E().scenes().SetBuildList({"Menu", "scenes/no_such/Exterior.json", "Kitchen", "Bed",
                             "scenes/no_such/Free.json", "scenes/no_such/Garage.json", "Loading"});
  struct Case {
    int asked, reached;
  };
  for (const Case& c : {Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{0, 0}, Case{4, 2}, Case{5, 2}, Case{9, 9}}) {
    eng::Log::Clear();
    EXPECT_EQ(Loading::ShippedTarget(E().scenes(), c.asked), c.reached) << c.asked;
    const bool fell = c.asked != c.reached;
    EXPECT_EQ(LinesWith("is not shipped yet, loading build index " + std::to_string(c.reached)), fell ? 1 : 0)
        << c.asked;
  }
  // With no play scene shipped at all, the index stays (the scene manager says why it cannot load).
  E().scenes().SetBuildList({"Menu", "scenes/no_such/Exterior.json", "Loading"});
  EXPECT_EQ(Loading::ShippedTarget(E().scenes(), 1), 1);
}

TEST_F(ShellPiecesTest, OneMusicPlaysOnAndLaterCopiesRemoveThemselves) {
  auto makeMusic = [this] {
    eng::SceneObject* o = Make("BgSound");
    auto* src = o->AddComponent<eng::AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    o->AddComponent<BgSoundController>();
    return o;
  };
  E().scenes().RegisterBuilder("A", [&](eng::Engine&) { makeMusic(); });
  E().scenes().RegisterBuilder("B", [&](eng::Engine&) { makeMusic(); });
  E().scenes().SetBuildList({"A", "B"});
  ASSERT_TRUE(E().scenes().LoadSceneNow("A"));
  Frames(1);
  BgSoundController* first = BgSoundController::Instance();
  ASSERT_NE(first, nullptr);
  for (const char* next : {"B", "A", "B"}) {
    E().scenes().LoadScene(next);
    Frames(2);
    EXPECT_EQ(BgSoundController::Instance(), first) << next;
    EXPECT_EQ(E().FindComponents<BgSoundController>(true).size(), 1u) << next;
  }
}

TEST_F(ShellPiecesTest, TheGateAsksANewQuestionEachTimeAndRunsOnlyAfterARightAnswer) {
  // Without a popup nothing is ever let through.
  int passed = 0;
  AdultGate::Ask([&] { ++passed; });
  EXPECT_EQ(passed, 0);

  eng::SceneObject* o = Make("Gate");
  o->SetActive(false);  // wired before it wakes, as a scene file does
  eng::SceneObject* panel = Make("Panel", {}, o);
  auto* gate = o->AddComponent<AdultGatePopup>();
  gate->Panel = eng::Ref<eng::SceneObject>(panel);
  o->SetActive(true);
  Frames(1);
  EXPECT_FALSE(panel->activeSelf());
  std::set<int> products;
  for (int round = 0; round < 8; ++round) {
    AdultGate::Ask([&] { ++passed; });
    ASSERT_TRUE(gate->isOpen());
    EXPECT_GE(gate->first(), 2);
    EXPECT_LE(gate->second(), 9);
    products.insert(gate->first() * 10 + gate->second());
    const std::string right = std::to_string(gate->first() * gate->second());
    if (round % 2 == 0) {
      gate->PressDigit(9);  // a slip, taken back
      gate->PressErase();
      for (char c : right) gate->PressDigit(c - '0');
      gate->PressOk();
      EXPECT_EQ(passed, round / 2 + 1);
    } else {
      for (char c : right) gate->PressDigit(c - '0');
      gate->PressDigit(0);  // one digit too many: wrong, and the gate stays with a new question
      gate->PressOk();
      EXPECT_EQ(passed, round / 2 + 1);
      EXPECT_TRUE(gate->isOpen());
      gate->PressClose();
      EXPECT_EQ(passed, round / 2 + 1);
    }
    EXPECT_FALSE(gate->isOpen());
  }
  EXPECT_GT(products.size(), 4u) << "the question changes";
  // The tick with nothing typed is a wrong answer too: it opens nothing and asks again.
  AdultGate::Ask([&] { ++passed; });
  gate->PressOk();
  EXPECT_EQ(passed, 4);
  EXPECT_TRUE(gate->isOpen());
  EXPECT_EQ(gate->wrongAnswers(), 5);
  EXPECT_EQ(AdultGatePopup::Question(7, 3), "What is seven times three?");
}

}  // namespace
}  // namespace game::test
