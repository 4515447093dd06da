// The car's top-up: three bottles in their order, each step's timing, the screen held and given
// back, and the game left half way from every step.
#include <gtest/gtest.h>

#include "game/minigames/CarRepairMiniGame.h"
#include "tests/game/minigames/minigame_fixture.h"

namespace game::test {
namespace {

// Plays the car's repair game with a scripted finger and checks flags, positions, sound and screen
// locks as game time passes. SetUp builds the scene in code and wires it into the game component;
// a tap on the marker shows the panel and makes the water bottle available. A bottle's Fixed flag
// means it cannot be taken: it is true before its turn, false while it waits for the finger, and
// true again once it locks inside its zone. The next bottle is released when the previous one is
// home, so tests have to start the game and pour in index order.
class CarRepair : public MiniGameFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it creates the hidden panel that Piece uses as the
    // bottles' parent.
    MiniGameFixture::SetUp();
    circle = Marker({-3, -2, 0});
    car = Make("Car", {-3, -2.5f, 0});
    lights = Make("Lights", {}, car);
    lights->SetActive(false);
    SceneObject* holder = Make("Game");
    game = holder->AddComponent<CarRepairMiniGame>();
    game->Circle = circle;
    game->MainObject = panel;
    // Homes along the bottom of the panel, away from every filler zone.
    const Vec3 homes[3] = {{-1.5f, -3.5f, 0}, {0, -3.5f, 0}, {1.5f, -3.5f, 0}};
    // The index is shared by everything here: bottles[i], streams[i] and kSteps[i] belong
    // together, so this order has to stay water, oil, engine.
    const char* names[3] = {"Water", "Oil", "Engine"};
    for (int i = 0; i < 3; ++i) {
      bottles[i] = Piece(names[i], homes[i]);
      streams[i] = Effect(bottles[i]);
    }
    game->waterBottle = bottles[0];
    game->oilBottle = bottles[1];
    game->EngineBottle = bottles[2];
    game->PouringSound = TestClip("pouring", 0.5f);
    game->CarLights.emplace_back(lights);
    game->HappyHorn = TestClip("horn");
    game->Car = car;
    // The first frame runs after all the references are set, so the component does not meet a
    // half-wired scene when it starts.
    Frames(1);
  }
  Vec3 ZoneCentre(int i) const {
    const Zone& z = CarRepairMiniGame::kSteps[static_cast<size_t>(i)].zone;
    return {(z.minX + z.maxX) / 2, (z.minY + z.maxY) / 2, 0};
  }
  void Start() { Tap(circle->position()); }
  /// Drags bottle i into its zone and lets its whole turn play (5 s).
  void PourBottle(int i) {
    // The drag locks the bottle as soon as it is strictly inside the zone, and any later moves and
    // the lift no longer matter. The turn is five steps of 1 s (glide, tilt, pour, straighten,
    // home), so 5.1 s ends just after the next bottle is released.
    DragTo(bottles[i], ZoneCentre(i));
    Seconds(5.1f);
  }
  bool LoopPlaying() {
    eng::AudioSource* src = game->gameObject()->GetComponent<eng::AudioSource>();
    // A game object without an audio source counts as not playing, so this can be asked at any
    // point of the game.
    return src && E().audio().IsPlaying(*src);
  }

  SceneObject* circle = nullptr;
  SceneObject* car = nullptr;
  SceneObject* lights = nullptr;
  SceneObject* bottles[3] = {};
  eng::ParticleSystem* streams[3] = {};
  CarRepairMiniGame* game = nullptr;
};

TEST_F(CarRepair, BottlesDoNothingBeforeTheStartAndOutOfTurn) {
  // True here means unavailable, not repaired: all three bottles are closed to the finger until
  // the marker is pressed.
  EXPECT_TRUE(game->waterBottleFixed && game->oilBottleFixed && game->engineBottleFixed);
  Vec3 home = bottles[0]->position();
  DragTo(bottles[0], ZoneCentre(0));  // the panel is hidden, nothing is started
  EXPECT_EQ(bottles[0]->position(), home);
  EXPECT_FALSE(game->GameStarted);

  Start();
  EXPECT_TRUE(game->GameStarted);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(circle->activeSelf()) << "the start marker is gone once pressed";
  EXPECT_TRUE(eng::Tweens::IsTweening(bottles[0]->GetComponent<eng::SpriteRenderer>())) << "water blinks";
  ExpectScreenHeld(false);

  // The wait is longer than the 1 s glide to a pouring spot, so a bottle wrongly accepted would
  // have moved by the time its position is compared.
  for (int wrong : {1, 2}) {
    Vec3 before = bottles[wrong]->position();
    DragTo(bottles[wrong], ZoneCentre(wrong));
    Seconds(1.2f);
    EXPECT_EQ(bottles[wrong]->position(), before) << "bottle " << wrong << " is not its turn";
    EXPECT_FALSE(game->tapped(wrong));
  }
}

TEST_F(CarRepair, ABottleLetGoOutsideItsZoneGlidesBackAndNoLongerBlinks) {
  Start();
  Vec3 home = bottles[0]->localPosition();
  Press(bottles[0]->position());
  EXPECT_TRUE(game->waterBottleTapped);
  EXPECT_EQ(bottles[0]->GetComponent<eng::SpriteRenderer>()->sortingOrder, CarRepairMiniGame::kHeldOrder);
  // The panel's origin lies outside the water zone, so the bottle follows the finger there without
  // locking.
  MoveTo(World({0, 0, 0}));
  EXPECT_NEAR(bottles[0]->localPosition().x, 0, 1e-4f) << "the bottle follows the finger";
  Lift(World({0, 0, 0}));
  Seconds(1.05f);
  EXPECT_NEAR(bottles[0]->localPosition().x, home.x, 1e-3f);
  EXPECT_NEAR(bottles[0]->localPosition().y, home.y, 1e-3f);
  // Plain white shows that the blink was ended and its tint undone, and did not just stop at some
  // half-way colour.
  EXPECT_EQ(bottles[0]->GetComponent<eng::SpriteRenderer>()->color, eng::Color::White());
  EXPECT_FALSE(game->waterBottleFixed) << "it can be pressed again";
}

TEST_F(CarRepair, EachBottlesTurnGlidesTiltsPoursStraightensAndGoesHomeOneSecondEach) {
  Start();
  const Vec3 home = bottles[0]->localPosition();
  const auto& step = CarRepairMiniGame::kSteps[0];
  // On a zone bound the bottle still follows the finger; strictly inside it locks.
  Press(bottles[0]->position());
  MoveTo(World({step.zone.maxX, ZoneCentre(0).y, 0}));
  EXPECT_FALSE(game->waterBottleFixed) << "a bound does not count";
  MoveTo(World(ZoneCentre(0)));
  EXPECT_TRUE(game->waterBottleFixed);
  // From the lock on, the checks sit close to whole seconds of the turn: 1 s at the spot, 2 s
  // tilted and pouring, 3.05 s pouring over, 4 s straight, 5.05 s home. The frames used by this
  // move and by the lift add a little to each.
  MoveTo(World({0, 3, 0}));  // the finger goes on; the bottle no longer follows
  Seconds(1.0f);
  EXPECT_NEAR(bottles[0]->localPosition().x, step.pouringSpot.x, 1e-3f) << "glide to the pouring spot";
  EXPECT_NEAR(bottles[0]->localPosition().y, step.pouringSpot.y, 1e-3f);
  Lift(World({0, 3, 0}));
  Seconds(1.0f);
  EXPECT_NEAR(ZAngle(bottles[0]), step.tilt, 0.5f) << "tilted";
  EXPECT_TRUE(streams[0]->isEmitting()) << "pouring";
  EXPECT_TRUE(LoopPlaying());
  EXPECT_EQ(E().audio().PlayCount("pouring"), 1);
  Seconds(1.05f);
  EXPECT_FALSE(streams[0]->isEmitting()) << "a second of pouring";
  EXPECT_FALSE(LoopPlaying());
  // The 0.95 s takes back the extra 0.05 s of the wait before: 1.05 + 0.95 = 2 s, which brings the
  // turn to 4 s. A longer wait here could run into the moment the bottle gets home and the oil is
  // released.
  Seconds(0.95f);
  EXPECT_NEAR(ZAngle(bottles[0]), 0, 0.5f) << "straight again";
  EXPECT_TRUE(game->oilBottleFixed) << "the oil waits until water is home";
  Seconds(1.05f);
  EXPECT_NEAR(bottles[0]->localPosition().x, home.x, 1e-3f) << "home";
  EXPECT_EQ(bottles[0]->GetComponent<eng::SpriteRenderer>()->sortingOrder, CarRepairMiniGame::kRestOrder);
  EXPECT_FALSE(game->oilBottleFixed) << "now the oil";
  EXPECT_TRUE(eng::Tweens::IsTweening(bottles[1]->GetComponent<eng::SpriteRenderer>())) << "oil blinks";
}

TEST_F(CarRepair, ThreeBottlesRepairTheCarAndGiveEverythingBack) {
  Start();
  for (int i = 0; i < 3; ++i) {
    // Checked before each bottle, so a lock dropped between two turns fails here and not only at
    // the end.
    ExpectScreenHeld(false);
    PourBottle(i);
  }
  EXPECT_FALSE(game->GameStarted);
  EXPECT_TRUE(game->finished());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(circle->activeSelf()) << "once per scene load";
  ExpectAllGivenBack();
  EXPECT_TRUE(lights->activeSelf()) << "the repaired car's lights are on";
  EXPECT_EQ(E().audio().PlayCount("horn"), 1) << "and it hoots";
  // PourBottle waits 5.1 s for a 5 s turn, so the bounce has only just begun and is still running
  // at this check.
  EXPECT_TRUE(eng::Tweens::IsTweening(car)) << "and bounces";
  Seconds(1.0f);
  EXPECT_NEAR(car->localPosition().y, -2.5f, 1e-3f) << "and lands where it stood";
  Tap(circle->position());  // the marker's place answers nothing any more
  EXPECT_FALSE(game->GameStarted);
}

// Leaving the scene (the back key, the settings popup's home) at any step gives back the flag,
// both locks and the pouring sound.
TEST_F(CarRepair, LeavingMidGameFromEveryStepGivesEverythingBack) {
  struct Case {
    const char* step;
    int bottlesDone;
    float intoTurn;  // seconds into the next bottle's turn (negative: it waits to be taken)
  };
  // The times fall inside a step, away from its ends. For example {2, 2.5} pours water and oil
  // completely, then stops 2.5 s into the engine bottle's turn, between the tilt's end at 2 s and
  // the pour's end at 3 s.
  for (const Case& c :
       {Case{"water available", 0, -1}, Case{"water gliding", 0, 0.5f}, Case{"water pouring", 0, 2.5f},
        Case{"oil available", 1, -1}, Case{"engine pouring", 2, 2.5f}}) {
    SCOPED_TRACE(c.step);
    // Leaving replaces the scene, so each case needs a fresh one. Tearing down first pairs with
    // the set-up already done by the framework or by the previous case, and the framework's own
    // tear-down closes the last.
    TearDown();
    SetUp();
    Start();
    for (int i = 0; i < c.bottlesDone; ++i) PourBottle(i);
    if (c.intoTurn >= 0) {
      DragTo(bottles[c.bottlesDone], ZoneCentre(c.bottlesDone));
      Seconds(c.intoTurn);
    }
    ExpectScreenHeld(false);
    LeaveScene();
    ExpectAllGivenBack();
    // A voice of the clip may still be in the mixer's list; it counts as sounding only while it
    // has a source and a volume above zero.
    for (const auto& v : E().audio().voices())
      EXPECT_FALSE(v.clipName == "pouring" && v.source && v.volume > 0) << "the pouring stops with the scene";
  }
}

TEST_F(CarRepair, TheGameSwitchedOffHalfWayPutsItsBottlesBackAndCanStartAgain) {
  Start();
  Vec3 home = bottles[0]->localPosition();
  DragTo(bottles[0], ZoneCentre(0));
  // Half way through the pour the bottle is displaced, tilted, emitting and audible at once, so
  // switching off has all of it to undo.
  Seconds(2.5f);
  game->SetEnabled(false);
  ExpectAllGivenBack();
  EXPECT_FALSE(LoopPlaying());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(circle->activeSelf()) << "the marker is back";
  // Compared exactly, unlike the glide's end: switching off has to restore the stored home at
  // once, with no frame run in between.
  EXPECT_EQ(bottles[0]->localPosition(), home);
  EXPECT_NEAR(ZAngle(bottles[0]), 0, 1e-3f);
  game->SetEnabled(true);
  Start();
  EXPECT_TRUE(game->GameStarted);
  EXPECT_FALSE(game->waterBottleFixed);
}

TEST_F(CarRepair, TheStartMarkerRefusesWhileSomethingElseOwnsTheScreen) {
  struct Case {
    const char* owner;
    // Plain function pointers are enough because the lambdas capture nothing and reach only global
    // state. Each take needs its giveBack, or the next case would be refused for the wrong reason.
    void (*take)();
    void (*giveBack)();
  };
  for (const Case& c : {
           Case{"a popup", [] { GameManager::Instance().ForUI = true; },
                [] { GameManager::Instance().ForUI = false; }},
           Case{"another game", [] { GameManager::Instance().ForMiniGame = true; },
                [] { GameManager::Instance().ForMiniGame = false; }},
           Case{"a drop on its way", [] { SetDragLock(true); }, [] { SetDragLock(false); }},
       }) {
    SCOPED_TRACE(c.owner);
    c.take();
    Tap(circle->position());
    EXPECT_FALSE(game->GameStarted);
    EXPECT_TRUE(circle->activeSelf());
    c.giveBack();
  }
  // A drag in the hand: the finger that carries a ball over the marker does not start the game.
  Interactable* ball = MakeItem("Ball", {2, -3, 0});
  Frames(1);
  Press(ball->gameObject()->position());
  ASSERT_EQ(ItemMover::selectedItem.get(), ball->gameObject());
  eng::test::TouchDownWorld(circle->position(), 1);  // a second finger is not the pointer either
  Frames(1);
  MoveTo(circle->position());
  Lift(circle->position());
  // Gives the released ball time to finish its drop, since a drop on its way also makes the marker
  // refuse and the last Start needs it free.
  Seconds(0.6f);
  EXPECT_FALSE(game->GameStarted);
  Start();
  EXPECT_TRUE(game->GameStarted) << "free again, the marker answers";
}

TEST_F(CarRepair, TheSettingsPopupPausesThePourAndItsOwnSound) {
  Start();
  DragTo(bottles[0], ZoneCentre(0));
  Seconds(2.5f);
  ASSERT_TRUE(LoopPlaying());
  // The popup: ForUI and game time stopped.
  GameManager::Instance().ForUI = true;
  eng::Time::SetTimeScale(0);
  // Counted in frames, because game time stands still while the scale is zero; the tilt checked
  // below must not change over them.
  Frames(30);
  eng::AudioSource* src = game->gameObject()->GetComponent<eng::AudioSource>();
  EXPECT_TRUE(src->mute) << "the pouring is silent while paused";
  EXPECT_NEAR(ZAngle(bottles[0]), CarRepairMiniGame::kSteps[0].tilt, 0.5f) << "the bottle holds still";
  Tap(bottles[1]->position());  // taps on the popup are not the game's
  EXPECT_FALSE(game->oilBottleTapped);
  GameManager::Instance().ForUI = false;
  eng::Time::SetTimeScale(1);
  Frames(1);
  EXPECT_FALSE(src->mute);
  // The pause does not count towards the turn: it stopped at about 2.5 s, so 3.1 s more passes its
  // 5 s end and releases the oil.
  Seconds(3.1f);
  EXPECT_FALSE(game->oilBottleFixed) << "the turn resumed and finished";
}

TEST_F(CarRepair, TheSharedLoopCannotCutThePouring) {
  Start();
  DragTo(bottles[0], ZoneCentre(0));
  // 2.3 s is inside the pour, which runs from 2 s to 3 s of the turn, and leaves room for the
  // calls below.
  Seconds(2.3f);
  ASSERT_TRUE(LoopPlaying());
  sound->PlayLoop(TestClip("tap_water"));  // the garden's tap, the watering can's spout ...
  sound->StopLoop();
  EXPECT_TRUE(LoopPlaying()) << "the game's own pouring goes on";
}

}  // namespace
}  // namespace game::test
