// The juicer: a run only with the jug on its spot, a fruit in the top and an empty jug; the juice
// colour by the fruit's tag; the fruit going home; pouring only over a glass that is not full;
// a glass that empties on reset.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "game/containers/LockerObject.h"
#include "game/props/CollisionForJuiceMachine.h"
#include "game/props/FillingGlass.h"
#include "game/props/JucierMachine.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

// SetUp builds a complete machine with lid, jug and stream; fruits and glasses are added by the
// tests. The usual path is MakeFruit, PutIn, a tap on the machine at the origin, a wait for the
// run to end, then PourOver and Lift.
class JuicerTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    // The machine at (0, 0) with its tap box; the jug's spot at (2.5, 0); the top with its lid at (0, 1.5).
    SceneObject* m = Make("Juicer", {0, 0, 0});
    // The machine stays inactive until its parts exist and its fields are set, so the component
    // does not start up with empty references.
    m->SetActive(false);
    AddSprite(m, {1.5f, 1}, 10);
    AddBox(m, {1, 1});
    jm = m->AddComponent<JucierMachine>();

    SceneObject* button = Make("Button", {0, 0.2f, 0}, m);
    jm->button = AddSprite(button, {0.3f, 0.3f}, 11);

    top = MakeArea("Inside", {0, 1.5f, 0}, {1, 0.6f}, 1, 12);
    SceneObject* lid = Make("Lid", {0, 1.5f, 0});
    SceneObject* closed = Make("LidClosed", {0, 1.5f, 0}, lid);
    AddSprite(closed, {1.2f, 0.5f}, 14);
    SceneObject* open = Make("LidOpen", {-0.8f, 1.8f, 0}, lid);
    AddSprite(open, {0.5f, 0.8f}, 14);
    cap = lid->AddComponent<LockerObject>();
    cap->isAngleBased = false;
    cap->CloseStateImage = closed;
    cap->OpenStateImage.emplace_back(open);
    // Listing the top's collider here puts it under the lid: a fruit can go in only while the lid
    // is open, and the closed lid pins what is inside.
    cap->arrayOfAreaUnderConsidration.emplace_back(top->gameObject()->GetComponent<eng::Collider2D>());
    cap->openingSound = TestClip("lid_open");
    cap->closingSound = TestClip("lid_close");

    spot = MakeArea("JugSpot", {2.5f, 0, 0}, {1.2f, 1.2f}, 1, 12);
    jug = MakeItem("Jug", {}, {1.0f, 0.9f}, 13, spot->arrayOfPoints[0].get());
    // The jug is a child of the spot's point, so a local zero puts it exactly on its spot and a
    // run can start without moving it.
    jug->gameObject()->SetLocalPosition({0, 0, 0});
    jug->ChildOfPAO = true;
    Accept(jug, spot);
    SceneObject* image = Make("Image", {}, jug->gameObject());
    image->SetLocalPosition({0, 0, 0});
    AddSprite(image, {1.0f, 0.9f}, 14);
    SceneObject* juice = Make("Juice", {}, image);
    juice->SetLocalPosition({0, -0.4f, 0});
    juiceSr = AddSprite(juice, {0.6f, 0.54f}, 13);
    juiceSr->drawMode = eng::SpriteDrawMode::sliced;
    // The height of this sliced picture is the amount of juice: 0 is an empty jug,
    // JucierMachine::kFullJugHeight a full one. The width stays fixed.
    juiceSr->size = {0.58f, 0};
    SceneObject* pour = Make("Pour", {}, jug->gameObject());
    pour->SetLocalPosition({0.6f, -0.8f, 0});
    AddBox(pour, {0.5f, 0.5f}, true);
    pour->AddComponent<CollisionForJuiceMachine>()->JM = jm;
    // The trigger starts off and is armed by a finger on the jug, so a jug standing on its spot
    // cannot pour.
    pour->SetActive(false);
    SceneObject* streamObject = Make("Stream", {}, jug->gameObject());
    // The object is inactive while the particle system is added, so playOnAwake is already false
    // when it wakes and no juice flows before the first pour.
    streamObject->SetActive(false);
    stream = streamObject->AddComponent<eng::ParticleSystem>();
    stream->playOnAwake = false;
    streamObject->SetActive(true);

    jm->myChild = spot->arrayOfPoints[0];
    jm->JucierChild = top->arrayOfPoints[0];
    jm->Cap = cap;
    jm->juiceLayer = juice;
    jm->JUG = image;
    jm->JUGCollider = pour;
    jm->pouring = stream;
    jm->JucierSound = TestClip("juicer");
    const char* names[] = {"apple", "banana", "orange", "melon"};
    // The three lists run in parallel: index 0 is apple, 1 banana, 2 orange and 3 melon. The red
    // part of the colour runs from 0.1 to 0.4, so a wrong index shows up in a comparison.
    for (int i = 0; i < 4; ++i) {
      jm->jucieLayeimages.push_back(TestSprite({0.6f, 0.54f}, {0.5f, 0}, std::string("jug_") + names[i]));
      jm->jucieGlassLayerimages.push_back(
          TestSprite({0.4f, 0.33f}, {0.5f, 0}, std::string("glass_") + names[i]));
      jm->ParticleColor.push_back(eng::Color(0.1f * float(i + 1), 0.5f, 0.5f, 1));
    }
    m->SetActive(true);
    Frames(1);
  }

  /// A fruit with `tag` that starts on the floor at (-4, -3.5) and may go into the juicer's top.
  Interactable* MakeFruit(const std::string& tag, float x = -4) {
    Interactable* fruit = MakeItem("Fruit" + tag, {x, -3.5f, 0});
    fruit->gameObject()->tag = tag;
    fruit->isAlreadyOnGround = true;
    Accept(fruit, top);
    Frames(1);
    return fruit;
  }
  /// Opens the lid and drags `fruit` into the top.
  void PutIn(Interactable* fruit) {
    // The lid has to be open before the drag, or the top would not take the fruit.
    cap->CurrentState(lockerState::open);
    Seconds(0.2f);
    DragTo(fruit->gameObject()->position(), {0, 1.5f, 0});
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(fruit->gameObject()->IsChildOf(top->gameObject())) << "the fruit is in the top";
  }
  /// A glass at `at` with its juice picture.
  FillingGlass* MakeGlass(Vec3 at) {
    Interactable* g = MakeItem("Glass", at, {0.6f, 0.7f}, 8);
    g->gameObject()->tag = FillingGlass::kGlassTag;
    SceneObject* juice = Make("GlassJuice", {}, g->gameObject());
    juice->SetLocalPosition({0, -0.25f, 0});
    auto* sr = AddSprite(juice, {0.4f, 0.33f}, 7);
    sr->drawMode = eng::SpriteDrawMode::sliced;
    sr->size = {0.38f, 0};
    auto* fg = g->gameObject()->AddComponent<FillingGlass>();
    fg->MyFillingLayer = sr;
    Frames(1);
    return fg;
  }
  // Makes a full jug of juice: the wait of 2.2 seconds outlasts the run of two seconds, so on
  // return the machine has stopped and the fruit has gone home.
  void MakeJuice(const std::string& tag) {
    Interactable* fruit = MakeFruit(tag);
    PutIn(fruit);
    Tap({0, 0, 0});
    Seconds(2.2f);
  }
  /// Holds the jug (finger on it) with its pouring trigger over `glass` for `seconds`, then lifts.
  void PourOver(FillingGlass* glass, float seconds) {
    Vec3 from = jug->gameObject()->position();
    // The trigger hangs 0.6 right of and 0.8 under the jug's middle (scaled while dragged).
    Vec3 to = glass->gameObject()->position() + Vec3(-0.5f, 0.7f, 0);
    eng::test::TouchDownWorld(from);
    Frames(1);
    ASSERT_EQ(ItemMover::selectedItem.get(), jug->gameObject());
    // For a glass at (6, -3.5) the finger ends at (5.5, -2.8). With the jug's middle there, the
    // unscaled trigger is centred on (6.1, -3.6), within the glass.
    for (int i = 1; i <= 4; ++i) {
      eng::test::TouchMoveWorld(from + (to - from) * (i / 4.0f));
      Frames(1);
    }
    // The finger is still down on return, so a test can look at the pour while it runs and must
    // then call Lift() itself.
    Seconds(seconds);
  }
  // Inside this fixture the name hides the Lift that takes a position; this one lets go wherever
  // the jug is now.
  void Lift() {
    Vec3 at = jug->gameObject()->position();
    eng::test::TouchUpWorld(at);
    Frames(1);
  }
  // Counts how often a clip was started, so a second start shows even while the first is still
  // sounding.
  int Played(const std::string& clip) { return E().audio().PlayCount(clip); }

  // These pointers own nothing; SetUp fills them anew for each test.
  JucierMachine* jm = nullptr;
  LockerObject* cap = nullptr;
  PlacingObjectData* top = nullptr;
  PlacingObjectData* spot = nullptr;
  Interactable* jug = nullptr;
  eng::SpriteRenderer* juiceSr = nullptr;
  eng::ParticleSystem* stream = nullptr;
};

TEST_F(JuicerTest, ARunClosesTheLidPinsTheJugAndFillsItInTwoSeconds) {
  Interactable* fruit = MakeFruit("Orange");
  PutIn(fruit);
  Tap({0, 0, 0});
  EXPECT_TRUE(jm->running());
  EXPECT_EQ(Played("juicer"), 1);
  // PutIn left the lid open, so it was the run that closed it.
  EXPECT_EQ(cap->CurrentState(), lockerState::close);
  EXPECT_FALSE(cap->enabled()) << "the lid cannot be opened while the machine runs";
  EXPECT_FALSE(fruit->isAllowToDrag) << "the closed lid holds the fruit";
  EXPECT_FALSE(jug->isAllowToDrag);
  EXPECT_TRUE(jm->button->flipX);
  // The juice has its full height from the start of the run; what changes over the two seconds is
  // its alpha, from below 0.5 here to 1 at the end.
  EXPECT_NEAR(juiceSr->size.y, JucierMachine::kFullJugHeight, 1e-4f);
  EXPECT_LT(juiceSr->color.a, 0.5f) << "the juice fades in";
  Tap({0, 0, 0});
  EXPECT_EQ(Played("juicer"), 1) << "a second tap while running starts nothing";

  // From here on the checks undo those above one by one: jug, button and lid are free again once
  // the run is over.
  Seconds(2.1f);
  EXPECT_FALSE(jm->running());
  EXPECT_FALSE(jm->isEmpty);
  EXPECT_FLOAT_EQ(juiceSr->color.a, 1);
  EXPECT_TRUE(jug->isAllowToDrag);
  EXPECT_FALSE(jm->button->flipX);
  EXPECT_TRUE(cap->enabled());
  // The fruit went home, to where it started on the floor.
  EXPECT_EQ(fruit->gameObject()->parent(), nullptr);
  EXPECT_NEAR(fruit->gameObject()->position().x, -4, 1e-3f);
  EXPECT_NEAR(fruit->gameObject()->position().y, -3.5f, 1e-3f);
  EXPECT_TRUE(fruit->isAllowToDrag);
  EXPECT_EQ(top->arrayOfPoints[0]->childCount(), 0u);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(JuicerTest, TheEndOfARunGivesBackNoLockItDidNotTake) {
  Interactable* fruit = MakeFruit("Apple");
  PutIn(fruit);
  Tap({0, 0, 0});
  ASSERT_TRUE(jm->running());
  // The lock is taken after the run has started, so it cannot be the machine's own. Sending the
  // fruit home must leave it set, or a second drag could begin while the other drop is still
  // moving.
  SetDragLock(true);  // meanwhile a drop elsewhere is on its way and holds the drag lock
  Seconds(2.1f);
  ASSERT_FALSE(jm->running());
  EXPECT_EQ(fruit->gameObject()->parent(), nullptr) << "the fruit went home";
  EXPECT_TRUE(ItemMover::stop) << "sending the fruit home freed a lock that another drop holds";
}

// `index` is the expected place in the machine's parallel picture and colour lists.
struct FruitCase {
  const char* tag;
  int index;
};

class JuicerColours : public JuicerTest, public ::testing::WithParamInterface<FruitCase> {};

TEST_P(JuicerColours, TheJuiceTakesTheColourOfTheFruit) {
  const FruitCase& c = GetParam();
  MakeJuice(c.tag);
  ASSERT_FALSE(jm->isEmpty);
  EXPECT_EQ(jm->setLayer, c.index);
  EXPECT_EQ(juiceSr->sprite, jm->jucieLayeimages[static_cast<size_t>(c.index)]);
  EXPECT_EQ(stream->startColor, jm->ParticleColor[static_cast<size_t>(c.index)]);
}

// The tag also becomes the name of the case, so tags here have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fruit, JuicerColours,
                         ::testing::Values(FruitCase{"Apple", 0}, FruitCase{"Banana", 1},
                                           FruitCase{"Orange", 2}, FruitCase{"Melon", 3},
                                           FruitCase{"Untagged", 0}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(JuicerTest, AnUnknownFruitMakesTheJuiceOfThePreviousOne) {
  // The start value is 1 rather than 0, so falling back to the first fruit would be noticed.
  jm->setLayer = 1;
  MakeJuice("Toy");
  EXPECT_EQ(jm->setLayer, 1);
  EXPECT_EQ(juiceSr->sprite, jm->jucieLayeimages[1]);
}

TEST_F(JuicerTest, TapsThatCannotRunChangeNothing) {
  struct Case {
    const char* why;
    bool fruit, jugOnSpot, jugEmpty, popup;
  } cases[] = {
      {"no fruit in the top", false, true, true, false},
      {"no jug on its spot", true, false, true, false},
      {"juice left in the jug", true, true, false, false},
      {"a popup is open", true, true, true, true},
  };
  // Fruits of earlier cases stay in the scene, so each new one gets its own floor place: -4.5, -3
  // and -1.5 for the three cases that use a fruit.
  float x = -6;
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    Interactable* fruit = nullptr;
    if (c.fruit) {
      fruit = MakeFruit("Apple", x += 1.5f);
      PutIn(fruit);
    }
    if (!c.jugOnSpot) DragTo(jug->gameObject()->position(), {6, -3.5f, 0});
    jm->isEmpty = c.jugEmpty;
    // The popup flag goes up after the drags are done, so it bears on the tap alone.
    GameManager::Instance().ForUI = c.popup;
    Tap({0, 0, 0});
    EXPECT_FALSE(jm->running());
    // The count runs over the whole loop, so one start in an earlier case would fail the later
    // ones too.
    EXPECT_EQ(Played("juicer"), 0);
    EXPECT_TRUE(cap->enabled());
    GameManager::Instance().ForUI = false;
    // Fruit, jug and the empty flag are put back so that the next case differs from a working
    // setup only in its own row.
    if (fruit) fruit->ResetMe();
    jug->ResetMe();
    jm->isEmpty = true;
    Frames(1);
  }
}

TEST_F(JuicerTest, AFingerOnTheJugArmsThePouringTriggerAndLiftingItThereDisarmsIt) {
  Vec3 at = jug->gameObject()->position();
  eng::test::TouchDownWorld(at);
  Frames(1);
  EXPECT_TRUE(jm->JUGCollider->activeSelf());
  // The finger lifts where it went down, so even a touch without any drag has to switch the
  // trigger off again.
  eng::test::TouchUpWorld(at);
  Frames(1);
  EXPECT_FALSE(jm->JUGCollider->activeSelf());
}

TEST_F(JuicerTest, OverAGlassTheJugTipsPoursAndTheGlassFills) {
  MakeJuice("Melon");
  FillingGlass* glass = MakeGlass({6, -3.5f, 0});
  PourOver(glass, 1.0f);
  // Euler angles read from 0 to 360, so a negative tip appears as 360 plus the angle; a tip of -30
  // would read 330.
  EXPECT_NEAR(jm->JUG->eulerAngles().z, 360 + JucierMachine::kTipAngle, 0.5f) << "tipped";
  EXPECT_TRUE(stream->isEmitting());
  EXPECT_EQ(glass->MyFillingLayer->sprite, jm->jucieGlassLayerimages[3]) << "melon juice in the glass";
  EXPECT_GT(glass->height(), 0.08f);
  EXPECT_LT(juiceSr->size.y, JucierMachine::kFullJugHeight - 0.08f);
  // The jug began full, so the drop in its height is the amount poured, and the glass must have
  // risen by the same amount.
  float poured = JucierMachine::kFullJugHeight - juiceSr->size.y;
  EXPECT_NEAR(poured, glass->height(), 0.01f) << "what leaves the jug arrives in the glass";

  Seconds(3.0f);  // the glass fills up to 0.33 and the jug stands up again
  EXPECT_TRUE(glass->isFilled);
  EXPECT_NEAR(glass->height(), FillingGlass::kFullHeight, 1e-3f);
  EXPECT_FALSE(stream->isEmitting());
  EXPECT_NEAR(jm->JUG->eulerAngles().z, 0, 0.5f);
  // One full glass has been taken from the jug. The remainder is kept to show that it no longer
  // falls while the jug is still held over the glass.
  float left = juiceSr->size.y;
  EXPECT_NEAR(left, JucierMachine::kFullJugHeight - FillingGlass::kFullHeight, 0.02f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(juiceSr->size.y, left) << "a full glass takes nothing more";
  Lift();
  Seconds(0.6f);
  EXPECT_FALSE(jm->JUGCollider->activeSelf());
}

TEST_F(JuicerTest, AFullGlassIsNotPouredIntoAndAnEmptyJugStopsThePour) {
  MakeJuice("Apple");
  FillingGlass* full = MakeGlass({6, -3.5f, 0});
  // Height and flag are set together, as a finished pour leaves them.
  full->MyFillingLayer->size.y = FillingGlass::kFullHeight;
  full->isFilled = true;
  PourOver(full, 0.5f);
  EXPECT_FALSE(stream->isEmitting());
  EXPECT_NEAR(jm->JUG->eulerAngles().z, 0, 0.5f);
  EXPECT_NEAR(juiceSr->size.y, JucierMachine::kFullJugHeight, 1e-4f);
  Lift();
  // The jug needs this time to get back after the lift, because the next PourOver picks it up from
  // where it is.
  Seconds(0.6f);

  // Nearly dry now: the pour stops when the jug runs out, the glass only part full.
  juiceSr->size.y = 0.05f;
  // This glass stands on the opposite side, so the jug does not come near the full one at x = 6.
  FillingGlass* glass = MakeGlass({-6, -3.5f, 0});
  PourOver(glass, 1.5f);
  EXPECT_TRUE(jm->isEmpty);
  EXPECT_FALSE(stream->isEmitting());
  EXPECT_FALSE(glass->isFilled);
  // The jug held 0.05, so no more than that can arrive, far below the 0.33 of a full glass.
  EXPECT_NEAR(glass->height(), 0.05f, 0.01f);
  Lift();
}

TEST_F(JuicerTest, ResettingAGlassEmptiesItSoItCanBeFilledAgain) {
  FillingGlass* glass = MakeGlass({6, -3.5f, 0});
  glass->MyFillingLayer->size.y = FillingGlass::kFullHeight;
  glass->isFilled = true;
  // The reset is called on the Interactable, not on the glass component, so this also shows that
  // the glass reacts to its object's reset.
  glass->GetComponent<Interactable>()->ResetMe();
  EXPECT_FALSE(glass->isFilled);
  EXPECT_FLOAT_EQ(glass->height(), 0);
  EXPECT_FLOAT_EQ(glass->MyFillingLayer->size.x, 0.38f) << "the width stays";
}

}  // namespace
}  // namespace game::test
