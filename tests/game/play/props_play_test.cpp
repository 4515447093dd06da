// Play scripts on the shipped rooms' tap props: make juice from two fruits and pour it into both
// glasses, empty the cup rack, run the sink's tap, switch the lamps, turn the wall picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/containers/LockerObject.h"
#include "game/input/CameraController.h"
#include "game/placement/Interactable.h"
#include "game/props/FillingGlass.h"
#include "game/props/JucierMachine.h"
#include "game/props/ObjectGenerator.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

// Works the tap props of the kitchen and the bedroom by touch and checks their state, pictures,
// particles and sound counts. PropsPlay supplies the gestures, and two fixtures built on it open
// the rooms. KitchenJuice adds a chain of helpers around one shared juicer and jug: Juice fills
// the jug, Pour empties it into a glass, and JugHome must bring it back before the next fruit is
// pressed. Other tests there use only the room. Sounds are counted by clip name, often against a
// count taken just before the tap.
class PropsPlay : public PlaySceneTest {
 protected:
  /// A finger tap at a world point, then `settle` seconds.
  void TapAt(Vec3 at, float settle = 0.1f) {
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchUpWorld(at);
    Frames(1);
    Seconds(settle);
  }
  // The middle of the touchable box, which may differ from the object's own position. The path
  // must lead to an object with a BoxCollider2D.
  Vec3 BoxCentre(const std::string& path) {
    eng::Bounds b = At(path)->GetComponent<eng::BoxCollider2D>()->bounds();
    return {b.center().x, b.center().y, 0};
  }
  /// Looks at `x` (the camera follows, as a child's swipe would).
  void LookAt(float x) {
    SceneObject* cam = At("/Main Camera");
    cam->SetPosition({x, 0, -10});
    Frames(1);
  }
  // A missing clip gives -1 instead of 0, so it cannot pass for a silent one. Comparisons with an
  // earlier count fail as well: both readings are -1, while before + 1 asks for 0.
  int Played(const eng::AssetRef<eng::AudioClip>& clip) {
    return clip ? E().audio().PlayCount(clip->name) : -1;
  }
};

// Opens the kitchen and keeps the juicer, jug and lid at hand for the helpers. The ASSERTs in
// those helpers leave only the helper itself; the calling test carries on with its next line.
class KitchenJuice : public PropsPlay {
 protected:
  void SetUp() override {
    PropsPlay::SetUp();
    Play("3.KitchenLiving", 1.0f);
    LookAt(0);
    jm = At("/Props/Juicer")->GetComponent<JucierMachine>();
    // This path holds only while the jug stands on its spot, so the pointer is taken now, before a
    // test carries the jug off.
    jug = At("/Props/Juicer/JugSpot/P0/Jug");
    lid = At("/Props/Juicer/Top")->GetComponent<LockerObject>();
  }

  /// Opens the lid if needed, drops `fruit` into the top and taps the machine; waits for the juice.
  void Juice(SceneObject* fruit) {
    // Taps the lid only when it is closed, so the helper serves the first fruit and later ones
    // alike.
    if (lid->CurrentState() == lockerState::close) {
      TapAt(At("/Props/Juicer/Top/LidClosed")->position(), 0.3f);
      ASSERT_EQ(lid->CurrentState(), lockerState::open) << "the tap opened the lid";
    }
    Carry(fruit, At("/Props/Juicer/Top/Inside")->position());
    Seconds(0.6f);
    // The fruit must hang under the inside of the top before the machine is tapped, or a failed
    // start could not be told from a fruit that missed.
    ASSERT_TRUE(fruit->IsChildOf(At("/Props/Juicer/Top/Inside"))) << fruit->Path() << " went into the juicer";
    TapAt(BoxCentre("/Props/Juicer"), 0.2f);
    // Running is checked 0.2 s after the tap and the full jug 2.2 s later, so the machine has to
    // be caught at work before its result is read.
    ASSERT_TRUE(jm->running()) << "the tap on the machine starts it";
    Seconds(2.2f);
    ASSERT_FALSE(jm->isEmpty) << "the jug is full";
  }

  /// Takes the jug off its spot and holds its pouring side over `glass` for `seconds`; lifts.
  void Pour(SceneObject* glass, float seconds) {
    // Read before the press, since the jug's position changes with the drag and the steps below
    // are measured from its start.
    Vec3 from = jug->position();
    // The pouring trigger hangs right of and below the jug's middle.
    Vec3 to = glass->position() + Vec3(-0.6f, 0.75f, 0);
    eng::test::TouchDownWorld(from);
    Frames(1);
    ASSERT_EQ(ItemMover::selectedItem.get(), jug) << "the jug is in the finger";
    // Six even steps with a frame each bring the jug over, so it reaches the glass by passing
    // through the points between. At i = 3 it is halfway.
    for (int i = 1; i <= 6; ++i) {
      eng::test::TouchMoveWorld(from + (to - from) * (i / 6.0f));
      Frames(1);
    }
    // The pouring time counts from the jug's arrival over the glass; the way there is not
    // included.
    Seconds(seconds);
    // Lifts at the jug's present position rather than at the target, so the release itself does
    // not pull it elsewhere.
    eng::test::TouchUpWorld(jug->position());
    Frames(1);
    Seconds(1.0f);
  }

  // Drops the jug half a unit above its spot and insists that it lands under P0, the parent it had
  // at the start.
  void JugHome() {
    Carry(jug, At("/Props/Juicer/JugSpot")->position() + Vec3(0, 0.5f, 0));
    Seconds(0.6f);
    ASSERT_EQ(jug->parent(), At("/Props/Juicer/JugSpot/P0")) << "the jug is back on its spot";
  }

  JucierMachine* jm = nullptr;
  SceneObject* jug = nullptr;
  LockerObject* lid = nullptr;
};

TEST_F(KitchenJuice, JuiceFromTwoFruitsPouredIntoTwoGlasses) {
  SceneObject* banana = At("/Kitchen/Table/Area/P1/Banana");
  // The parent is noted before juicing, because the banana leaves it for the juicer and must come
  // back to the same point.
  SceneObject* bananaHome = banana->parent();
  auto* glass1 = At("/Props/JuiceShelf/GlassArea/P0/Glass1")->GetComponent<FillingGlass>();
  auto* glass2 = At("/Props/JuiceShelf/GlassArea/P1/Glass2")->GetComponent<FillingGlass>();
  auto* jugJuice = At("/Props/Juicer/JugSpot/P0/Jug/Image/Juice")->GetComponent<eng::SpriteRenderer>();

  Juice(banana);
  // The layer number is also the index of the glass picture: banana is 1 here and in the sprite
  // check below, orange is 2.
  EXPECT_EQ(jm->setLayer, 1) << "banana juice";
  EXPECT_EQ(banana->parent(), bananaHome) << "the banana went back to the table";
  EXPECT_EQ(Played(jm->JucierSound), 1);

  // Glass 1 fills with banana juice, the rest goes into glass 2 and the jug runs dry.
  Pour(glass1->gameObject(), 4.0f);
  EXPECT_TRUE(glass1->isFilled);
  EXPECT_EQ(glass1->MyFillingLayer->sprite, jm->jucieGlassLayerimages[1]);
  // The second glass gets what is left of the first jug. Three seconds outlast the supply, so the
  // jug ends empty with this glass begun but not full.
  Pour(glass2->gameObject(), 3.0f);
  EXPECT_TRUE(jm->isEmpty) << "one jug fills one glass and part of a second";
  EXPECT_FALSE(glass2->isFilled);
  EXPECT_GT(glass2->height(), 0.15f);
  EXPECT_NEAR(jugJuice->size.y, 0, 1e-4f);

  // Orange juice tops glass 2 up.
  JugHome();
  SceneObject* orange = At("/Items/Orange");
  // A copy of the place on the floor. The orange is checked by position, while the banana was
  // checked by its parent.
  Vec3 orangeStart = orange->position();
  // Sets the view back to the middle before the second fruit is carried.
  LookAt(0);
  Juice(orange);
  EXPECT_EQ(jm->setLayer, 2) << "orange juice";
  EXPECT_NEAR(glm::distance(orange->position(), orangeStart), 0, 1e-3f)
      << "the orange went back to the floor";
  Pour(glass2->gameObject(), 2.5f);
  EXPECT_TRUE(glass2->isFilled);
  // The glass was begun with banana, yet after topping up it must show the orange picture.
  EXPECT_EQ(glass2->MyFillingLayer->sprite, jm->jucieGlassLayerimages[2]);
  EXPECT_NEAR(glass2->height(), FillingGlass::kFullHeight, 1e-3f);
  // This time the glass is full before the jug is empty, the opposite of the banana round, and the
  // stream must have stopped all the same.
  EXPECT_FALSE(jm->isEmpty) << "orange juice is left in the jug";
  EXPECT_FALSE(jm->pouring->isEmitting());

  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

// Let go mid-pour, the jug stands up and its stream and pouring sound stop at once, wherever it
// lands; pouring is heard while it lasts.
TEST_F(KitchenJuice, TheJugLetGoMidPourStandsUpAndFallsSilent) {
  Juice(At("/Kitchen/Table/Area/P1/Banana"));
  SceneObject* glass = At("/Props/JuiceShelf/GlassArea/P0/Glass1");
  // The tilt is read from the image, a child of the jug, and not from the jug itself.
  SceneObject* image = At("/Props/Juicer/JugSpot/P0/Jug/Image");
  Vec3 from = jug->position();
  Vec3 to = glass->position() + Vec3(-0.6f, 0.75f, 0);
  eng::test::TouchDownWorld(from);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    eng::test::TouchMoveWorld(from + (to - from) * (i / 6.0f));
    Frames(1);
  }
  Seconds(1.0f);
  // A real pour has to be going on here; otherwise the checks after the lift would pass without
  // testing anything.
  ASSERT_TRUE(jm->pouring->isEmitting()) << "the jug pours over the glass";
  EXPECT_TRUE(jm->pouringSoundPlaying()) << "and pouring is heard";
  // The finger lets go a little beside the jug, as a child's does.
  eng::test::TouchUpWorld(jug->position() + Vec3(0.9f, 0.6f, 0));
  Seconds(0.1f);  // the drag controller hands the jug over 0.05 s after the lift
  EXPECT_FALSE(jm->pouring->isEmitting()) << "the stream stops the moment the jug is let go";
  EXPECT_FALSE(jm->pouringSoundPlaying());
  Seconds(0.5f);
  // Folds the angle into the range from -180 to 180 so that a near-upright jug counts on either
  // side: 359.5 becomes -0.5 and passes, where a plain comparison with 0 would fail.
  EXPECT_NEAR(std::remainder(image->eulerAngles().z, 360.0f), 0.0f, 1.0f) << "the jug stands up";
  // A long wait, so that a stream or tilt that starts again later is caught as well.
  Seconds(20.0f);
  EXPECT_FALSE(jm->pouring->isEmitting()) << "no stream onto the shelf for good";
  EXPECT_FALSE(jm->pouringSoundPlaying());
  EXPECT_NEAR(std::remainder(image->eulerAngles().z, 360.0f), 0.0f, 1.0f);
  EXPECT_FALSE(ItemMover::stop);
}

// Empties the rack in its fixed order: three taps for the hidden stock, three for the cups on
// show, then one more on the bare rack. The first three put a cup in the finger and need a drag,
// while the next three bring the cup out by themselves.
TEST_F(KitchenJuice, TheCupRackHandsOutCupsUntilItIsEmptyThenOnlyAnswersWithItsSound) {
  auto* rack = At("/Props/CupRack")->GetComponent<ObjectGenerator>();
  SceneObject* rackObject = rack->gameObject();
  Vec3 tap = BoxCentre("/Props/CupRack");
  // The hidden stock: each tap puts a cup in the finger, carried to the floor.
  for (int i = 1; i <= 3; ++i) {
    // The finger stays down after the tap, because the cup has to be picked up by this same touch
    // and carried on with it.
    eng::test::TouchDownWorld(tap);
    Frames(1);
    ASSERT_TRUE(ItemMover::selectedItem)
        << "tap " << i << " puts a cup in the finger; next " << rack->currentIndexToActive << ", drag lock "
        << ItemMover::stop << ", pressed "
        << (E().physics().PressTargetAt({tap.x, tap.y}) ? E().physics().PressTargetAt({tap.x, tap.y})->Path()
                                                        : "none");
    EXPECT_EQ(ItemMover::selectedItem->name, "StockCup" + std::to_string(i));
    // Each cup gets its own place on the floor, at x = -2.5, -1.5 and -0.5 for i = 1, 2 and 3.
    Vec3 to(-3.5f + i, -3.6f, 0);
    for (int k = 1; k <= 4; ++k) {
      eng::test::TouchMoveWorld(tap + (to - tap) * (k / 4.0f));
      Frames(1);
    }
    eng::test::TouchUpWorld(to);
    Frames(1);
    Seconds(0.7f);
    EXPECT_FALSE(ItemMover::selectedItem);
  }
  // Then the cups standing in the rack come out one by one onto the table below.
  for (const char* name : {"RackCup1", "RackCup2", "RackCup3"}) {
    // Looked up before the tap, while the cup is still the rack's child; afterwards the pointer is
    // used to show that it has left.
    SceneObject* cup = rackObject->Find(name);
    ASSERT_NE(cup, nullptr) << name;
    TapAt(tap, 0.8f);
    EXPECT_FALSE(cup->IsChildOf(rackObject)) << name << " came out";
    EXPECT_TRUE(cup->GetComponent<Interactable>()->isAllowToDrag);
    EXPECT_LT(cup->position().y, 0.5f) << name << " went down to the table or the floor";
  }
  ASSERT_EQ(rackObject->childCount(), 1u) << "only the rack's base is left";
  // Counted afresh here because the earlier taps may have played the same sound; only the step of
  // one matters.
  int before = Played(rack->tappingSound);
  TapAt(tap, 0.8f);
  EXPECT_EQ(Played(rack->tappingSound), before + 1) << "an empty rack still answers";
  EXPECT_EQ(rackObject->childCount(), 1u);
  EXPECT_FALSE(ItemMover::selectedItem);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(KitchenJuice, TheBasketDropsEveryFruitInTurnAndEachCanBeJuiced) {
  // A world point, so it stays right after the camera moves on the next line.
  Vec3 tap = BoxCentre("/Props/FruitBasket");
  LookAt(-4);
  const char* names[] = {"BasketApple", "BasketBanana", "BasketOrange", "BasketMelon"};
  // One tap for each name, so the list also fixes the order in which the basket gives its fruit.
  for (const char* name : names) {
    TapAt(tap, 0.8f);
    SceneObject* fruit = E().FindObject(name);
    ASSERT_NE(fruit, nullptr);
    EXPECT_TRUE(fruit->activeInHierarchy()) << name;
    EXPECT_TRUE(fruit->GetComponent<Interactable>()->isAllowToDrag) << name;
  }
  // Every fruit of the kitchen may go into the juicer and names its own juice.
  for (const char* path :
       {"/Items/Apple", "/Kitchen/Table/Area/P1/Banana", "/Items/Orange", "/Kitchen/Counter/Area/P0/Melon"}) {
    SceneObject* fruit = At(path);
    int index = JucierMachine::FruitIndex(fruit->tag);
    EXPECT_GE(index, 0) << path << " has a fruit tag";
    // Set if any one of the fruit's areas matches. The comparison is between pointers, so it has
    // to be this juicer's own collider and not merely one like it. These fruits are the room's
    // own, not the four from the basket.
    bool accepted = false;
    for (const auto& area : fruit->GetComponent<Interactable>()->arrayOfAreasToCollideWith)
      accepted |= area.get() == At("/Props/Juicer/Top/Inside")->GetComponent<eng::Collider2D>();
    EXPECT_TRUE(accepted) << path << " fits into the juicer";
  }
}

TEST_F(KitchenJuice, TheSinksTapRunsWaterAndTheLampGlows) {
  auto* tap = At("/Props/SinkTap")->GetComponent<SwitcherObject>();
  auto* water = At("/Props/SinkTap/Water")->GetComponent<eng::ParticleSystem>();
  LookAt(-6);
  TapAt(BoxCentre("/Props/SinkTap"), 0.5f);
  EXPECT_TRUE(tap->isOn());
  EXPECT_TRUE(water->isEmitting());
  // Emitting is only a state; the count shows that drops have really appeared within the half
  // second.
  EXPECT_GT(water->particleCount(), 5);
  EXPECT_TRUE(tap->audioSourceObject->isPlaying()) << "the water sound loops";
  TapAt(BoxCentre("/Props/SinkTap"), 0.5f);
  EXPECT_FALSE(tap->isOn());
  // Checks the emitter and not the number of drops, as those already in the air may still be
  // falling.
  EXPECT_FALSE(water->isEmitting());
  EXPECT_FALSE(tap->audioSourceObject->isPlaying());

  LookAt(6.1f);
  SceneObject* glow = At("/Props/LampSwitch/Glow");
  auto* lamp = At("/Props/LampSwitch")->GetComponent<SwitcherObject>();
  // Taken before both taps, so the two steps expected below show that switching off clicks as well
  // as switching on.
  int clicks = Played(lamp->tappingSound);
  TapAt(BoxCentre("/Props/LampSwitch"));
  EXPECT_TRUE(glow->activeSelf());
  TapAt(BoxCentre("/Props/LampSwitch"));
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_EQ(Played(lamp->tappingSound), clicks + 2);
  EXPECT_FALSE(CameraController::stop);
}

// Opens the bedroom with the camera in the middle, so its tests can tap at once.
class BedroomProps : public PropsPlay {
 protected:
  void SetUp() override {
    PropsPlay::SetUp();
    Play("4.BedRoom", 1.0f);
    LookAt(0);
  }
};

TEST_F(BedroomProps, TheBedsideLampSwitchesAndThePictureChangesOnEveryTap) {
  SceneObject* glow = At("/Props/BedLampSwitch/Glow");
  TapAt(BoxCentre("/Props/BedLampSwitch"));
  EXPECT_TRUE(glow->activeSelf());
  TapAt(BoxCentre("/Props/BedLampSwitch"));
  EXPECT_FALSE(glow->activeSelf());

  auto* picture = At("/Props/WallPicture")->GetComponent<eng::SpriteRenderer>();
  auto* cycler = At("/Props/WallPicture")->GetComponent<StateChangerObject>();
  const auto& pictures = cycler->arrayOfSpritesToChangeWith;
  // Stops the test unless there are exactly four pictures, since the loop indexes the list with
  // tap % 4.
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(picture->sprite, pictures[0]) << "the first picture hangs there at the start";
  for (int tap = 1; tap <= 5; ++tap) {
    TapAt(BoxCentre("/Props/WallPicture"));
    // The pictures go round: taps 1 to 3 show pictures 1 to 3, tap 4 comes back to picture 0 and
    // tap 5 shows picture 1 again.
    EXPECT_EQ(picture->sprite, pictures[static_cast<size_t>(tap % 4)]) << "tap " << tap;
  }
  EXPECT_EQ(Played(cycler->tappingSound), 5);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

// Six taps over five states: the fifth returns to off and the sixth proves that the round begins
// again with blue.
TEST_F(BedroomProps, TheNightLightStepsThroughItsColoursAndBackToOff) {
  auto* player = At("/Props/NightLight")->GetComponent<eng::AnimationPlayer>();
  auto* glow = At("/Props/NightLight/Glow")->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsPlaying("night_off"));
  EXPECT_NEAR(glow->color.a, 0, 1e-3f) << "off at the start";
  const char* steps[] = {"night_blue",   "night_pink", "night_green",
                         "night_yellow", "night_off",  "night_blue"};
  for (const char* clip : steps) {
    // Half a second per step lets the new clip act on the glow before anything is read.
    TapAt(BoxCentre("/Props/NightLight"), 0.5f);
    EXPECT_TRUE(player->IsPlaying(clip)) << clip;
  }
  // Relies on the list ending with blue, so the glow must by now be visible and bluer than it is
  // red.
  EXPECT_GT(glow->color.a, 0.4f) << "blue glows";
  EXPECT_GT(glow->color.b, glow->color.r);
}

}  // namespace
}  // namespace game
