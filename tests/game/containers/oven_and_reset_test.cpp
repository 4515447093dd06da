/*
 * Tests two helpers that work together with a locker: one makes an object sent home by a reset
 * follow the locker's state, the other bakes food behind a shut door. The reset cases take a cup
 * out of an open locker, set the locker's state and send the cup home. The oven tests put food on
 * the inner point, shut the door and tap the knobs. Baking then runs for four seconds, changes the
 * food's picture and opens the door, so the waits here are measured against that time.
 */
#include "engine/core/Time.h"
#include "game/containers/ForBaking.h"
#include "game/containers/ForHandlingLockerOnReset.h"
#include "tests/game/containers/container_fixture.h"

namespace game::test {
namespace {

// ---------------------------------------------------------------------------------------------
// A reset that sends an object home into a locker

struct ResetCase {
  const char* name;
  bool lockerOpen;
  bool hidden;
  // The expected result; the two flags above it are the conditions.
  bool draggableAfterReset;
};

class ResetGuardTest : public ContainerFixture, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetGuardTest, TheObjectPutBackFollowsTheLockersState) {
  const ResetCase& c = GetParam();
  PlacingObjectData* shelf = MakeShelf("Shelf", {0, 1, 0});
  LockerObject* door = MakeDoor("Door", {-1, 1, 0}, shelf);
  door->isToHideAlsoWhenClosed = c.hidden;
  SceneObject* point = shelf->arrayOfPoints[0].get();
  // The helper sits on the home point itself, the object that becomes the cup's parent again when
  // the reset puts it back.
  point->AddComponent<ForHandlingLockerOnReset>()->myLocker = door;
  Interactable* cup = MakeItemOn("Cup", point);
  Frames(2);
  // The cup starts locked in, so the door has to be opened and fully turned before the cup can be
  // dragged away.
  door->CurrentState(lockerState::open);
  Seconds(LockerObject::kTurnSeconds + 0.05f);
  DragTo(cup->gameObject()->position(), {5, -3.5f, 0});
  ASSERT_EQ(cup->gameObject()->parent(), nullptr);
  if (!c.lockerOpen) {
    door->CurrentState(lockerState::close);
    Seconds(LockerObject::kTurnSeconds + 0.05f);
  }
  cup->ResetMe();
  // Gives the helper time to react after the cup has returned to its point.
  Frames(2);
  EXPECT_EQ(cup->gameObject()->parent(), point);
  // Hidden with its area, or pinned on it: either way a finger cannot take it.
  EXPECT_EQ(cup->isAllowToDrag && cup->gameObject()->activeInHierarchy(), c.draggableAfterReset);
  // The cup is out of sight in one case alone, when the locker hides its contents and is shut.
  EXPECT_EQ(cup->gameObject()->activeInHierarchy(), !c.hidden || c.lockerOpen);
  DragTo(cup->gameObject()->position(), {5, -3.5f, 0});
  EXPECT_EQ(cup->gameObject()->parent() == nullptr, c.draggableAfterReset);
  // In the open case the drag above has carried the cup off again, so it is sent home for the last
  // check.
  if (c.draggableAfterReset) cup->ResetMe();
  // Opening frees it in every case.
  door->CurrentState(lockerState::open);
  Seconds(LockerObject::kTurnSeconds + 0.05f);
  EXPECT_TRUE(cup->isAllowToDrag);
  EXPECT_TRUE(cup->gameObject()->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Cases, ResetGuardTest,
                         ::testing::Values(ResetCase{"IntoAnOpenLocker", true, false, true},
                                           ResetCase{"IntoAClosedLocker", false, false, false},
                                           ResetCase{"IntoAClosedHiddenLocker", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The oven

class OvenTest : public ContainerFixture {
 protected:
  void SetUp() override {
    ContainerFixture::SetUp();
    inside = MakeShelf("OvenInside", {0, 1, 0}, 1);
    door = MakeFridge("OvenDoor", {0, 1, 0}, inside);
    // The knobs cover y from 2.6 to 3.4, well above the door around y 1, so a tap on them cannot
    // reach the door instead.
    SceneObject* ovenObject = Make("Oven", {0, 3, 0});  // the knobs above the door
    AddBox(ovenObject, {2, 0.8f});
    SceneObject* glow = Make("Glow", {0, 1, 0});
    overlay = AddSprite(glow, {2, 1.2f}, 40);
    oven = ovenObject->AddComponent<ForBaking>();
    // The oven is given the point inside, not the shelf: the food becomes a child of that point.
    oven->OvenPlacingArea = inside->arrayOfPoints[0];
    oven->ovenDoor = door;
    oven->Chicken = overlay;
    // The name is what FoodLook compares: "roast" for the baked picture, "test" for the raw one.
    oven->BakedChicken = TestSprite({0.6f, 0.6f}, {0.5f, 0.5f}, "roast");
    oven->bakingSound = TestClip("hum");
    chicken = MakeItem("Chicken", {5, -3.5f, 0});
    Accept(chicken, inside);
    Frames(2);
  }
  /// Opens the door, puts the chicken in and shuts the door again.
  void PutTheChickenIn() {
    door->CurrentState(lockerState::open);
    // Long enough for the fridge-style door to free its area, without which the drop would be
    // refused.
    Seconds(0.2f);
    DragTo(chicken->gameObject()->position(), {0, 1, 0});
    // A failed ASSERT leaves this helper but not the test that called it, so the checks there
    // still run.
    ASSERT_EQ(chicken->gameObject()->parent(), inside->arrayOfPoints[0].get());
    door->CurrentState(lockerState::close);
    Frames(2);
  }
  std::string FoodLook() { return chicken->Renderers()[0]->sprite->name; }

  PlacingObjectData* inside = nullptr;
  LockerObject* door = nullptr;
  ForBaking* oven = nullptr;
  eng::SpriteRenderer* overlay = nullptr;
  Interactable* chicken = nullptr;
  const Vec3 knobs{0, 3, 0};
};

TEST_F(OvenTest, StartsTransparentAndDeaf) {
  EXPECT_EQ(overlay->color.a, 0);
  EXPECT_FALSE(oven->ready());
  Tap(knobs);
  EXPECT_FALSE(oven->baking());
}

TEST_F(OvenTest, BakesForFourSecondsBehindTheShutDoorThenOpensIt) {
  PutTheChickenIn();
  EXPECT_TRUE(oven->ready());
  Tap(knobs);
  EXPECT_TRUE(oven->baking());
  EXPECT_EQ(Played("hum"), 1);
  EXPECT_FALSE(ItemMover::stop);  // the tap's locks are back
  EXPECT_FALSE(CameraController::stop);
  Seconds(2);
  // Two of the four seconds have passed, so the overlay is half opaque. The tolerance of 0.05
  // equals 0.2 seconds of baking.
  EXPECT_NEAR(overlay->color.a, 0.5f, 0.05f);
  Tap({0.5f, 1, 0});  // the door ignores taps while the food browns
  EXPECT_EQ(door->CurrentState(), lockerState::close);
  EXPECT_EQ(FoodLook(), "test");
  // Makes 4.1 seconds in all, just past the end of the baking.
  Seconds(2.1f);
  EXPECT_FALSE(oven->baking());
  EXPECT_EQ(FoodLook(), "roast");
  EXPECT_EQ(overlay->color.a, 0);
  EXPECT_EQ(door->CurrentState(), lockerState::open);
  EXPECT_EQ(Played("open"), 2);  // one by hand, one by the oven
  // The oven opens the door like any other opening, so the food is still locked for the short
  // delay.
  Seconds(0.2f);
  EXPECT_TRUE(chicken->isAllowToDrag);
  // The door answers taps again.
  Tap({-1.6f, 1, 0});
  EXPECT_EQ(door->CurrentState(), lockerState::close);
}

struct OvenCase {
  const char* name;
  bool foodIn;
  bool doorShut;
};

// Inherits the oven's SetUp and adds the parameter, so the four cases start from the same scene.
class OvenReadyTest : public OvenTest, public ::testing::WithParamInterface<OvenCase> {};

TEST_P(OvenReadyTest, BakesOnlyWithFoodInsideAndTheDoorShut) {
  const OvenCase& c = GetParam();
  // This leaves the door shut, so the opening below comes after it. With no food the door is still
  // shut from the start.
  if (c.foodIn) PutTheChickenIn();
  if (!c.doorShut) {
    door->CurrentState(lockerState::open);
    Frames(2);
  }
  Tap(knobs);
  EXPECT_EQ(oven->baking(), c.foodIn && c.doorShut);
  // Also waited out when nothing bakes, to show that the food does not change later either.
  Seconds(4.2f);
  EXPECT_EQ(FoodLook(), c.foodIn && c.doorShut ? "roast" : "test");
}

INSTANTIATE_TEST_SUITE_P(Cases, OvenReadyTest,
                         ::testing::Values(OvenCase{"Empty", false, true}, OvenCase{"DoorOpen", true, false},
                                           OvenCase{"EmptyAndOpen", false, false},
                                           OvenCase{"Ready", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OvenTest, ATapWithAPopupOpenDoesNotBake) {
  PutTheChickenIn();
  GameManager::Instance().ForUI = true;
  Tap(knobs);
  EXPECT_FALSE(oven->baking());
  // The oven is still ready: an open popup blocks the tap, not the conditions for baking.
  EXPECT_TRUE(oven->ready());
}

}  // namespace
}  // namespace game::test
