// The cupboard's handle: the order of its steps, what a tap or a drag does in each state, the
// gluing's timing, the locker that waits for the end, and the screen (ForUI too) given back.
#include <gtest/gtest.h>

#include "game/containers/LockerObject.h"
#include "game/minigames/RepairHandleMiniGame.h"
#include "tests/game/minigames/minigame_fixture.h"

namespace game::test {
namespace {

// Plays the handle repair step by step and checks that each piece answers in its own state alone.
// The marker starts the game, a tap takes the broken handle off and frees the glue gun, the gun
// dropped in the target zone glues and parks by itself, and then the new handle can be dragged in.
// gunFixed and HandleFixed are true while a piece is unavailable. Unlike the car's game, this one
// also holds ForUI from start to end. The cupboard's locker stays disabled until the handle has
// landed, so tests that open it have to finish the game first.
class HandleRepair : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    circle = Marker({4, 0, 0});
    // The cupboard: an image-mode locker, off until the repair, with a toy on its inner area.
    cupboard = Make("Cupboard", {4, -2, 0});
    SceneObject* shut = Make("Shut", {4, -2, 0}, cupboard);
    AddSprite(shut, {2, 3});
    SceneObject* open = Make("Open", {4, -2, 0}, cupboard);
    AddSprite(open, {2, 3});
    open->SetActive(false);
    PlacingObjectData* inside = MakeArea("Inside", {4, -2, 0}, {1.6f, 1}, 1);
    inside->gameObject()->SetParent(cupboard, true);
    // The toy lies on the area's first point, and the area is registered with the locker below,
    // which is how the shut cupboard comes to hold it.
    toy = MakeItem("Toy", {}, {0.6f, 0.6f}, 5, inside->arrayOfPoints[0].get());
    outside = Make("OutsideBroken", {}, shut);
    locker = cupboard->AddComponent<LockerObject>();
    locker->isAngleBased = false;
    locker->CloseStateImage = shut;
    locker->OpenStateImage.emplace_back(open);
    locker->arrayOfAreaUnderConsidration.emplace_back(inside->gameObject()->GetComponent<eng::Collider2D>());
    // Disabled before the first frame, so a tap cannot open the cupboard until the game enables
    // the locker at its end.
    locker->SetEnabled(false);

    broken = Piece("Broken", {-1.15f, -0.1f, 0});
    Animation(broken);
    gun = Piece("Gun", {3, -2.5f, 0});
    Animation(gun);
    glueUp = Piece("GlueUp", {-1.15f, 0.6f, 0});
    glueDown = Piece("GlueDown", {-1.15f, -0.6f, 0});
    // The blobs start fully transparent because the gluing is measured by their alpha rising from
    // 0 to 1.
    for (SceneObject* g : {glueUp, glueDown}) g->GetComponent<eng::SpriteRenderer>()->color = {1, 1, 1, 0};
    handle = Piece("Handle", {4.5f, 1.5f, 0});
    game = Make("Game")->AddComponent<RepairHandleMiniGame>();
    game->Circle = circle;
    game->MainObject = panel;
    game->BrokenHandle = broken;
    game->GlueGun = gun;
    game->GlueUp = glueUp;
    game->GlueDown = glueDown;
    game->NewHandle = handle;
    game->OutSideBrokenHandle = outside;
    game->LO = locker;
    Frames(1);
  }
  static Vec3 ZoneCentre() {
    const Zone& z = RepairHandleMiniGame::kTargetZone;
    return {(z.minX + z.maxX) / 2, (z.minY + z.maxY) / 2, 0};
  }
  void Start() { Tap(circle->position()); }
  /// Through the gluing: the broken handle off, the gun to the door, 4 s of gluing and parking.
  void GlueAndPark() {
    Tap(broken->position());
    DragTo(gun, ZoneCentre());
    // Four steps of 1 s each: glide to the gluing spot, upper blob, lower blob, parking. The extra
    // 0.05 s carries the game into the new handle's step.
    Seconds(4.05f);
  }

  SceneObject *circle = nullptr, *cupboard = nullptr, *outside = nullptr, *broken = nullptr, *gun = nullptr;
  SceneObject *glueUp = nullptr, *glueDown = nullptr, *handle = nullptr;
  Interactable* toy = nullptr;
  LockerObject* locker = nullptr;
  RepairHandleMiniGame* game = nullptr;
};

TEST_F(HandleRepair, TheShutCupboardKeepsWhatIsInsideUntilTheRepair) {
  EXPECT_FALSE(toy->isAllowToDrag) << "locked in from the start, though the locker is off";
  Tap(cupboard->position());
  EXPECT_FALSE(cupboard->Find("Open")->activeSelf()) << "a tap does not open it";
}

// What a tap or a drag does in each state of the game.
TEST_F(HandleRepair, EachStateAnswersOnlyItsOwnPiece) {
  struct Expect {
    bool gunAvailable, handleAvailable;
  };
  // Compares both flags with the state's expectation, then tries to drag the pieces that should
  // refuse. Available pieces are left alone, so the check does not push the game into its next
  // state.
  auto check = [&](const char* state, Expect e) {
    SCOPED_TRACE(state);
    EXPECT_EQ(!game->gunFixed, e.gunAvailable);
    EXPECT_EQ(!game->HandleFixed, e.handleAvailable);
    // A drag of an unavailable piece leaves it where it is.
    for (auto [piece, available] : {std::pair{gun, e.gunAvailable}, std::pair{handle, e.handleAvailable}}) {
      // A piece being tweened changes place without the finger, and the exact comparison below
      // would fail for the wrong reason.
      if (available || eng::Tweens::IsTweening(piece)) continue;  // on its own way: not the finger's
      Vec3 before = piece->localPosition();
      DragTo(piece, {0, 3, 0});
      EXPECT_EQ(piece->localPosition(), before) << piece->name;
    }
  };
  check("idle", {false, false});
  Start();
  ExpectScreenHeld(true);
  check("broken handle blinking", {false, false});
  Tap(broken->position());
  EXPECT_TRUE(broken->GetComponent<eng::AnimationPlayer>()->enabled()) << "the broken handle comes off";
  check("gun available", {true, false});
  DragTo(gun, ZoneCentre());
  // The gun is unavailable again as soon as it is placed. It is gliding at this moment, so the
  // flag is checked for it but the drag is tried on the new handle alone.
  check("gluing", {false, false});
  Seconds(4.05f);
  // Now the parked gun is at rest, so this is where a drag of the used gun is really tried.
  check("handle available", {false, true});
  ExpectScreenHeld(true);
}

TEST_F(HandleRepair, ATapOnTheBrokenHandleActsOnlyInItsOwnStep) {
  Start();
  Tap(broken->position());
  DragTo(gun, ZoneCentre());
  ASSERT_TRUE(game->gunFixed);
  // 1.5 s is past the 1 s glide and half way through the upper blob's fade.
  Seconds(1.5f);
  Tap(broken->position());  // mid-gluing
  EXPECT_TRUE(game->gunFixed) << "the used gun does not come back";
  // Fails only if a tween runs on the gun and its scale is above 1.001 at the same time; either
  // one alone is accepted.
  EXPECT_FALSE(eng::Tweens::IsTweening(gun) && gun->localScale().x > 1.001f);
  // 1.5 s + 3 s = 4.5 s, past the 4 s of gluing and parking, so the tap below falls in the new
  // handle's step.
  Seconds(3.0f);
  Tap(broken->position());  // the handle's step
  EXPECT_TRUE(game->gunFixed);
  EXPECT_FALSE(game->HandleFixed);
}

TEST_F(HandleRepair, GluingFadesInTheBlobsThenParksTheGunOneSecondEach) {
  Start();
  Tap(broken->position());
  DragTo(gun, ZoneCentre());
  Seconds(1.0f);
  EXPECT_NEAR(gun->localPosition().x, RepairHandleMiniGame::kGluingSpot.x, 1e-3f);
  EXPECT_TRUE(gun->GetComponent<eng::AnimationPlayer>()->enabled()) << "it squeezes";
  Seconds(1.0f);
  EXPECT_NEAR(glueUp->GetComponent<eng::SpriteRenderer>()->color.a, 1, 1e-3f);
  // Not compared with zero: the frames used by the drag add to the 2 s, so the lower blob's fade
  // may already have begun.
  EXPECT_LT(glueDown->GetComponent<eng::SpriteRenderer>()->color.a, 0.1f);
  Seconds(1.0f);
  EXPECT_NEAR(glueDown->GetComponent<eng::SpriteRenderer>()->color.a, 1, 1e-3f);
  Seconds(1.0f);
  EXPECT_FALSE(gun->GetComponent<eng::AnimationPlayer>()->enabled());
  EXPECT_NEAR(gun->localPosition().x, RepairHandleMiniGame::kGunParking.x, 1e-3f) << "parked";
  EXPECT_FALSE(game->HandleFixed) << "the new handle's turn";
}

TEST_F(HandleRepair, TheNewHandleInPlaceEnablesTheCupboardAndGivesEverythingBack) {
  Start();
  GlueAndPark();
  DragTo(handle, ZoneCentre());
  // Dropping the handle is not the end: the flag, the locker and the locks change only after its 1
  // s glide.
  EXPECT_TRUE(game->GameStarted) << "the handle still travels";
  EXPECT_FALSE(locker->enabled()) << "the cupboard waits for the end";
  Seconds(1.05f);
  EXPECT_NEAR(handle->localPosition().x, RepairHandleMiniGame::kHandleSpot.x, 1e-3f);
  EXPECT_FALSE(game->GameStarted);
  EXPECT_TRUE(game->finished());
  EXPECT_FALSE(outside->activeSelf());
  EXPECT_TRUE(locker->enabled());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(circle->activeSelf());
  ExpectAllGivenBack();
  // Gives the locker, enabled a moment ago, frames of its own before it is tapped.
  Frames(2);
  Tap(cupboard->position());
  Seconds(0.2f);
  EXPECT_EQ(locker->CurrentState(), lockerState::open);
  EXPECT_TRUE(toy->isAllowToDrag) << "what is inside can be taken out";
}

TEST_F(HandleRepair, LeavingMidGameFromEveryStepGivesBackForUIAndTheLocks) {
  // Step 0 leaves right after the start, 1 with the broken handle off, 2 in the middle of the
  // gluing, and 3 while the new handle glides. Each step repeats the ones before it, because every
  // pass builds a new scene.
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    TearDown();
    SetUp();
    Start();
    if (step >= 1) Tap(broken->position());
    if (step >= 2) {
      DragTo(gun, ZoneCentre());
      Seconds(1.5f);
    }
    if (step >= 3) {
      // Together with the 1.5 s above this makes 4.5 s, so the gun is parked and the handle can be
      // taken; before 4 s the drag would be refused.
      Seconds(3.0f);
      DragTo(handle, ZoneCentre());
    }
    ExpectScreenHeld(true);
    LeaveScene();
    ExpectAllGivenBack();
  }
}

TEST_F(HandleRepair, TheGameHoldsForUISoTheSettingsPopupStaysShut) {
  Start();
  EXPECT_TRUE(GameManager::Instance().ForUI);
  // The game is not paused by its own hold of ForUI: its pieces answer.
  Tap(broken->position());
  EXPECT_TRUE(game->brokenHandleTaken());
}

}  // namespace
}  // namespace game::test
