// The small reactive props: the flush (its two seconds, the guards, and only its own locks given
// back), the bubble machine's colour by tag, the fireplace's wood-then-lighter order, and the
// music spot with the sound switch and the settings popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/common/Locks.h"
#include "game/props/Flush.h"
#include "game/props/ForBublleMachine.h"
#include "game/props/ForFireArea.h"
#include "game/props/HandlingSoundsOfInstruments.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Flush

class FlushTest : public PropsFixture {
 protected:
  // The flush's fields are filled in before the two frames run, and those frames are what lets the
  // component hide the swirl; the tests start from that hidden state.
  void SetUp() override {
    PropsFixture::SetUp();
    SceneObject* t = Make("Toilet", toilet);
    AddSprite(t, {1.6f, 2.5f}, 2);
    AddBox(t, {1.6f, 2.5f}, true);
    water = Make("Swirl", {}, t);
    flush = t->AddComponent<Flush>();
    flush->waterLayer = water;
    flush->FlushSound = TestClip("flush");
    Frames(2);
  }
  // Scans the mixer's current voices for a clip name, so it answers for a sound from whichever
  // source plays it, and gives false when there are no voices at all.
  bool Hearing(const std::string& name) {
    for (const auto& v : E().audio().voices())
      if (v.clipName == name) return true;
    return false;
  }
  const Vec3 toilet{-4, 0, 0};
  SceneObject* water = nullptr;
  Flush* flush = nullptr;
};

// The press and the lift are checked apart because the holds on dragging and on the camera last
// for the touch, while the flush itself outlives it.
TEST_F(FlushTest, ATapFlushesForTwoSecondsAndASecondTapMeanwhileDoesNothing) {
  EXPECT_FALSE(water->activeSelf()) << "the water hides at first";
  Press(toilet);
  EXPECT_TRUE(water->activeSelf());
  EXPECT_TRUE(Hearing("flush"));
  EXPECT_FALSE(flush->canTap());
  EXPECT_TRUE(ItemMover::stop) << "nothing is picked up on the flushing touch";
  EXPECT_TRUE(CameraController::stop);
  Lift(toilet);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  // Puts the second tap in the middle of the flush. Together with the 1.1 s further down that
  // makes about 2.1 s, just past the end of a two-second flush; had the second tap restarted it,
  // the water would still be showing until about 3 s.
  Seconds(1.0f);
  Tap(toilet);  // during the flush: its box is off, the tap takes nothing
  EXPECT_FALSE(ItemMover::stop);
  Seconds(1.1f);
  EXPECT_FALSE(water->activeSelf()) << "after two seconds the water is gone";
  EXPECT_TRUE(flush->canTap());
  Press(toilet);
  EXPECT_TRUE(water->activeSelf()) << "and it flushes again";
  Lift(toilet);
}

// Each pass turns on one guard alone, so a failure names the guard that let the touch through. The
// last part then checks lock ownership with a second holder.
TEST_F(FlushTest, TheGuardsKeepItStillAndItsTouchEndFreesNoOtherOwnersLocks) {
  struct Case {
    const char* what;
    bool ui, miniGame, carrying;
  };
  for (const Case& c : {Case{"popup", true, false, false}, Case{"mini-game", false, true, false},
                        Case{"an object in the hand", false, false, true}}) {
    GameManager::Instance().ForUI = c.ui;
    GameManager::Instance().ForMiniGame = c.miniGame;
    Interactable* cup = nullptr;
    if (c.carrying) {
      // A cup stands on the toilet: the touch that picks it up does not flush.
      cup = MakeItem("Cup", toilet, {0.6f, 0.6f}, 20);
      Frames(1);
      Press(toilet);
      // Stops the test if the cup did not take the touch; without this, the checks below would not
      // be about an object in the hand.
      ASSERT_EQ(ItemMover::selectedItem.get(), cup->gameObject());
    } else {
      Press(toilet);
    }
    EXPECT_FALSE(water->activeSelf()) << c.what;
    EXPECT_TRUE(flush->canTap()) << c.what;
    Lift(toilet);
    Seconds(0.6f);
    // The flags are cleared after the lift, so the whole touch from press to release happens under
    // the guard.
    GameManager::Instance().ForUI = false;
    GameManager::Instance().ForMiniGame = false;
    // The cup must be gone before the toilet is touched again, or it would catch the next press.
    if (cup) eng::Engine::Get().Destroy(cup->gameObject());
    Frames(2);
  }
  // A lock someone else holds (a door swinging) survives a touch that ends on the toilet.
  LockHolder door(nullptr, "a door swinging");
  // The door takes its holds under its own LockHolder before the tap, so whatever is still held
  // after the tap is the door's.
  HoldTouchForProp(door);
  Tap(toilet);
  EXPECT_TRUE(ItemMover::stop) << "the door's holds stay after the flush's touch ends";
  EXPECT_TRUE(CameraController::stop);
  ReleaseTouchForProp(door);
  // Turns false as soon as the door lets go, which also shows that the tap left no hold of its own
  // behind.
  EXPECT_FALSE(ItemMover::stop);
}

// ---------------------------------------------------------------------------------------------
// Bubble machine

class BubbleTest : public PropsFixture {};

// The cases run in order on one machine and the colour carries over: after Blue, Red, Purple and
// Green, the toys tagged Untagged and Glass must leave it at green, not return it to the starting
// colour.
TEST_F(BubbleTest, TheBubblesTakeTheColourOfWhatIsPutInByItsTag) {
  SceneObject* bath = Make("Bath", {2, 0, 0});
  AddBox(bath, {3, 2}, true);
  auto* machine = bath->AddComponent<ForBublleMachine>();
  machine->myBubbles = MakeEffect("Bubbles");
  machine->colourSound = TestClip("pop");
  const eng::Color start = machine->myBubbles->startColor;
  Frames(2);
  struct Case {
    const char* tag;
    const eng::Color* expected;  // nullptr: unchanged
  };
  // The expectations point at the machine's own colour fields, so they follow whatever colours the
  // component is set up with.
  const Case cases[] = {
      {"Blue", &machine->BlueColor},   {"Red", &machine->RedColor}, {"Purple", &machine->PurpleColor},
      {"Green", &machine->GreenColor}, {"Untagged", nullptr},       {"Glass", nullptr}};
  eng::Color before = start;
  for (const Case& c : cases) {
    // The toy starts at x = 8, clear of the bath, which spans x = 0.5 to 3.5. The later move to x
    // = 2 is therefore a fresh entry.
    SceneObject* toy = Make(std::string("Toy") + c.tag, {8, 0, 0});
    toy->tag = c.tag;
    AddBox(toy, {0.6f, 0.6f});
    Seconds(0.1f);
    toy->SetPosition({2, 0, 0});  // into the bath
    Seconds(0.1f);
    const eng::Color now = machine->myBubbles->startColor;
    if (c.expected)
      EXPECT_EQ(now, *c.expected) << c.tag;
    else
      EXPECT_EQ(now, before) << c.tag << " keeps the colour";
    // The next case compares with the colour seen now, so an unchanged case is measured against
    // its predecessor.
    before = now;
    eng::Engine::Get().Destroy(toy);
    Frames(2);
  }
}

// ---------------------------------------------------------------------------------------------
// Fireplace

class FireTest : public PropsFixture {
 protected:
  // The fireplace box spans x = -1 to 1 and the lighter waits at x = 6, so nothing touches until
  // Strike moves it.
  void SetUp() override {
    PropsFixture::SetUp();
    SceneObject* f = Make("Fireplace", {0, 0, 0});
    AddBox(f, {2, 2}, true);
    spotA = Make("SpotA", {-0.4f, 0, 0}, f);
    spotB = Make("SpotB", {0.4f, 0, 0}, f);
    fire = f->AddComponent<ForFireArea>();
    fire->checkForChild = {spotA, spotB};
    fire->Fire = MakeEffect("Flames");
    fire->FireSound = TestClip("whoomph");
    lighter = Make("Lighter", {6, 0, 0});
    lighter->tag = "Lighter";
    AddBox(lighter, {0.6f, 0.6f});
    Frames(2);
  }
  /// The lighter touches the fireplace and goes away again.
  void Strike() {
    // Staying 0.06 s inside gives the contact time to register, and the same time outside ends it,
    // so that the next Strike counts as a new touch.
    lighter->SetPosition({0, 0, 0});
    Seconds(0.06f);
    lighter->SetPosition({6, 0, 0});
    Seconds(0.06f);
  }
  SceneObject *spotA = nullptr, *spotB = nullptr, *lighter = nullptr;
  ForFireArea* fire = nullptr;
};

TEST_F(FireTest, TheLighterLightsOnlyWhenWoodLiesThereAndCanLightAgain) {
  Strike();
  EXPECT_FALSE(fire->Fire->isEmitting()) << "an empty fireplace does not light";
  // The log goes under the second spot, which shows that wood in any one of the listed spots is
  // enough, not just in the first.
  SceneObject* log = Make("Log", {}, spotB);
  Frames(1);
  EXPECT_TRUE(fire->hasWood());
  EXPECT_FALSE(fire->canBurn()) << "ready one frame after the wood is found";
  Frames(1);
  EXPECT_TRUE(fire->canBurn());
  // Counting starts here, so the single play expected below belongs to this strike alone.
  E().audio().ResetPlayCounts();
  Strike();
  EXPECT_TRUE(fire->Fire->isEmitting());
  EXPECT_EQ(E().audio().PlayCount("whoomph"), 1) << "one touch of the lighter lights it once";
  bool said = false;
  for (const auto& l : eng::Log::Lines()) said = said || l.text.find("Here") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_TRUE(fire->canBurn()) << "with the wood still there it is ready again two frames later";
  // Every log taken away: the fire goes out and the lighter lights nothing.
  eng::Engine::Get().Destroy(log);
  // Gives the destruction and the fireplace's next look at its spots time to happen before the
  // flames are checked.
  Frames(2);
  EXPECT_FALSE(fire->Fire->isEmitting());
  Strike();
  EXPECT_FALSE(fire->Fire->isEmitting());
}

// ---------------------------------------------------------------------------------------------
// Music spot

class SpotTest : public PropsFixture {
 protected:
  // Names and clips are parallel lists: index 0 pairs Guitar with guitar_loop and index 1 pairs
  // Radio with radio_loop. The closing frames let the component set itself up before callers read
  // its source.
  HandlingSoundsOfInstruments* MakeSpot(bool playOnAwake) {
    spot = Make("Spot", {3, 0, 0});
    auto* s = spot->AddComponent<HandlingSoundsOfInstruments>();
    s->isPlayOnAwake = playOnAwake;
    s->instrumentNames = {"Guitar", "Radio"};
    s->instrumentClips = {TestClip("guitar_loop", 1), TestClip("radio_loop", 1)};
    Frames(2);
    return s;
  }
  eng::AudioSource* Source(HandlingSoundsOfInstruments* s) { return s->myAudio.get(); }
  SceneObject* spot = nullptr;
};

TEST_F(SpotTest, ItPlaysWhileSomethingStandsOnItWithinTheSwitchAndThePopup) {
  SetMusic(1);
  HandlingSoundsOfInstruments* s = MakeSpot(false);
  eng::AudioSource* src = Source(s);
  ASSERT_NE(src, nullptr) << "a source of its own";
  EXPECT_FALSE(src->isPlaying()) << "silent with nothing on it";
  // The match goes by the object's name: "Radio" is entry 1, hence radio_loop.
  SceneObject* radio = Make("Radio", {}, spot);
  Frames(1);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->clip.path(), "radio_loop") << "the tune of what stands there";
  EXPECT_FLOAT_EQ(src->volume, 1);
  // The settings popup: silent while open, back at the switch's volume when it closes.
  GameManager::Instance().HandlingInstrumentSounds = true;
  // The popup turns the volume down, whereas the sound switch further down stops the source; each
  // needs a frame to be noticed.
  Frames(1);
  EXPECT_FLOAT_EQ(src->volume, 0);
  GameManager::Instance().HandlingInstrumentSounds = false;
  Frames(1);
  EXPECT_FLOAT_EQ(src->volume, 1);
  // The sound switch off: the tune stops; on again: it comes back.
  SetMusic(0);
  Frames(1);
  EXPECT_FALSE(src->isPlaying());
  SetMusic(1);
  Frames(1);
  EXPECT_TRUE(src->isPlaying());
  // Another instrument in its place plays its own tune; nothing there, nothing plays.
  eng::Engine::Get().Destroy(radio);
  Frames(2);
  EXPECT_FALSE(src->isPlaying());
  // The source last held radio_loop, so this also shows that the clip is exchanged for entry 0.
  Make("Guitar", {}, spot);
  Frames(1);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->clip.path(), "guitar_loop");
}

// In this mode the popup must leave the source running, so playing and volume are checked
// separately while it is open.
TEST_F(SpotTest, APlayOnAwakeSpotOnlyChangesItsVolume) {
  SetMusic(1);
  HandlingSoundsOfInstruments* s = MakeSpot(true);
  eng::AudioSource* src = Source(s);
  Make("Guitar", {}, spot);
  Frames(1);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->volume, 1);
  GameManager::Instance().HandlingInstrumentSounds = true;
  Frames(1);
  EXPECT_TRUE(src->isPlaying()) << "never stopped, only quiet";
  EXPECT_FLOAT_EQ(src->volume, 0);
  GameManager::Instance().HandlingInstrumentSounds = false;
  Frames(1);
}

}  // namespace
}  // namespace game::test
