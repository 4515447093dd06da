// Cyclers: the next picture on every tap with wrap-around, the one-shot and the looped sound, the
// guards and the restore when enabled again; scenery that answers at the lift of a tap.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioMixer.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

// Fixture with one cycler of three pictures at (-2, 2). Its tap counter starts at 0.
class StateChangerTest : public PropsFixture {
 protected:
  StateChangerObject* MakeCycler(bool loop) {
    SceneObject* o = Make("Picture", {-2, 2, 0});
    sr = AddSprite(o, {1, 1}, 3);
    AddBox(o, {1, 1});
    auto* c = o->AddComponent<StateChangerObject>();
    // The order is the order of showing: entry 0 is "sun", 1 is "moon" and 2 is "star".
    for (const char* n : {"sun", "moon", "star"})
      c->arrayOfSpritesToChangeWith.push_back(TestSprite({1, 1}, {0.5f, 0.5f}, n));
    c->tappingSound = TestClip("tick");
    c->isLopping = loop;
    Frames(1);
    return c;
  }
  std::string Shown() const { return sr->sprite ? sr->sprite->name : ""; }

  const Vec3 at{-2, 2, 0};
  eng::SpriteRenderer* sr = nullptr;
};

TEST_F(StateChangerTest, EachTapShowsTheNextPictureAndWrapsAround) {
  StateChangerObject* c = MakeCycler(false);
  const char* expected[] = {"sun", "moon", "star", "sun", "moon", "star", "sun"};
  for (int i = 0; i < 7; ++i) {
    Tap(at);
    EXPECT_EQ(Shown(), expected[i]) << "tap " << i;
    // The counter holds the index of the next picture and may rest at 3, one past the end. It
    // wraps on the following tap: 3 shows "sun" and becomes 1.
    EXPECT_EQ(c->touchCount, i % 3 + 1);
  }
}

TEST_F(StateChangerTest, AnIndexAtTheListsEndShowsTheFirstEntry) {
  StateChangerObject* c = MakeCycler(false);
  c->touchCount = 3;
  Tap(at);
  EXPECT_EQ(Shown(), "sun");
  EXPECT_EQ(c->touchCount, 1);
}

TEST_F(StateChangerTest, AOneShotSoundGoesToTheSharedEffectSource) {
  MakeCycler(false);
  // Press and lift are separate here, because the camera lock exists just while the finger is
  // down.
  Press(at);
  EXPECT_TRUE(sound->effectSource->isPlaying());
  EXPECT_TRUE(CameraController::stop);
  Lift(at);
  EXPECT_FALSE(CameraController::stop);
}

TEST_F(StateChangerTest, ALoopedSoundStartsAndStopsOnAlternateTaps) {
  StateChangerObject* c = MakeCycler(true);
  // The loop plays on the cycler's own source, so it can be stopped without cutting off the shared
  // effect source.
  eng::AudioSource* own = c->gameObject()->GetComponent<eng::AudioSource>();
  ASSERT_NE(own, nullptr);
  Tap(at);
  EXPECT_TRUE(c->loopPlaying());
  EXPECT_TRUE(own->isPlaying());
  Tap(at);
  EXPECT_FALSE(c->loopPlaying());
  EXPECT_FALSE(own->isPlaying());
  EXPECT_EQ(Shown(), "moon") << "the pictures walk on whatever the sound does";
}

TEST_F(StateChangerTest, APopupBlocksItAndSoDoesADrag) {
  StateChangerObject* c = MakeCycler(false);
  GameManager::Instance().ForUI = true;
  Tap(at);
  EXPECT_EQ(c->touchCount, 0);
  EXPECT_FALSE(CameraController::stop);
  GameManager::Instance().ForUI = false;
  Interactable* cup = MakeItem("Cup", {-5, -3.5f, 0});
  Frames(1);
  SetInHand(cup->gameObject());
  Tap(at);
  SetInHand(nullptr);
  // A prop sees a touch only through the guards: a carried object passing over it does not work it.
  EXPECT_EQ(c->touchCount, 0);
  Tap(at);
  EXPECT_EQ(Shown(), "sun");
}

TEST_F(StateChangerTest, EnabledAgainItShowsTheLastTappedEntry) {
  StateChangerObject* c = MakeCycler(true);
  Tap(at);
  Tap(at);  // "moon", loop off again
  Tap(at);  // "star", loop on
  // A foreign picture is put in, so "star" can come back just through the enabling.
  sr->sprite = TestSprite({1, 1}, {0.5f, 0.5f}, "other");
  c->gameObject()->SetActive(false);
  c->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(Shown(), "star");
  // Showing the last picture again must not count as a tap. Three taps leave the loop on, so the
  // sound has to resume too.
  EXPECT_EQ(c->touchCount, 3);
  EXPECT_TRUE(c->gameObject()->GetComponent<eng::AudioSource>()->isPlaying());
}

// Scenery that keeps the view free: a tap answers at the lift and the view is never held; a swipe
// that starts on it, a cancelled touch, a prop after it that takes the touch and a popup opened
// mid-touch all leave it quiet.
TEST_F(StateChangerTest, SceneryAnswersATapAtTheLiftAndLetsASwipeStartOnIt) {
  struct Case {
    const char* what;
    std::function<void(StateChangerObject&)> touch;
    int answers;
  };
  const Case cases[] = {
      {"a tap",
       [this](StateChangerObject& c) {
         Press(at);
         EXPECT_EQ(c.touchCount, 0) << "not yet at the press";
         EXPECT_FALSE(CameraController::stop) << "the view stays free";
         Lift(at + Vec3(0.1f, 0, 0));
       },
       1},
      {"a swipe",
       [this](StateChangerObject&) {
         Press(at);
         for (int i = 1; i <= 4; ++i) {
           eng::test::TouchMoveWorld(at + Vec3(0.5f * i, 0, 0));
           Frames(1);
         }
         Lift(at + Vec3(2, 0, 0));
       },
       0},
      {"a cancel",
       [this](StateChangerObject&) {
         Press(at);
         eng::test::TouchCancel({0, 0});
         Frames(1);
       },
       0},
      {"a popup opened meanwhile",
       [this](StateChangerObject&) {
         Press(at);
         GameManager::Instance().ForUI = true;
         Lift(at);
         GameManager::Instance().ForUI = false;
       },
       0},
      {"a switch on it takes the touch",
       [this](StateChangerObject&) {
         SceneObject* lamp = Make("Lamp", at + Vec3(0, 0, 0));
         AddBox(lamp, {0.8f, 0.8f});
         auto* sw = lamp->AddComponent<SwitcherObject>();
         sw->tappingSound = TestClip("click");
         Frames(1);
         Tap(at);
         EXPECT_EQ(E().audio().PlayCount("click"), 1) << "the switch answered";
         E().Destroy(lamp);
         Frames(1);
       },
       0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    StateChangerObject* c = MakeCycler(false);
    c->keepsViewFree = true;
    E().audio().ResetPlayCounts();
    k.touch(*c);
    EXPECT_EQ(c->touchCount, k.answers);
    EXPECT_EQ(E().audio().PlayCount("tick"), k.answers);
    EXPECT_FALSE(CameraController::stop);
    E().Destroy(c->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace game::test
