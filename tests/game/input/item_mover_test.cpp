/*
 * Drives the picking up, carrying and releasing of items with simulated touches, and checks the
 * selected item, its position and scale, and the drag and camera locks. A press picks an item and
 * takes both locks, moves carry it, and a lift starts a short wait before the locks are given
 * back. The selection and the locks are static, so the tests read them from the classes
 * themselves. A frame must run after each touch change before its effect can be checked.
 */
#include "game/common/GameManager.h"
#include "game/input/CameraController.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

class ItemMoverTest : public PlayFixture {
 protected:
  Vec3 Pos(Interactable* i) { return i->gameObject()->position(); }
};

TEST_F(ItemMoverTest, PicksTheHigherTappingOrderAndOnTiesTheFirstReturned) {
  Interactable* low = MakeItem("Low", {0, -3, 0}, {1, 1}, 3);
  Interactable* high = MakeItem("High", {0.2f, -3, 0}, {1, 1}, 8);
  Frames(1);
  // At x 0.1 the finger is over both items: Low spans -0.5 to 0.5 and High -0.3 to 0.7. Only the
  // order, 8 against 3, decides.
  eng::test::TouchDownWorld({0.1f, -3, 0});
  Frames(1);
  EXPECT_EQ(ItemMover::selectedItem.get(), high->gameObject());
  EXPECT_TRUE(ItemMover::stop);
  EXPECT_TRUE(CameraController::stop);
  EXPECT_EQ(high->Renderers()[0]->sortingLayerName, "Drag_Layer");
  // The remembered position is where the item stood, x 0.2, not the touched point, x 0.1.
  EXPECT_NEAR(glm::distance(ItemMover::previousPosition, Vec3(0.2f, -3, 0)), 0, 1e-5);
  (void)low;
}

TEST_F(ItemMoverTest, EqualOrdersKeepTheEarlierColliderAndPinnedObjectsAreSkipped) {
  Interactable* first = MakeItem("First", {0, -3, 0}, {1, 1}, 5);
  Interactable* second = MakeItem("Second", {0, -3, 0}, {1, 1}, 5);
  Interactable* pinned = MakeItem("Pinned", {0, -3, 0}, {1, 1}, 9);
  // Pinned has the highest order, 9, and would win if this flag were ignored. That leaves the tie
  // at 5 between the other two.
  pinned->isAllowToDrag = false;
  Frames(1);
  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  EXPECT_EQ(ItemMover::selectedItem.get(), first->gameObject());
  (void)second;
}

TEST_F(ItemMoverTest, ATouchJustOutsideTheColliderStillPicksItUp) {
  Interactable* cup = MakeItem("Cup", {0, -3, 0}, {0.6f, 0.6f});
  Frames(1);
  eng::test::TouchDownWorld({0.38f, -3, 0});  // 0.08 beyond the right edge
  Frames(1);
  EXPECT_EQ(ItemMover::selectedItem.get(), cup->gameObject());
}

TEST_F(ItemMoverTest, DragIsClampedVerticallyButNotSideways) {
  Interactable* cup = MakeItem("Cup", {0, -3, 0});
  Frames(1);
  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  eng::test::TouchMoveWorld({7, 9, 0});  // above the top of the background
  Frames(1);
  EXPECT_NEAR(Pos(cup).y, 5, 1e-4);  // camera y 0 + half the background height
  EXPECT_NEAR(Pos(cup).x, 7, 1e-3);
}

TEST_F(ItemMoverTest, ScaleFollowsTheHeight) {
  Interactable* cup = MakeItem("Cup", {0, -3, 0});
  Frames(1);
  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  // The scale is 1 at y -2 and below, 0.4 at y 0 and above, and falls evenly between: halfway, at
  // -1, it is 0.7. The heights jump up and down to show that only the current one counts.
  const struct { float y, scale; } cases[] = {{-1, 0.7f}, {3, 0.4f}, {-5, 1.0f}, {0, 0.4f}, {-2, 1.0f}};
  for (const auto& c : cases) {
    eng::test::TouchMoveWorld({0, c.y, 0});
    Frames(1);
    EXPECT_NEAR(cup->gameObject()->localScale().x, c.scale, 1e-4) << "y " << c.y;
  }
}

TEST_F(ItemMoverTest, NothingIsPickedUpWhileAFlagOrTheLockIsUp) {
  Interactable* cup = MakeItem("Cup", {0, -3, 0});
  Frames(1);
  const struct {
    bool forUI, forMiniGame, lock;
  } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  for (const auto& c : cases) {
    // All three blockers are set on every round, which also clears the one raised by the round
    // before.
    GameManager::Instance().ForUI = c.forUI;
    GameManager::Instance().ForMiniGame = c.forMiniGame;
    SetDragLock(c.lock);
    eng::test::TouchDownWorld({0, -3, 0});
    Frames(1);
    EXPECT_FALSE(ItemMover::selectedItem) << c.forUI << c.forMiniGame << c.lock;
    eng::test::TouchUpWorld({0, -3, 0});
    // Lets the lift be handled, so that the next round begins with a fresh press.
    Frames(5);
  }
  (void)cup;
}

TEST_F(ItemMoverTest, ASecondTouchDuringTheReleaseWaitPicksNothing) {
  Interactable* a = MakeItem("A", {-2, -3, 0});
  Interactable* b = MakeItem("B", {2, -3, 0});
  Frames(1);
  eng::test::TouchDownWorld({-2, -3, 0});
  Frames(1);
  eng::test::TouchUpWorld({-2, -3, 0});
  Frames(1);  // release wait begins
  eng::test::TouchDownWorld({2, -3, 0});
  Frames(1);
  // This compares with B instead of expecting no selection, because A may still be selected during
  // its release wait.
  EXPECT_NE(ItemMover::selectedItem.get(), b->gameObject());
  eng::test::TouchUpWorld({2, -3, 0});
  Seconds(1);
  EXPECT_FALSE(ItemMover::selectedItem);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  (void)a;
}

TEST_F(ItemMoverTest, ObjectIsUnderTheFingerInTheFrameOfTheTouchAndKeepsItsGrip) {
  Interactable* cup = MakeItem("Cup", {0, -3, 0}, {1, 1});
  Frames(1);
  eng::test::TouchDownWorld({0.3f, -3.2f, 0});
  Frames(1);
  EXPECT_NEAR(Pos(cup).x, 0, 1e-4);  // picked where it stands, not snapped
  // The press was 0.3 right of and 0.2 below the centre. Moving the finger one unit right must
  // move the cup from x 0 to x 1 and leave y at -3, so the offset is kept.
  eng::test::TouchMoveWorld({1.3f, -3.2f, 0});
  Frames(1);
  EXPECT_NEAR(Pos(cup).x, 1.0f, 1e-3);
  EXPECT_NEAR(Pos(cup).y, -3.0f, 1e-3);
}

TEST_F(ItemMoverTest, PickUpDisablesTheAreasTheObjectCarries) {
  Interactable* plate = MakeItem("Plate", {0, -3, 0}, {1, 0.3f});
  SceneObject* top = Make("Top", {0, -2.9f, 0}, plate->gameObject());
  AddBox(top, {1, 0.2f}, true);
  top->AddComponent<PlacingObjectData>();
  Frames(1);
  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  // A disabled collider is not found by overlap queries, so the carried plate cannot be dropped
  // onto its own top.
  EXPECT_FALSE(top->GetComponent<eng::Collider2D>()->enabled());
  eng::test::TouchUpWorld({0, -3, 0});
  Seconds(0.2f);
  EXPECT_TRUE(top->GetComponent<eng::Collider2D>()->enabled());
}

TEST_F(ItemMoverTest, ALockLeftHeldWithNothingMovingIsReleasedAfterThreeSeconds) {
  // A drop whose object was destroyed on its way would never give the lock back.
  SetDragLock(true);
  Seconds(2.5f);
  EXPECT_TRUE(ItemMover::stop) << "a lock may be held for a while (a slide, a reset)";
  // Together with the 2.5 s above this makes 3.1 s, just past the limit.
  Seconds(0.6f);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_TRUE(eng::Log::Contains("drag lock held with nothing moving; released"));
  // While a mini-game owns the screen the lock is left alone.
  GameManager::Instance().ForMiniGame = true;
  SetDragLock(true);
  // Four seconds would be long enough for the release if the mini-game flag did not hold it off.
  Seconds(4.0f);
  EXPECT_TRUE(ItemMover::stop);
}

}  // namespace
}  // namespace game::test
