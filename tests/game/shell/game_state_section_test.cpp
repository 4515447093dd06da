// The game's process-wide state in the state dump: the locks a drag takes, the object in the hand
// by its path, the mode flags and the single instances, as they are while a child plays.
#include "engine/StateDump.h"
#include "engine/scene/StateSections.h"
#include "game/common/GameManager.h"
#include "game/input/CameraController.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

using Json = nlohmann::ordered_json;

class GameStateSectionTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    camera->AddComponent<CameraController>();
    // The touches in the tests below go to this same world point, so moving the cup means moving
    // them too.
    cup = MakeItem("Cup", {0, -3, 0});
    Frames(1);
  }

  // Builds a new dump on each call, so a Json taken earlier keeps the values of its moment and can
  // be set against a later one.
  Json Game() { return eng::StateDump::Build(E())["process"]["game"]; }

  Interactable* cup = nullptr;
};

TEST_F(GameStateSectionTest, IsRegisteredUnderItsName) {
  const auto names = eng::StateSections::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "game"), names.end());
}

TEST_F(GameStateSectionTest, ADragInProgressShowsBothLocksAndTheCarriedObjectsPath) {
  Json before = Game();
  EXPECT_EQ(before["ItemMover"]["stop"], false);
  EXPECT_EQ(before["CameraController"]["stop"], false);
  EXPECT_EQ(before["ItemMover"]["selectedItem"], nullptr);

  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  ASSERT_TRUE(ItemMover::stop);  // the pick-up took the locks
  Json held = Game();
  EXPECT_EQ(held["ItemMover"]["stop"], true);
  EXPECT_EQ(held["CameraController"]["stop"], true);
  EXPECT_EQ(held["ItemMover"]["selectedItem"], "/Cup");
  EXPECT_EQ(held["ItemMover"]["previousPosition"], Json::array({0.0, -3.0, 0.0}));

  // The finger lifts where it went down. The locks and the hand are read only after a further 0.6
  // s of frames, not straight after the release.
  eng::test::TouchUpWorld({0, -3, 0});
  Frames(1);
  Seconds(0.6f);
  Json after = Game();
  EXPECT_EQ(after["ItemMover"]["stop"], false);
  EXPECT_EQ(after["CameraController"]["stop"], false);
  EXPECT_EQ(after["ItemMover"]["selectedItem"], nullptr);
}

TEST_F(GameStateSectionTest, ModeFlagsAndInstancesAreWritten) {
  const struct { bool forUI, forMiniGame; } cases[] = {{false, false}, {true, false}, {false, true}};
  // Each flag is on in one case while the other is off, so a dump that swapped or merged the two
  // would fail. The last case leaves ForMiniGame on for the instance checks below.
  for (const auto& c : cases) {
    GameManager::Instance().ForUI = c.forUI;
    GameManager::Instance().ForMiniGame = c.forMiniGame;
    Json game = Game();
    EXPECT_EQ(game["GameManager"]["ForUI"], c.forUI);
    EXPECT_EQ(game["GameManager"]["ForMiniGame"], c.forMiniGame);
  }
  Json game = Game();
  EXPECT_EQ(game["ItemMover"]["instance"], "/Systems");
  EXPECT_EQ(game["SoundManager"]["instance"], "/Systems");
  EXPECT_EQ(game["MainScript"]["instance"], "/Systems");
  EXPECT_EQ(game["CameraController"]["instance"], "/Main Camera");
  EXPECT_EQ(game["CharacterBarController"]["instance"], nullptr);  // no bar in this scene
}

TEST_F(GameStateSectionTest, AnObjectInTheHandThatIsDestroyedReadsAsNull) {
  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  // Stops the test if nothing was picked up, because the null expected at the end would then prove
  // nothing.
  ASSERT_EQ(ItemMover::selectedItem.get(), cup->gameObject());
  // The cup goes while the finger is still down. No touch-up is sent, so the null cannot come from
  // an ordinary drop.
  E().Destroy(cup->gameObject());
  Frames(1);
  EXPECT_EQ(Game()["ItemMover"]["selectedItem"], nullptr);
}

}  // namespace
}  // namespace game::test
