// The two window games: the order of their steps and each step's timing, the window's own tap
// behaviour enabled only at the end, the screen given back at the end and on leaving from each
// step, the plant game's own water sound.
#include <gtest/gtest.h>

#include "game/minigames/WindowMiniGame.h"
#include "game/minigames/WindowPlantMiniGame.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"
#include "tests/game/minigames/minigame_fixture.h"

namespace game::test {
namespace {

// Plays the two window games from marker to finish, each on its own fixture with a scripted
// finger. In both, a first piece has to be dropped in the target zone and end its turn before the
// second is released, and the window's own component and collider stay off until the game ends.
// The Fixed and Placed flags are true while a piece is unavailable. This helper gives the middle
// of a game's target zone in panel coordinates, which DragTo expects; any game type with a static
// kTargetZone will do.
template <class G>
Vec3 ZoneCentre() {
  const Zone& z = G::kTargetZone;
  return {(z.minX + z.maxX) / 2, (z.minY + z.maxY) / 2, 0};
}

class WindowRepair : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    window = Make("Window", {-6, 1, 0});
    AddSprite(window, {2.4f, 2});
    // The collider starts off as well as the component, so the game has to enable both before the
    // window can be tapped.
    AddBox(window, {2.4f, 2})->SetEnabled(false);
    cycler = window->AddComponent<StateChangerObject>();
    cycler->isSpriteBased = true;
    cycler->arrayOfSpritesToChangeWith = {TestSprite({2.4f, 2}, {0.5f, 0.5f}, "a"),
                                          TestSprite({2.4f, 2}, {0.5f, 0.5f}, "b")};
    cycler->SetEnabled(false);
    crack = Make("Crack", {}, window);
    // The marker sits right on the window's centre, so tests that want the window itself have to
    // tap beside it.
    circle = Marker({-6, 1, 0});
    piece = Piece("Piece", {-3.6f, -2.9f, 0});
    gun = Piece("Gun", {3.3f, -2.9f, 0});
    Animation(gun);
    glue = Piece("Glue", {0.2f, -0.7f, 0});
    glue->GetComponent<eng::SpriteRenderer>()->color = {1, 1, 1, 0};
    // The glue is a picture that fades in, not something to drag, so its box must not take the
    // finger from the pieces.
    glue->GetComponent<eng::BoxCollider2D>()->SetEnabled(false);
    game = Make("Game")->AddComponent<WindowMiniGame>();
    game->MainObject = panel;
    game->GlueGun = gun;
    game->Glue = glue;
    game->Piece = piece;
    game->Circle = circle;
    game->Crack = crack;
    game->myWindow = cycler;
    Frames(1);
  }
  SceneObject *window = nullptr, *crack = nullptr, *circle = nullptr, *piece = nullptr, *gun = nullptr,
              *glue = nullptr;
  StateChangerObject* cycler = nullptr;
  WindowMiniGame* game = nullptr;
};

TEST_F(WindowRepair, PieceThenGunMendTheWindowWhichThenAnswersTaps) {
  // The offset misses the marker but hits the window: the marker reaches 0.5 from the shared
  // centre, the window 1.2 sideways and 1 upwards, and the tap lands 0.8 to the left and 0.6 up.
  Tap(window->position() + Vec3(-0.8f, 0.6f, 0));
  EXPECT_EQ(cycler->touchCount, 0) << "the cracked window does not answer before the repair";
  DragTo(piece, ZoneCentre<WindowMiniGame>());
  EXPECT_FALSE(game->MiniGameStarted) << "nothing before the start";
  EXPECT_EQ(piece->localPosition(), Vec3(-3.6f, -2.9f, 0));

  Tap(circle->position());
  ASSERT_TRUE(game->MiniGameStarted);
  ExpectScreenHeld(false);
  DragTo(gun, ZoneCentre<WindowMiniGame>());
  // An exact comparison: a refused piece must not move at all, not even move and glide back.
  EXPECT_EQ(gun->localPosition(), Vec3(3.3f, -2.9f, 0)) << "the gun waits for the piece";
  DragTo(piece, ZoneCentre<WindowMiniGame>());
  EXPECT_TRUE(game->pieceFixed);
  // The piece's turn is one glide of 1 s, and the gun is released at its end.
  Seconds(1.0f);
  EXPECT_NEAR(piece->localPosition().x, WindowMiniGame::kPieceSpot.x, 1e-3f) << "in the hole after 1 s";
  EXPECT_FALSE(game->gunFixed) << "now the gun";
  DragTo(gun, ZoneCentre<WindowMiniGame>());
  Seconds(1.0f);
  EXPECT_NEAR(gun->localPosition().x, WindowMiniGame::kGunSpot.x, 1e-3f);
  EXPECT_TRUE(gun->GetComponent<eng::AnimationPlayer>()->enabled());
  // Half of the 1 s fade, so an even fade gives an alpha of 0.5; the tolerance covers the few
  // extra frames used by the drag.
  Seconds(0.5f);
  EXPECT_NEAR(glue->GetComponent<eng::SpriteRenderer>()->color.a, 0.5f, 0.05f) << "the glue fades in evenly";
  EXPECT_FALSE(cycler->enabled()) << "the window waits for the end";
  // Completes the gun's turn: 1 + 0.5 + 1.55 = 3.05 s, just past 1 s of glide, 1 s of fade and 1 s
  // of parking.
  Seconds(1.55f);
  EXPECT_NEAR(gun->localPosition().x, WindowMiniGame::kGunParking.x, 1e-3f) << "parked";
  EXPECT_TRUE(game->finished());
  EXPECT_FALSE(crack->activeSelf());
  EXPECT_TRUE(cycler->enabled());
  EXPECT_TRUE(window->GetComponent<eng::BoxCollider2D>()->enabled());
  ExpectAllGivenBack();
  Frames(1);
  // The same point as at the beginning, so the changed count comes from the repair and not from
  // where the finger lands.
  Tap(window->position() + Vec3(-0.8f, 0.6f, 0));
  EXPECT_EQ(cycler->touchCount, 1) << "the mended window cycles";
}

TEST_F(WindowRepair, LeavingMidGameFromEveryStepGivesEverythingBack) {
  // Step 0 leaves with the piece still waiting, 1 while it glides into the hole, and 2 half way
  // through the glue's fade.
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    TearDown();
    SetUp();
    Tap(circle->position());
    if (step >= 1) DragTo(piece, ZoneCentre<WindowMiniGame>());
    if (step >= 2) {
      // The piece needs its full 1 s to land; a gun dragged before that would be refused and the
      // step would not be reached.
      Seconds(1.1f);
      DragTo(gun, ZoneCentre<WindowMiniGame>());
      Seconds(1.5f);
    }
    ExpectScreenHeld(false);
    LeaveScene();
    ExpectAllGivenBack();
  }
}

// Holds the plant game's scene: a bag and a can with particle effects, a mist and a flower that
// start tiny, and a window whose switch is off until the end. SetUp wires them into the game;
// WaterPlaying asks the game's own audio source, so the shared loop cannot influence its answer.
class WindowPlant : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    window = Make("Window", {-12, 1, 0});
    AddSprite(window, {2.4f, 2});
    AddBox(window, {2.4f, 2})->SetEnabled(false);
    light = Make("Light", {}, window);
    light->SetActive(false);
    sw = window->AddComponent<SwitcherObject>();
    sw->arrayOfToTurnOn.emplace_back(light);
    sw->isParticleLoopBased = false;
    sw->SetEnabled(false);
    flowers = Make("Flowers", {}, window);
    flowers->SetActive(false);
    // The marker overlaps the window's lower edge: it covers y from -0.5 to 0.5, the window from 0
    // to 2. A tap at the window's centre, y 1, is clear of it.
    circle = Marker({-12, 0, 0});
    bag = Piece("Bag", {2.2f, -2.7f, 0});
    seeds = Effect(bag);
    can = Piece("Can", {4.3f, -2.6f, 0});
    water = Effect(can);
    mist = Piece("Mist", {-1.6f, -1.3f, 0});
    // Mist and flower are shrunk, not hidden, because their growth is measured as the scale rising
    // to 1.
    mist->SetLocalScale({0.1f, 0.1f, 1});
    flower = Piece("Flower", {-1.6f, -2.1f, 0});
    flower->SetLocalScale({0.05f, 0.05f, 1});
    for (SceneObject* o : {mist, flower}) o->GetComponent<eng::BoxCollider2D>()->SetEnabled(false);
    game = Make("Game")->AddComponent<WindowPlantMiniGame>();
    game->MainObject = panel;
    game->SeedBag = bag;
    game->WaterCan = can;
    game->steam = mist;
    game->flower = flower;
    game->Circle = circle;
    game->outerFlower = flowers;
    game->Window = sw;
    game->WaterSound = TestClip("box_water", 0.5f);
    Frames(1);
  }
  bool WaterPlaying() {
    eng::AudioSource* src = game->gameObject()->GetComponent<eng::AudioSource>();
    return src && E().audio().IsPlaying(*src);
  }
  SceneObject *window = nullptr, *light = nullptr, *flowers = nullptr, *circle = nullptr, *bag = nullptr,
              *can = nullptr, *mist = nullptr, *flower = nullptr;
  eng::ParticleSystem *seeds = nullptr, *water = nullptr;
  SwitcherObject* sw = nullptr;
  WindowPlantMiniGame* game = nullptr;
};

TEST_F(WindowPlant, SeedsThenWaterGrowTheFlowerInItsTime) {
  Tap(circle->position());
  ASSERT_TRUE(game->GameStarted);
  ExpectScreenHeld(false);
  DragTo(can, ZoneCentre<WindowPlantMiniGame>());
  EXPECT_EQ(can->localPosition(), Vec3(4.3f, -2.6f, 0)) << "the can waits for the seeds";
  // A bag let go outside the box glides back, pressed scale kept, and can be taken again.
  Press(bag->position());
  MoveTo(World({0, 0, 0}));
  Lift(World({0, 0, 0}));
  Seconds(1.05f);
  EXPECT_NEAR(bag->localPosition().x, 2.2f, 1e-3f);
  // The glide home restores the place but not the size: a bag that was pressed once keeps its
  // pressed scale.
  EXPECT_NEAR(bag->localScale().x, WindowPlantMiniGame::kSeedPressedScale, 1e-4f);

  DragTo(bag, ZoneCentre<WindowPlantMiniGame>());
  // The bag glides and tilts during the same second, unlike the car's bottles, which do one after
  // the other.
  Seconds(1.0f);
  EXPECT_NEAR(ZAngle(bag), WindowPlantMiniGame::kSeedTilt, 0.5f);
  EXPECT_NEAR(bag->localPosition().x, WindowPlantMiniGame::kSeedSpot.x, 1e-3f);
  EXPECT_TRUE(seeds->isEmitting()) << "the seeds fall";
  Seconds(2.0f);
  // Here 3 s of the bag's turn have passed: 1 s to get there and 2 s of waiting. The flag stays
  // true until the bag is home, after one second more.
  EXPECT_TRUE(game->WaterCanPlaced) << "the bag waits 2 s over the box";
  Seconds(1.05f);
  EXPECT_NEAR(bag->localPosition().x, 2.2f, 1e-3f) << "home after its second";
  EXPECT_FALSE(bag->GetComponent<eng::BoxCollider2D>()->enabled()) << "used: it cannot be taken again";
  EXPECT_FALSE(game->WaterCanPlaced) << "now the can";

  DragTo(can, ZoneCentre<WindowPlantMiniGame>());
  Seconds(1.0f);
  EXPECT_NEAR(ZAngle(can), WindowPlantMiniGame::kCanTilt, 0.5f);
  EXPECT_TRUE(water->isEmitting());
  EXPECT_TRUE(WaterPlaying());
  sound->StopLoop();  // another loop's stop does not cut the can's water
  EXPECT_TRUE(WaterPlaying());
  // Brings the can's turn to 2.75 s: 1 s of glide and tilt, a wait of 0.75 s, then 1 s for the
  // mist to grow.
  Seconds(1.75f);
  EXPECT_NEAR(mist->localScale().x, 1, 1e-3f) << "the mist rose after 0.75 s and 1 s";
  Seconds(1.0f);
  EXPECT_NEAR(flower->localScale().x, 1, 1e-3f) << "the flower grew";
  EXPECT_TRUE(WaterPlaying()) << "still pouring";
  // 2.75 + 1 + 1.05 = 4.8 s, just past the end of the water at 4.75 s, which is 2 s after the mist
  // was full. The flower uses the first of those two seconds.
  Seconds(1.05f);
  EXPECT_FALSE(WaterPlaying()) << "stopped as the can stands up, 2 s after the mist";
  EXPECT_FALSE(water->isEmitting());
  EXPECT_FALSE(sw->enabled());
  // Leaves time for the can to stand up and glide home; the switch and the outer flowers are
  // checked only after that.
  Seconds(2.0f);
  EXPECT_NEAR(can->localPosition().x, 4.3f, 1e-3f) << "home";
  EXPECT_TRUE(game->finished());
  EXPECT_TRUE(flowers->activeSelf());
  EXPECT_TRUE(sw->enabled());
  EXPECT_TRUE(window->GetComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_FALSE(circle->activeSelf());
  ExpectAllGivenBack();
  Frames(1);
  Tap(window->position());
  EXPECT_TRUE(light->activeSelf()) << "the window's switch answers";
}

TEST_F(WindowPlant, LeavingWhileTheCanPoursStopsItsWaterAndGivesEverythingBack) {
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    TearDown();
    SetUp();
    Tap(circle->position());
    if (step >= 1) {
      DragTo(bag, ZoneCentre<WindowPlantMiniGame>());
      Seconds(2.0f);
    }
    if (step >= 2) {
      // The bag's turn takes 4 s and 2 s have passed, so 2.1 s more releases the can. Two seconds
      // into its own turn the can is pouring, since the water runs from 1 s to 4.75 s.
      Seconds(2.1f);
      DragTo(can, ZoneCentre<WindowPlantMiniGame>());
      Seconds(2.0f);
      ASSERT_TRUE(WaterPlaying());
    }
    ExpectScreenHeld(false);
    LeaveScene();
    ExpectAllGivenBack();
    for (const auto& v : E().audio().voices())
      EXPECT_FALSE(v.clipName == "box_water" && v.source && v.volume > 0) << "the water stops with the scene";
  }
}

}  // namespace
}  // namespace game::test
