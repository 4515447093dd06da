/*
 * Tests two openings that are not lockers: a curtain that plays an animation clip and a cell door
 * whose gate slides sideways. Both lock the areas they are given when they shut and free them some
 * time after a tap opens them, the curtain after a tenth of a second and the cell door once its
 * slide has ended. The fixtures wire up the handler completely before they run the first two
 * frames, because the starting state is applied then. The tap points follow from the sizes and
 * positions chosen here, so a change to one needs a look at the other.
 */
#include <memory>

#include "engine/anim/AnimationPlayer.h"
#include "game/containers/CellDoorHandler.h"
#include "game/containers/CurtainHandler.h"
#include "tests/game/containers/container_fixture.h"

namespace game::test {
namespace {

// Makes a half-second clip in memory that takes the horizontal scale from one value to the other.
// The last key sits at 0.5, the same as the length, so the end value is reached as the clip ends.
// The returned reference shares ownership of the clip, which therefore outlives this function.
eng::AssetRef<eng::AnimationClip> ScaleClip(const std::string& name, float from, float to) {
  auto c = std::make_shared<eng::AnimationClip>();
  c->name = name;
  c->length = 0.5f;
  c->tracks.push_back({"", "localScale.x", {{0, from}, {0.5f, to}}, {}});
  return eng::AssetRef<eng::AnimationClip>(c, name);
}

// ---------------------------------------------------------------------------------------------
// Curtains

class CurtainTest : public ContainerFixture {
 protected:
  void SetUp() override {
    ContainerFixture::SetUp();
    sill = MakeShelf("Sill", {0, 1, 0});
    teddy = MakeItemOn("Teddy", sill->arrayOfPoints[0].get());
    Accept(teddy, sill);
    SceneObject* handler = Make("Curtains", {-1, 1, 0});
    picture = Make("Curtain", {}, handler);
    picture->SetLocalPosition({0, 0, 0});
    auto* sr = AddSprite(picture, {2, 1.6f}, 30);
    // The handler stands at x -1, so the closed picture covers -1 to 1 and the open one, a quarter
    // as wide, covers -1 to -0.5. The taps rely on this: x 0.5 hits just the closed look, x -0.95
    // hits both.
    sr->sprite = TestSprite({2, 1.6f}, {0, 0.5f});  // hangs from its left edge
    picture->SetLocalScale({0.25f, 1, 1});          // the open look
    auto* anim = picture->AddComponent<eng::AnimationPlayer>();
    // The order matters below, where the handler takes clip 1 for opening and clip 0 for closing.
    anim->clips = {ScaleClip("closeCurtain", 0.25f, 1), ScaleClip("openCurtain", 1, 0.25f)};
    curtain = handler->AddComponent<CurtainHandler>();
    curtain->CurtainObject = picture;
    curtain->OpenClip = anim->clips[1];
    curtain->CloseClip = anim->clips[0];
    curtain->openingSound = TestClip("open");
    curtain->closingSound = TestClip("close");
    curtain->arrayOfAreaUnderConsidration.emplace_back(sill->gameObject()->GetComponent<eng::Collider2D>());
    Frames(2);
  }
  eng::AnimationPlayer* Anim() { return picture->GetComponent<eng::AnimationPlayer>(); }
  PlacingObjectData* sill = nullptr;
  Interactable* teddy = nullptr;
  SceneObject* picture = nullptr;
  CurtainHandler* curtain = nullptr;
};

TEST_F(CurtainTest, StartsDrawnShutSilentlyWithTheSillLocked) {
  EXPECT_EQ(curtain->CurrentState(), curtainState::close);
  // The closing clip does play at the start; it is the sound alone that is left out.
  EXPECT_TRUE(Anim()->IsPlaying("closeCurtain"));
  EXPECT_EQ(Played("close"), 0);
  EXPECT_FALSE(Free(teddy));
  EXPECT_FALSE(Takes(sill));
  // The open look is a quarter as wide as the closed one, both hanging from the left edge.
  EXPECT_NEAR(curtain->closedBounds().size().x, 2, 1e-3);
  EXPECT_NEAR(curtain->openBounds().size().x, 0.5f, 1e-3);
}

TEST_F(CurtainTest, ATapDrawsItOpenAndTheSillIsFreeATenthOfASecondLater) {
  // Lets the half-second closing clip of the start run out, so the tap meets a curtain at rest.
  Seconds(0.6f);
  Tap({0.5f, 1, 0});  // inside the closed curtain, outside the open one
  EXPECT_EQ(curtain->CurrentState(), curtainState::open);
  EXPECT_TRUE(Anim()->IsPlaying("openCurtain"));
  EXPECT_EQ(Played("open"), 1);
  EXPECT_FALSE(Free(teddy));
  // The sill is free while the opening clip still has about 0.4 seconds to go: the unlocking does
  // not wait for the picture.
  Seconds(0.1f);
  EXPECT_TRUE(Free(teddy));
  EXPECT_TRUE(Takes(sill));
  // Now 0.6 seconds have passed since the tap, more than the clip's length, so the scale has
  // settled at its open value.
  Seconds(0.5f);
  EXPECT_NEAR(picture->localScale().x, 0.25f, 1e-3);
  // The drawn-back curtain is tapped only on its narrow open look.
  Tap({0.5f, 1, 0});
  EXPECT_EQ(curtain->CurrentState(), curtainState::open);
  Tap({-0.95f, 1, 0});  // beside the teddy, which a finger would pick up first
  EXPECT_EQ(curtain->CurrentState(), curtainState::close);
  EXPECT_EQ(Played("close"), 1);
  EXPECT_FALSE(Free(teddy));
}

TEST_F(CurtainTest, NothingIsTakenOrDroppedBehindTheShutCurtain) {
  Interactable* ball = MakeItem("Ball", {5, -3.5f, 0});
  Accept(ball, sill);
  Frames(1);
  // Aims at point 1 because the teddy sits on point 0; the ball is turned away by the curtain and
  // not by a taken place.
  DragTo(ball->gameObject()->position(), sill->arrayOfPoints[1]->position());
  EXPECT_FALSE(ball->ChildOfPAO);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(CurtainTest, IgnoresTapsWhileAPopupIsOpen) {
  GameManager::Instance().ForUI = true;
  Tap({0.5f, 1, 0});
  EXPECT_EQ(curtain->CurrentState(), curtainState::close);
}

// ---------------------------------------------------------------------------------------------
// Cell doors

class CellDoorTest : public ContainerFixture {
 protected:
  // Builds a hutch with one animal and a cage in front of it, in the wanted starting state. It
  // must be called once at the beginning of each test, as it fills the members the checks read.
  CellDoorHandler* MakeCage(bool startsOpen) {
    hutch = MakeShelf("Hutch", {0, 1, 0}, 1);
    bunny = MakeItemOn("Bunny", hutch->arrayOfPoints[0].get());
    Accept(bunny, hutch);
    SceneObject* cage = Make("Cage", {0, 1, 0});
    gate = Make("Gate", {}, cage);
    gate->SetLocalPosition({CellDoorHandler::kShutX, 0, 0});
    AddSprite(gate, {1.4f, 1.6f}, 40);
    SceneObject* shut = Make("ShutLatch", {}, cage);
    // The two latches are 1.4 wide and sit at 1.55 and -1.37, so they cover 0.85 to 2.25 and -2.07
    // to -0.67. They do not touch, and a tap can mean one of them at most.
    shut->SetLocalPosition({1.55f, 0, 0});
    AddBox(shut, {1.4f, 1.6f}, true);
    SceneObject* open = Make("OpenLatch", {}, cage);
    open->SetLocalPosition({-1.37f, 0, 0});
    AddBox(open, {1.4f, 1.6f}, true);
    green = Make("Green", {}, cage);
    red = Make("Red", {}, cage);
    cell = cage->AddComponent<CellDoorHandler>();
    cell->Gate = gate;
    cell->OpenState = open->GetComponent<eng::Collider2D>();
    cell->CloseState = shut->GetComponent<eng::Collider2D>();
    cell->AreaToEffect.emplace_back(hutch->gameObject()->GetComponent<eng::Collider2D>());
    cell->GreenLight = green;
    cell->Redight = red;
    // Has to be set before the frames below, in which the door takes up its starting state.
    cell->isOpen = startsOpen;
    cell->OpenSound = TestClip("open");
    cell->CloseSound = TestClip("close");
    Frames(2);
    return cell;
  }
  PlacingObjectData* hutch = nullptr;
  Interactable* bunny = nullptr;
  SceneObject *gate = nullptr, *green = nullptr, *red = nullptr;
  CellDoorHandler* cell = nullptr;
  // World positions: the cage stands at (0, 1), so the latches' local x stays as it is and y
  // becomes 1.
  const Vec3 shutTap{1.55f, 1, 0}, openTap{-1.37f, 1, 0};
};

TEST_F(CellDoorTest, StartsShutSilentlyRedLitWithTheBunnyLocked) {
  MakeCage(false);
  // Taps are ignored during a slide, so the tests let a little more than the half second of one
  // pass before they touch the door.
  Seconds(0.55f);
  EXPECT_EQ(Played("close"), 0);
  EXPECT_EQ(Played("open"), 0);
  EXPECT_TRUE(red->activeSelf());
  EXPECT_FALSE(green->activeSelf());
  EXPECT_NEAR(gate->localPosition().x, 1.55f, 1e-4);
  EXPECT_FALSE(Free(bunny));
  EXPECT_FALSE(Takes(hutch));
}

TEST_F(CellDoorTest, OpensOnTheShutPictureAndFreesTheBunnyOnlyWhenFullyOpen) {
  MakeCage(false);
  Seconds(0.55f);
  Tap(shutTap);
  EXPECT_TRUE(cell->sliding());
  EXPECT_EQ(Played("open"), 1);
  // Neither light is on while the gate moves; the matching one lights up when it arrives.
  EXPECT_FALSE(red->activeSelf());
  EXPECT_FALSE(green->activeSelf());
  EXPECT_FALSE(Free(bunny));
  Tap(openTap);  // during the slide: nothing
  EXPECT_EQ(Played("close"), 0);
  Seconds(0.5f);
  EXPECT_FALSE(cell->sliding());
  EXPECT_NEAR(gate->localPosition().x, -1.37f, 1e-4);
  EXPECT_TRUE(green->activeSelf());
  EXPECT_TRUE(Free(bunny));
  EXPECT_TRUE(Takes(hutch));
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  // Shutting locks at once, before the gate has moved.
  Tap(openTap);
  EXPECT_FALSE(Free(bunny));
  EXPECT_FALSE(green->activeSelf());
  EXPECT_EQ(Played("close"), 1);
  Seconds(0.55f);
  EXPECT_TRUE(red->activeSelf());
  EXPECT_NEAR(gate->localPosition().x, 1.55f, 1e-4);
}

TEST_F(CellDoorTest, StartingOpenPlaysTheOpeningSoundAndTheFirstShuttingIsSilent) {
  MakeCage(true);
  // Starting open is heard, while starting shut is not. The first shutting after it is silent, and
  // the second, after another opening, brings the count of closing sounds to 1.
  EXPECT_EQ(Played("open"), 1);
  Seconds(0.55f);
  EXPECT_TRUE(green->activeSelf());
  EXPECT_TRUE(Free(bunny));
  Tap(openTap);
  EXPECT_EQ(Played("close"), 0);
  Seconds(0.55f);
  Tap(shutTap);
  Seconds(0.55f);
  Tap(openTap);
  EXPECT_EQ(Played("close"), 1);
}

TEST_F(CellDoorTest, TheHiddenPictureCannotBeTapped) {
  MakeCage(false);
  Seconds(0.55f);
  Tap(openTap);  // where the open picture would be: the door is shut, nothing happens
  EXPECT_FALSE(cell->sliding());
  EXPECT_EQ(Played("close"), 0);
  // A tap that hits no active latch must not take the camera lock either.
  EXPECT_FALSE(CameraController::stop);
}

TEST_F(CellDoorTest, IgnoresTapsDuringAMiniGame) {
  MakeCage(false);
  Seconds(0.55f);
  // Raised after the starting slide, so that the tap alone is put to the test.
  GameManager::Instance().ForMiniGame = true;
  Tap(shutTap);
  EXPECT_FALSE(cell->sliding());
  EXPECT_EQ(Played("open"), 0);
}

}  // namespace
}  // namespace game::test
