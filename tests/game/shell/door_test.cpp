/*
 * Plays a hinged door and a garage shutter through touches in world space and checks what shows,
 * sounds, locks and loads. DoorTest builds its door from plain sprites, and DoorLeaveTest runs the
 * way out for several targets. GarageDoorTest shares that fixture but makes a sliding shutter
 * instead. The two leave differently: the first door loads its target by name, while the shutter
 * hands a build index to the loading screen. Each test builds its door first, since the helpers
 * read members that the builders fill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/input/CameraController.h"
#include "game/shell/DoorScripts.h"
#include "game/shell/GarageDoor.h"
#include "tests/game/shell/shell_fixture.h"

namespace game::test {
namespace {

class DoorTest : public ShellFixture {
 protected:
  // The base set-up has to come first, because it prepares the sound object and the scene list
  // used here.
  void SetUp() override {
    ShellFixture::SetUp();
    sound->buttonClick = TestClip("click");
    // These names are registered but not put in the build list, so they can be reached by name
    // only. The marker object each one creates proves the arrival.
    E().scenes().RegisterBuilder("2.Exterior", [](eng::Engine& e) { e.CreateObject("InExterior"); });
    E().scenes().RegisterBuilder("3.KitchenLiving", [](eng::Engine& e) { e.CreateObject("InKitchen"); });
    E().scenes().RegisterBuilder("Elsewhere", [](eng::Engine& e) { e.CreateObject("InElsewhere"); });
  }

  // Positions are in world space even for the children. The closed door and the doorway share one
  // place, x 1.2 to 2.8, and the leaf stands to their left, x 0.65 to 1.15; the taps in the tests
  // are chosen from these ranges.
  DoorScripts* MakeDoor(const std::string& target) {
    SceneObject* d = Make("Door", {2, -1, 0});
    closed = Make("Closed", {2, -1, 0}, d);
    AddSprite(closed, {1.6f, 2.8f}, -10);
    doorway = Make("Doorway", {2, -1, 0}, d);
    AddSprite(doorway, {1.6f, 2.8f}, -10);
    leaf = Make("Leaf", {0.9f, -1, 0}, d);
    AddSprite(leaf, {0.5f, 2.8f}, -9);
    LoadNextScene* b = MakeButton(0);  // a button to press; its own click handler is taken away
    // The object is fetched before its LoadNextScene is destroyed; it lives on with its UIButton,
    // which the door then uses.
    button = b->gameObject();
    E().Destroy(b);
    auto* door = d->AddComponent<DoorScripts>();
    door->closeDoor = closed;
    door->openDoor = {doorway, leaf};
    door->nextButton = button->GetComponent<eng::UIButton>();
    door->nextSceneName = target;
    door->openingSound = TestClip("open");
    door->closingSound = TestClip("close");
    Frames(2);
    return door;
  }
  // Down and up fall in separate frames, so that the scripts see a press and then a release.
  void TapWorld(Vec3 p) {
    eng::test::TouchDownWorld(p);
    Frames(1);
    eng::test::TouchUpWorld(p);
    Frames(1);
  }
  // The closed picture must be the opposite of the other three objects. A door switched only in
  // part therefore fails for both values of the argument, not just for one.
  bool Shows(bool closedShown) const {
    return closed->activeSelf() == closedShown && doorway->activeSelf() != closedShown &&
           leaf->activeSelf() != closedShown && button->activeSelf() != closedShown;
  }

  // Null until MakeDoor has run, so Shows may only be called after it.
  SceneObject* closed = nullptr;
  SceneObject* doorway = nullptr;
  SceneObject* leaf = nullptr;
  SceneObject* button = nullptr;
};

TEST_F(DoorTest, ATapOnTheClosedDoorOpensItAndATapOnAnOpenPartGoesIn) {
  DoorScripts* door = MakeDoor("3.KitchenLiving");
  EXPECT_TRUE(Shows(true)) << "closed at the start";
  EXPECT_EQ(E().audio().PlayCount("close"), 0) << "the closing at set-up is silent";
  TapWorld({5, 2, 0});  // beside the door: nothing
  EXPECT_TRUE(Shows(true));
  TapWorld({2, -1, 0});  // on the closed door: it opens
  EXPECT_TRUE(Shows(false));
  EXPECT_EQ(E().audio().PlayCount("open"), 1);
  // On the opening (and the leaf's edge): a child who opened a door wants to go through it, so the
  // door stays open and the way in starts, once.
  TapWorld({2.6f, -1, 0});
  EXPECT_TRUE(Shows(false)) << "not shut again";
  EXPECT_TRUE(door->stop) << "on the way in";
  EXPECT_EQ(E().audio().PlayCount("close"), 0);
  EXPECT_EQ(E().audio().PlayCount("click"), 1) << "as the next button would";
  TapWorld({0.9f, -1, 0});  // on the leaf: already on the way
  EXPECT_EQ(E().audio().PlayCount("click"), 1);
  // The extra 0.2 seconds leave room for the asynchronous load, which needs some frames after the
  // delay is over.
  Seconds(DoorScripts::kLeaveDelay + 0.2f);
  EXPECT_NE(E().FindObject("InKitchen"), nullptr) << "through the door into the kitchen";
}

TEST_F(DoorTest, ASwipeThatStartsOnTheOpenDoorDoesNotGoIn) {
  DoorScripts* door = MakeDoor("3.KitchenLiving");
  TapWorld({2, -1, 0});
  ASSERT_TRUE(Shows(false));
  eng::test::TouchDownWorld({2, -1, 0});
  Frames(1);
  // The finger goes through x 2.8, 3.6, 4.4 and 5.2, so it leaves the doorway, whose right edge is
  // at 2.8, and is lifted well outside it.
  for (int i = 1; i <= 4; ++i) {
    eng::test::TouchMoveWorld({2 + i * 0.8f, -1, 0});
    Frames(1);
  }
  eng::test::TouchUpWorld({5.2f, -1, 0});
  Frames(1);
  EXPECT_FALSE(door->stop) << "a swipe across the door only moves the view";
  EXPECT_TRUE(Shows(false)) << "and leaves the door open";
}

TEST_F(DoorTest, ATapWhileAPopupIsOpenDoesNothing) {
  MakeDoor("3.KitchenLiving");
  // The GameManager is one shared instance, so the flag is put back as soon as the tap is over,
  // before the checks.
  GameManager::Instance().ForUI = true;
  TapWorld({2, -1, 0});
  GameManager::Instance().ForUI = false;
  EXPECT_TRUE(Shows(true));
  EXPECT_EQ(E().audio().PlayCount("open"), 0);
}

// One way out: the scene to go to and the exact report lines expected, where an empty list means
// that nothing may be reported.
struct LeaveCase {
  std::string target;
  std::vector<std::string> events;
};

class DoorLeaveTest : public DoorTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DoorLeaveTest, TheNextButtonLeavesTwoSecondsLaterByNameWithItsReport) {
  const LeaveCase& c = GetParam();
  DoorScripts* door = MakeDoor(c.target);
  TapWorld({2, -1, 0});
  ASSERT_TRUE(button->activeSelf());
  // Cleared after the door was opened, so that only lines written while leaving are collected
  // below.
  eng::Log::Clear();
  button->GetComponent<eng::UIButton>()->onClick.Invoke();
  EXPECT_TRUE(door->stop);
  EXPECT_EQ(E().audio().PlayCount("click"), 1);
  // Just short of the two seconds. The tap's two frames and the 0.3 seconds below then carry the
  // clock past them.
  Seconds(1.9f);
  EXPECT_TRUE(loaded.empty()) << "the curtain closes first";
  TapWorld({2.6f, -1, 0});  // taps on the door are ignored while leaving
  EXPECT_TRUE(Shows(false));
  button->GetComponent<eng::UIButton>()->onClick.Invoke();  // and so are more presses
  Seconds(0.3f);
  Frames(4);  // the asynchronous load takes a few frames
  EXPECT_EQ(loaded, (std::vector<std::string>{c.target}));
  EXPECT_EQ(E().audio().PlayCount("click"), 1);
  std::vector<std::string> events;
  for (const auto& line : eng::Log::Lines())
    if (line.text.rfind("EventReport", 0) == 0) events.push_back(line.text);
  // Whole lists are compared, so a missing, doubled or additional report fails as well as a wrong
  // one.
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(Loading::IsCount, 0) << "no loading screen";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, DoorLeaveTest,
    ::testing::Values(LeaveCase{"3.KitchenLiving", {"EventReport(ExteriorScene, MovedToNextScene)"}},
                      LeaveCase{"2.Exterior", {"EventReport(KitchenScene, MovedToBackScene)"}},
                      LeaveCase{"Elsewhere", {}}),
    [](const auto& info) {
      // A test name may not contain a dot, so the first two characters go: "3.KitchenLiving"
      // becomes "KitchenLiving". "Elsewhere" has no such prefix and would be cut to "sewhere",
      // hence its own name.
      return std::string(info.param.target == "Elsewhere" ? "Other" : info.param.target.substr(2));
    });

class GarageDoorTest : public DoorTest {
 protected:
  // The shutter starts at its lower position with the next control hidden, as the script expects
  // to find them. The control loses its LoadNextScene, so a press runs only what GarageDoor
  // attached.
  GarageDoor* MakeShutter() {
    SceneObject* g = Make("Garage", {0, 0, 0});
    shutter = Make("Shutter", {}, g);
    shutter->SetLocalPosition({0, GarageDoor::kDownY, 0});
    AddSprite(shutter, {4.4f, 3.3f}, -20);
    AddBox(shutter, {4.4f, 3.3f});
    LoadNextScene* b = MakeButton(0);
    next = b->gameObject();
    E().Destroy(b);
    next->SetActive(false);
    auto* door = g->AddComponent<GarageDoor>();
    door->door = shutter;
    door->nextBtn = next;
    door->ShuterSound = TestClip("shutter");
    Frames(2);
    return door;
  }
  // Press and Lift are separate, unlike TapWorld, so that a test can look at the locks while the
  // finger is still down.
  void Press(Vec3 p) {
    eng::test::TouchDownWorld(p);
    Frames(1);
  }
  void Lift(Vec3 p) {
    eng::test::TouchUpWorld(p);
    Frames(1);
  }
  SceneObject* shutter = nullptr;
  SceneObject* next = nullptr;
};

TEST_F(GarageDoorTest, TheShutterSlidesUpInOneSecondAndDownAgain) {
  GarageDoor* door = MakeShutter();
  EXPECT_FALSE(door->DoorState);
  struct Slide {
    float fromY, toY;
    bool stateAfter;
  };
  // Both slides run on the same shutter, the second starting where the first ended.
  for (Slide s : {Slide{GarageDoor::kDownY, GarageDoor::kUpY, true},
                  Slide{GarageDoor::kUpY, GarageDoor::kDownY, false}}) {
    // Kept from before the slide, so the finger lifts where it went down although the shutter has
    // moved on.
    Vec3 at = shutter->position();
    Press(at);
    EXPECT_TRUE(ItemMover::stop) << "the tap holds the drag lock";
    EXPECT_TRUE(CameraController::stop) << "and the camera lock";
    EXPECT_FALSE(shutter->GetComponent<eng::BoxCollider2D>()->enabled()) << "no second tap while it moves";
    EXPECT_TRUE(sound->loopSource->isPlaying());
    EXPECT_EQ(sound->loopSource->clip->name, "shutter");
    if (!s.stateAfter) {
      EXPECT_FALSE(next->activeSelf()) << "the next control goes at once when it starts down";
    }
    Lift(at);
    EXPECT_FALSE(ItemMover::stop) << "lifting the finger frees dragging even while it moves";
    EXPECT_FALSE(CameraController::stop);
    Seconds(0.5f);
    float mid = shutter->localPosition().y;
    // The smaller and the larger end are worked out, because the same check serves the way up and
    // the way down.
    EXPECT_TRUE(mid > std::min(s.fromY, s.toY) && mid < std::max(s.fromY, s.toY)) << mid;
    Press(shutter->position());  // a tap while it moves does nothing
    Lift(shutter->position());
    // 0.5 and 0.55 seconds and the frames of the tap between them exceed the one second. Had that
    // tap restarted or reversed the slide, the shutter would not be at its end now.
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(shutter->localPosition().y, s.toY);
    EXPECT_EQ(door->DoorState, s.stateAfter);
    EXPECT_EQ(next->activeSelf(), s.stateAfter);
    EXPECT_TRUE(shutter->GetComponent<eng::BoxCollider2D>()->enabled());
    EXPECT_FALSE(sound->loopSource->isPlaying());
  }
}

TEST_F(GarageDoorTest, IgnoresTapsBesideItDuringADragAPopupOrAMiniGame) {
  GarageDoor* door = MakeShutter();
  Press({6, 3, 0});
  Lift({6, 3, 0});
  GameManager& gm = GameManager::Instance();
  // Each flag is raised alone and lowered again, so each must block the tap by itself.
  for (bool* flag : {&gm.ForUI, &gm.ForMiniGame}) {
    *flag = true;
    Press(shutter->position());
    Lift(shutter->position());
    *flag = false;
  }
  // The hand is full only during the press and empty at the lift, so it is the press that must be
  // refused.
  SetInHand(closed = Make("Held"));
  Press(shutter->position());
  SetInHand(nullptr);
  Lift(shutter->position());
  // Longer than a whole slide, so a shutter that had started after all would be seen away from its
  // lower position.
  Seconds(1.2f);
  EXPECT_FALSE(door->DoorState);
  EXPECT_FLOAT_EQ(shutter->localPosition().y, GarageDoor::kDownY);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(GarageDoorTest, AFingerLiftedElsewhereLeavesAnotherLockAlone) {
  MakeShutter();
  // The drag lock is shared, and the door may free it only after a tap of its own. It is released
  // by hand at the end so that it does not outlast the test.
  SetDragLock(true);  // say, a cup travelling to its point
  Press({6, 3, 0});
  Lift({6, 3, 0});
  EXPECT_TRUE(ItemMover::stop);
  SetDragLock(false);
}

TEST_F(GarageDoorTest, TheNextControlClosesTheCurtainAndAsksForTheGarageASecondLater) {
  GarageDoor* door = MakeShutter();
  Press(shutter->position());
  Lift(shutter->position());
  Seconds(1.1f);
  ASSERT_TRUE(next->activeSelf());
  next->GetComponent<eng::UIButton>()->onClick.Invoke();
  door->ChangeScene();  // a second press changes nothing
  // 0.9 and then 0.2 seconds bracket the one second delay: nothing is loaded before it, and the
  // loading screen is there after it.
  Seconds(0.9f);
  EXPECT_TRUE(loaded.empty());
  Seconds(0.2f);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Loading"}));
  EXPECT_EQ(Loading::SceneToLoad, GarageDoor::kGarageBuildIndex);
  // The loading screen was asked for once, although the button and the direct call both wanted the
  // change.
  EXPECT_EQ(Loading::IsCount, 1);
}

TEST_F(GarageDoorTest, EveryEnableStartsItDown) {
  GarageDoor* door = MakeShutter();
  // Set by hand without any slide, so only switching the script off and on can have brought the
  // state back to false.
  door->DoorState = true;
  door->SetEnabled(false);
  door->SetEnabled(true);
  EXPECT_FALSE(door->DoorState);
}

}  // namespace
}  // namespace game::test
