/*
 * Drives lockers with touches and passing time, then checks their state, their sounds and what may
 * be dragged in or out. Behaviour common to both kinds runs twice through a Mode parameter, while
 * input guards, the turn and the picture swap have cases of their own. The shelf and its contents
 * are built before the locker that refers to them, and a few frames pass before the first touch.
 * Opening changes the state at once but frees the contents later, whereas closing locks them
 * immediately, so the cases wait after an opening and not before checking a lock.
 */
#include <cmath>

#include "engine/tween/Tweens.h"
#include "tests/game/containers/container_fixture.h"

namespace game::test {
namespace {

/// The two ways a locker opens, run through the same cases.
enum class Mode { Turning, Pictures };

// Holds what differs between the modes, the tap points and the waiting time, so that the cases
// need not know which locker they run on. The cup lies on point 0 and point 1 stays empty as a
// place to drop on.
class LockerModesTest : public ContainerFixture, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    ContainerFixture::SetUp();
    shelf = MakeShelf("Shelf", {0, 1, 0});
    cup = MakeItemOn("Cup", shelf->arrayOfPoints[0].get());
    Accept(cup, shelf);
    if (GetParam() == Mode::Turning) {
      locker = MakeDoor("Door", {-1, 1, 0}, shelf);
      openTap = {-0.95f, 1, 0};  // near the hinge: inside the turned door too, clear of the cup
      closedTap = {0.5f, 1, 0};
      freedAfter = LockerObject::kTurnSeconds;
    } else {
      locker = MakeFridge("Fridge", {0, 1, 0}, shelf);
      // The open picture is 1 wide around x -1.6, so it spans -2.1 to -1.1 and lies clear of the
      // closed one, which spans -1 to 1.
      openTap = {-1.6f, 1, 0};
      closedTap = {0.5f, 1, 0};
      freedAfter = LockerObject::kUnlockDelay;
    }
    Frames(2);
  }
  /// Opens with a tap and waits until the contents are free.
  void Open() {
    // The locker must be closed here: once open, it no longer lies under this point.
    Tap(closedTap);
    Seconds(freedAfter + 0.1f);
  }

  PlacingObjectData* shelf = nullptr;
  Interactable* cup = nullptr;
  LockerObject* locker = nullptr;
  Vec3 openTap, closedTap;
  // Seconds from the opening until the contents can be dragged: the whole turn for a door, a short
  // delay for pictures.
  float freedAfter = 0;
};

// The closing at the start makes no sound, unlike a later closing through CurrentState, so sound
// counts in the other cases begin at 0.
TEST_P(LockerModesTest, StartsClosedSilentlyWithWhatIsInsideLocked) {
  EXPECT_EQ(locker->CurrentState(), lockerState::close);
  EXPECT_FALSE(Free(cup));
  EXPECT_FALSE(Takes(shelf));
  EXPECT_EQ(Played("close"), 0);
  EXPECT_EQ(Played("open"), 0);
}

TEST_P(LockerModesTest, ATapOpensWithItsSoundAndFreesTheContentsOnlyWhenOpen) {
  Tap(closedTap);
  EXPECT_EQ(locker->CurrentState(), lockerState::open);
  EXPECT_EQ(Played("open"), 1);
  EXPECT_FALSE(Free(cup));  // the turn or the short wait is still under way
  Seconds(freedAfter + 0.05f);
  EXPECT_TRUE(Free(cup));
  EXPECT_TRUE(Takes(shelf));
  EXPECT_FALSE(CameraController::stop);
  EXPECT_FALSE(ItemMover::stop);
}

// The cup is still locked when the finger lands on it. Even if that touch opens the locker, the
// release of the contents comes too late for this drag.
TEST_P(LockerModesTest, TheShutLockerKeepsTheCupInAndTakesNothing) {
  Vec3 cupAt = cup->gameObject()->position();
  DragTo(cupAt, {5, -3.5f, 0});
  EXPECT_EQ(cup->gameObject()->parent(), shelf->arrayOfPoints[0].get());
  EXPECT_NEAR(glm::distance(cup->gameObject()->position(), cupAt), 0, 1e-4);
  // A finger put down on a closed fridge opens it (the cup stayed all the same): shut it again.
  if (GetParam() == Mode::Pictures) {
    EXPECT_EQ(locker->CurrentState(), lockerState::open);
  }
  // Closing explicitly gives both modes the same starting point, whatever the drag did, and the
  // wait lets a door swing back before the next drop.
  locker->CurrentState(lockerState::close);
  Seconds(LockerObject::kTurnSeconds + 0.05f);

  // The mug is free and accepts the shelf, and point 1 is empty, so the shut locker is the one
  // thing left to refuse it.
  Interactable* mug = MakeItem("Mug", {5, -3.5f, 0});
  Accept(mug, shelf);
  Frames(1);
  DragTo(mug->gameObject()->position(), shelf->arrayOfPoints[1]->position());
  EXPECT_NE(mug->gameObject()->parent(), shelf->arrayOfPoints[1].get());
  EXPECT_FALSE(mug->ChildOfPAO);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_P(LockerModesTest, OpenCupIsTakenOutPutBackAndLockedAgainByTheClosing) {
  Open();
  DragTo(cup->gameObject()->position(), {5, -3.5f, 0});
  EXPECT_EQ(cup->gameObject()->parent(), nullptr);
  // The drop lands 0.2 beside the point and must still settle on it.
  DragTo(cup->gameObject()->position(), shelf->arrayOfPoints[1]->position() + Vec3(0.2f, 0, 0));
  ASSERT_EQ(cup->gameObject()->parent(), shelf->arrayOfPoints[1].get());
  EXPECT_TRUE(cup->ChildOfPAO);
  Tap(openTap);
  EXPECT_EQ(locker->CurrentState(), lockerState::close);
  EXPECT_EQ(Played("close"), 1);
  EXPECT_FALSE(Free(cup));  // locked at once, before the door has moved back
  EXPECT_FALSE(Takes(shelf));
}

TEST_P(LockerModesTest, HiddenWhileClosedShowsTheAreaWithItsContentsOnlyOnceOpen) {
  locker->isToHideAlsoWhenClosed = true;
  // The hiding flag was set after the start, so closing again is what applies it.
  locker->CurrentState(lockerState::close);
  EXPECT_FALSE(shelf->gameObject()->activeInHierarchy());
  EXPECT_FALSE(cup->gameObject()->activeInHierarchy());
  Tap(closedTap);
  // Half the wait shows that the contents do not appear together with the tap; the second half
  // plus a margin passes the moment of release.
  Seconds(freedAfter * 0.5f);
  EXPECT_FALSE(cup->gameObject()->activeInHierarchy());
  Seconds(freedAfter * 0.5f + 0.05f);
  EXPECT_TRUE(cup->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Free(cup));
  EXPECT_TRUE(Takes(shelf));
}

TEST_P(LockerModesTest, SettingCloseOnAClosedLockerPlaysTheSoundAndLocksAgain) {
  // Freeing the cup by hand makes the second closing visible: a setter that returned early for an
  // unchanged state would leave it draggable.
  cup->isAllowToDrag = true;
  locker->CurrentState(lockerState::close);
  EXPECT_EQ(Played("close"), 1);
  EXPECT_FALSE(Free(cup));
}

TEST_P(LockerModesTest, ANotIndependentLockerIgnoresTapsButObeysItsState) {
  // The flag changes while the component is off, so whatever enabling sets up already sees the new
  // value.
  locker->SetEnabled(false);
  locker->isWorkingIndependently = false;
  locker->SetEnabled(true);
  Tap(closedTap);
  EXPECT_EQ(locker->CurrentState(), lockerState::close);
  locker->CurrentState(lockerState::open);
  Seconds(freedAfter + 0.1f);
  EXPECT_TRUE(Free(cup));
}

TEST_P(LockerModesTest, AClosingRightAfterAnOpeningStaysLocked) {
  Tap(closedTap);
  locker->CurrentState(lockerState::close);
  // Waits past the moment when the interrupted opening would have freed the cup, so a release left
  // pending would show up here.
  Seconds(freedAfter + 0.2f);
  EXPECT_FALSE(Free(cup));
  EXPECT_FALSE(Takes(shelf));
}

INSTANTIATE_TEST_SUITE_P(BothModes, LockerModesTest, ::testing::Values(Mode::Turning, Mode::Pictures),
                         [](const auto& info) {
                           // The text becomes part of the test name, where GoogleTest accepts no
                           // spaces or punctuation.
                           return info.param == Mode::Turning ? "Turning" : "Pictures";
                         });

// ---------------------------------------------------------------------------------------------
// Guards: a tap belongs to the locker only when nothing else owns the input.

struct Guard {
  const char* name;
  // A plain function pointer, so the lambdas given below cannot capture anything and get the
  // fixture and the toy as arguments.
  void (*raise)(ContainerFixture&, Interactable* toy);
};

class LockerGuardTest : public ContainerFixture, public ::testing::WithParamInterface<Guard> {};

TEST_P(LockerGuardTest, ATapDoesNothing) {
  PlacingObjectData* shelf = MakeShelf("Shelf", {0, 1, 0});
  LockerObject* door = MakeDoor("Door", {-1, 1, 0}, shelf);
  Interactable* toy = MakeItem("Toy", {6, -3.5f, 0});
  Frames(2);
  // The guard goes up after the locker has started and before the finger lands, so it is the touch
  // that is held back, not the setup.
  GetParam().raise(*this, toy);
  eng::test::TouchDownWorld({0.5f, 1, 0});
  Frames(1);
  EXPECT_EQ(door->CurrentState(), lockerState::close);
  EXPECT_FALSE(door->turning());
  EXPECT_EQ(Played("open"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, LockerGuardTest,
    ::testing::Values(
        Guard{"PopupOpen", [](ContainerFixture&, Interactable*) { GameManager::Instance().ForUI = true; }},
        Guard{"MiniGame",
              [](ContainerFixture&, Interactable*) { GameManager::Instance().ForMiniGame = true; }},
        Guard{"Dragging", [](ContainerFixture&, Interactable* toy) { SetInHand(toy->gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Turning

class TurningLockerTest : public ContainerFixture {
 protected:
  void SetUp() override {
    ContainerFixture::SetUp();
    shelf = MakeShelf("Shelf", {0, 1, 0});
    cup = MakeItemOn("Cup", shelf->arrayOfPoints[0].get());
    door = MakeDoor("Door", {-1, 1, 0}, shelf, 70);
    Frames(2);
  }
  float AngleY() { return door->gameObject()->localEulerAngles().y; }
  PlacingObjectData* shelf = nullptr;
  Interactable* cup = nullptr;
  LockerObject* door = nullptr;
};

TEST_F(TurningLockerTest, TurnsToItsAngleInASecondIgnoringTapsOnTheWay) {
  Tap({0.5f, 1, 0});
  EXPECT_TRUE(door->turning());
  EXPECT_FALSE(CameraController::stop);  // the touch ended, its camera lock is back
  Seconds(0.4f);
  float midway = AngleY();
  EXPECT_GT(midway, 5);
  EXPECT_LT(midway, 70);
  // This point lies inside the door both shut and open, so a missed door cannot explain why the
  // tap has no effect.
  Tap({-0.95f, 1, 0});  // inside the turning door: ignored
  EXPECT_EQ(door->CurrentState(), lockerState::open);
  EXPECT_EQ(Played("close"), 0);
  // 0.4 and 0.65 make 1.05 seconds, and the frames of the taps come on top, so the turn is over
  // here.
  Seconds(0.65f);
  EXPECT_NEAR(AngleY(), 70, 0.5f);
  EXPECT_FALSE(door->turning());
  EXPECT_TRUE(Free(cup));
  // The open door is narrow: its touch area shrank towards the hinge.
  Tap({0.5f, 1, 0});
  // Turned by 70 degrees, the door of 2 units looks 2 * cos 70 = 0.68 wide and reaches from x -1
  // to about -0.32. A tap at 0.5 misses it, one at -0.95 hits.
  EXPECT_EQ(door->CurrentState(), lockerState::open);
  Tap({-0.95f, 1, 0});
  EXPECT_EQ(door->CurrentState(), lockerState::close);
  Seconds(1.05f);
  // Adding 360 and taking the remainder makes a shut door reported as 360 count as 0 too.
  EXPECT_NEAR(std::fmod(AngleY() + 360, 360), 0, 0.5f);
}

TEST_F(TurningLockerTest, ATapOnTheDoorTakesTheCameraLockAndItsEndGivesBackOnlyWhatItTook) {
  eng::test::TouchDownWorld({0.5f, 1, 0});
  Frames(1);
  EXPECT_TRUE(CameraController::stop);
  // The lock is set between touch and release, so a release that cleared both locks would wrongly
  // free the drag as well.
  SetDragLock(true);  // a drop elsewhere holds the drag lock while its object travels
  eng::test::TouchUpWorld({0.5f, 1, 0});
  Frames(1);
  EXPECT_FALSE(CameraController::stop);
  EXPECT_TRUE(ItemMover::stop);
}

TEST_F(TurningLockerTest, ATapBesideTheDoorDoesNothing) {
  Tap({4, 1, 0});
  EXPECT_EQ(door->CurrentState(), lockerState::close);
  EXPECT_FALSE(CameraController::stop);
}

// ---------------------------------------------------------------------------------------------
// Pictures

TEST_F(ContainerFixture, PicturesSwapAtOnceAndAClosedPictureWithoutItsColliderIsDead) {
  PlacingObjectData* shelf = MakeShelf("Shelf", {0, 1, 0});
  LockerObject* fridge = MakeFridge("Fridge", {0, 1, 0}, shelf, true);
  Frames(2);
  SceneObject* closed = fridge->CloseStateImage.get();
  SceneObject* open = fridge->OpenStateImage[0].get();
  EXPECT_TRUE(closed->activeSelf());
  EXPECT_FALSE(open->activeSelf());
  Tap({0.5f, 1, 0});
  EXPECT_EQ(fridge->CurrentState(), lockerState::open);
  EXPECT_FALSE(closed->activeSelf());
  EXPECT_TRUE(open->activeSelf());
  // The open picture's collider switched off: a tap on it is ignored altogether.
  open->GetComponent<eng::Collider2D>()->SetEnabled(false);
  Tap({-1.6f, 1, 0});
  EXPECT_EQ(fridge->CurrentState(), lockerState::open);
  EXPECT_FALSE(CameraController::stop);
  // Switching the collider back on and repeating the same tap proves that the collider alone
  // decided the outcome.
  open->GetComponent<eng::Collider2D>()->SetEnabled(true);
  Tap({-1.6f, 1, 0});
  EXPECT_EQ(fridge->CurrentState(), lockerState::close);
  EXPECT_TRUE(closed->activeSelf());
}

TEST_F(ContainerFixture, AnAreaWithoutPointsLocksEveryObjectLyingInIt) {
  // With no points the fruit are children of the area object itself, so the locker has to find
  // them there. Two of them show that it does not stop at the first.
  PlacingObjectData* basket = MakeArea("Basket", {0, 1, 0}, {2, 1}, 0);
  Interactable* apple = MakeItem("Apple", {-0.5f, 1, 0}, {0.6f, 0.6f}, 25, basket->gameObject());
  Interactable* pear = MakeItem("Pear", {0.5f, 1, 0}, {0.6f, 0.6f}, 25, basket->gameObject());
  LockerObject* lid = MakeDoor("Lid", {-1, 1, 0}, basket);
  Frames(2);
  EXPECT_FALSE(Free(apple));
  EXPECT_FALSE(Free(pear));
  lid->CurrentState(lockerState::open);
  Seconds(1.05f);
  EXPECT_TRUE(Free(apple));
  EXPECT_TRUE(Free(pear));
}

}  // namespace
}  // namespace game::test
