#include <string>
#include <vector>

#include "game/common/Guards.h"
#include "game/common/Locks.h"
#include "game/input/CameraController.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

// The named lock operations where they carry a rule: the hand-over, a prop's hold, the guards.
class TouchLocksTest : public PlayFixture {};

TEST_F(TouchLocksTest, AHandOverTakesTheObjectOutOfTheHandAndLeavesNoDragLockBehind) {
  Interactable* cup = MakeItem("Cup", {0, -3, 0});
  Frames(1);
  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), cup->gameObject());
  ASSERT_TRUE(ItemMover::stop);

  std::vector<eng::SceneObject*> settled;
  bool lockDuringSettle = false;
  EXPECT_TRUE(ItemMover::HandOver([&](eng::SceneObject& o) {
    settled.push_back(&o);
    lockDuringSettle = ItemMover::stop;  // the new owner settles it with the lock still up
    o.SetPosition({4, -2, 0});
  }));
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0], cup->gameObject());
  EXPECT_TRUE(lockDuringSettle);
  EXPECT_FALSE(ItemMover::selectedItem);
  EXPECT_FALSE(ItemMover::stop);

  // The lift that follows runs no drop for it: it stays where the new owner put it.
  eng::test::TouchUpWorld({0, -3, 0});
  Seconds(0.6f);
  EXPECT_NEAR(cup->gameObject()->position().x, 4, 1e-4);
  EXPECT_NEAR(cup->gameObject()->position().y, -2, 1e-4);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);  // the release still gives the view back
}

TEST_F(TouchLocksTest, AHandOverWithNothingInTheHandDoesNothingAndKeepsAPropsLock) {
  Frames(1);
  LockHolder door(nullptr, "door");
  HoldTouchForProp(door);  // a door swinging holds both locks
  bool called = false;
  EXPECT_FALSE(ItemMover::HandOver([&](eng::SceneObject&) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_TRUE(ItemMover::stop);
  EXPECT_TRUE(CameraController::stop);
  ReleaseTouchForProp(door);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
}

TEST_F(TouchLocksTest, APropThatLeavesTheDragLockAloneHoldsAndReleasesOnlyTheView) {
  Frames(1);
  LockHolder travelling(nullptr, "drop"), prop(nullptr, "switch");
  ItemMover::LockDrag(travelling);  // something else is on its way
  HoldTouchForProp(prop, /*dragToo=*/false);
  EXPECT_TRUE(CameraController::stop);
  ReleaseTouchForProp(prop);
  EXPECT_FALSE(CameraController::stop);
  EXPECT_TRUE(ItemMover::stop);  // not the prop's to give back
  ItemMover::UnlockDrag(travelling);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(TouchLocksTest, APropMayTakeATouchOnlyWhenNothingOwnsTheScreenOrIsInTheHand) {
  Interactable* cup = MakeItem("Cup", {0, -3, 0});
  Frames(1);
  EXPECT_TRUE(PropMayTakeTouch());
  GameManager::Instance().ForUI = true;
  EXPECT_FALSE(PropMayTakeTouch());
  GameManager::Instance().ForUI = false;
  GameManager::Instance().ForMiniGame = true;
  EXPECT_FALSE(PropMayTakeTouch());
  GameManager::Instance().ForMiniGame = false;
  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), cup->gameObject());
  EXPECT_FALSE(PropMayTakeTouch());
}

TEST_F(TouchLocksTest, ASceneStartsWithNothingInTheHandAndBothLocksFree) {
  Frames(1);
  LockHolder holder(nullptr, "door");
  ItemMover::LockDrag(holder);
  CameraController::HoldView(holder);
  ItemMover::LetGoOfEverything();
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  EXPECT_FALSE(ItemMover::selectedItem);
}

// The touch order is decided by turn, not by who joined first.
struct Listener {
  std::vector<std::string>* log = nullptr;
  std::string name;
  void Down(Vec3) { log->push_back(name); }
};

TEST(TouchOrderTest, ListenersAreCalledTurnByTurnWhateverOrderTheyJoinedIn) {
  std::vector<std::string> log;
  Listener prop{&log, "prop"}, bar{&log, "bar"}, drag{&log, "drag"}, prop2{&log, "prop2"};
  TouchBegin down;
  down.Add(&prop, &Listener::Down);
  down.Add(&bar, &Listener::Down, TouchTurn::CharacterBar);
  const int token = down.Add([&](Vec3) { log.push_back("observer"); });
  down.Add(&prop2, &Listener::Down, TouchTurn::Props);
  down.Add(&drag, &Listener::Down, TouchTurn::DragController);
  down.Invoke({0, 0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"drag", "bar", "prop", "observer", "prop2"}));

  log.clear();
  down.Remove(&bar, &Listener::Down);
  down.Remove(token);
  down.Invoke({0, 0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"drag", "prop", "prop2"}));
  EXPECT_EQ(down.Count(), 3u);
}

}  // namespace
}  // namespace game::test
