// Cyclers: the next picture on every tap with wrap-around, the one-shot and the looped sound, the
// guards and the restore when enabled again.
#include <gtest/gtest.h>

#include "game/props/StateChangerObject.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

class StateChangerTest : public PropsFixture {
 protected:
  StateChangerObject* MakeCycler(bool loop) {
    SceneObject* o = Make("Picture", {-2, 2, 0});
    sr = AddSprite(o, {1, 1}, 3);
    AddBox(o, {1, 1});
    auto* c = o->AddComponent<StateChangerObject>();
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
  Press(at);
  EXPECT_TRUE(sound->effectSource->isPlaying());
  EXPECT_TRUE(CameraController::stop);
  Lift(at);
  EXPECT_FALSE(CameraController::stop);
}

TEST_F(StateChangerTest, ALoopedSoundStartsAndStopsOnAlternateTaps) {
  StateChangerObject* c = MakeCycler(true);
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
  sr->sprite = TestSprite({1, 1}, {0.5f, 0.5f}, "other");
  c->gameObject()->SetActive(false);
  c->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(Shown(), "star");
  EXPECT_EQ(c->touchCount, 3);
  EXPECT_TRUE(c->gameObject()->GetComponent<eng::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace game::test
