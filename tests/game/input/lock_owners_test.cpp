// Locks with owners: only the holder that took a lock gives it back, a holder that goes gives back
// what it held, a travelling drop keeps its lock whatever a prop or another object's reset does
// meanwhile, and the state dump names who holds each lock.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/StateDump.h"
#include "engine/tween/Tweens.h"
#include "game/common/Locks.h"
#include "game/input/CameraController.h"
#include "tests/game/containers/container_fixture.h"

namespace game::test {
namespace {

using Names = std::vector<std::string>;

class LockOwnersTest : public ContainerFixture {};

TEST_F(LockOwnersTest, OnlyEachHolderGivesItsOwnHoldBackAndAHolderThatGoesGivesBackWhatItHeld) {
  Frames(1);
  LockHolder door(nullptr, "door"), cup(nullptr, "drop");
  auto lamp = std::make_unique<LockHolder>(nullptr, "switch");
  HoldTouchForProp(door);
  ItemMover::LockDrag(cup);
  ItemMover::LockDrag(cup);  // taken again while held: still one hold
  CameraController::HoldView(*lamp);
  EXPECT_EQ(ItemMover::DragLockHolders(), (Names{"door", "drop"}));
  EXPECT_EQ(CameraController::ViewHolders(), (Names{"door", "switch"}));

  ItemMover::UnlockDrag(cup);
  EXPECT_TRUE(ItemMover::stop) << "the door still holds the drag lock";
  ItemMover::UnlockDrag(cup);  // given back twice: nothing more happens
  EXPECT_EQ(ItemMover::DragLockHolders(), (Names{"door"}));
  ReleaseTouchForProp(door);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_TRUE(CameraController::stop) << "the switch still holds the view";

  lamp.reset();  // the switch's behaviour is destroyed mid-tap
  EXPECT_FALSE(CameraController::stop);
  EXPECT_TRUE(CameraController::ViewHolders().empty());
}

TEST_F(LockOwnersTest, ATravellingDropKeepsItsLockWhateverAPropOrAnotherResetGivesBack) {
  Interactable* cup = MakeItem("Cup", {-3, -3, 0});
  Interactable* ball = MakeItem("Ball", {-6, -3, 0});
  PlacingObjectData* shelf = MakeShelf("Shelf", {3, 0, 0}, 1);
  Accept(cup, shelf);
  LockerObject* fridge = MakeFridge("Fridge", {0, 2.5f, 0}, nullptr);
  Frames(2);

  // The cup is dropped just beside its point: it travels there for a quarter of a second.
  DragTo(cup->gameObject()->position(), {3.2f, 0, 0}, 0);
  Seconds(0.06f);
  ASSERT_TRUE(eng::Tweens::IsTweening(cup->gameObject())) << "the cup is on its way";
  ASSERT_TRUE(ItemMover::DragLockedBy(cup->DropLock()));

  // Meanwhile another object is sent home, and a cupboard is tapped open and let go.
  ball->ResetMe();
  EXPECT_TRUE(ItemMover::stop) << "another object's reset freed the travelling cup's lock";
  Tap(fridge->gameObject()->position());
  EXPECT_EQ(fridge->CurrentState(), lockerState::open) << "the tap worked the cupboard";
  EXPECT_TRUE(ItemMover::stop) << "the cupboard's release freed the travelling cup's lock";
  EXPECT_EQ(ItemMover::DragLockHolders(), (Names{"/Shelf/Shelf_P0/Cup (drop)"}));

  Seconds(0.4f);
  EXPECT_EQ(cup->gameObject()->parent(), shelf->arrayOfPoints[0].get());
  EXPECT_FALSE(ItemMover::stop) << "the cup's arrival gives its lock back";
  EXPECT_FALSE(CameraController::stop);
}

TEST_F(LockOwnersTest, TheStateDumpSaysWhoHoldsEachLock) {
  Interactable* cup = MakeItem("Cup", {0, -3, 0});
  Frames(1);
  auto game = [this] { return eng::StateDump::Build(E())["process"]["game"]; };
  EXPECT_EQ(game()["ItemMover"]["holders"], nlohmann::json::array());
  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), cup->gameObject());
  nlohmann::json held = game();
  EXPECT_EQ(held["ItemMover"]["stop"], true);
  EXPECT_EQ(held["ItemMover"]["holders"], nlohmann::json::array({"/Cup (drop)"}));
  EXPECT_EQ(held["CameraController"]["holders"], nlohmann::json::array({"/Systems (carry)"}));
  eng::test::TouchUpWorld({0, -3, 0});
  Seconds(0.6f);
  EXPECT_EQ(game()["ItemMover"]["holders"], nlohmann::json::array());
  EXPECT_EQ(game()["CameraController"]["holders"], nlohmann::json::array());
}

TEST_F(LockOwnersTest, ANewSceneStartsWithEveryHoldGivenBack) {
  Frames(1);
  LockHolder door(nullptr, "door");
  HoldTouchForProp(door);
  // The next scene's drag controller wakes up.
  Make("NextScene")->AddComponent<ItemMover>();
  Frames(1);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  EXPECT_FALSE(ItemMover::DragLockedBy(door));
  ReleaseTouchForProp(door);  // the old door's late release changes nothing
  EXPECT_FALSE(ItemMover::stop);
}

}  // namespace
}  // namespace game::test
