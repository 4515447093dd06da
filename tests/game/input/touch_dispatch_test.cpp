/*
 * Checks the touch dispatcher's static events, the GameManager record and the sound manager. The
 * touch tests write one entry per event into a shared list and compare the whole list, so a
 * missing, extra or misplaced event fails in the same way. The GameManager test uses no fixture
 * because it creates and replaces the engine itself. The sound tests count plays by clip name and
 * look at the loop source directly.
 */
#include "engine/audio/AudioMixer.h"
#include "game/common/GameManager.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

class TouchDispatchTest : public PlayFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since the mover switched off on the next line comes from
    // it.
    PlayFixture::SetUp();
    mover->SetEnabled(false);  // only the dispatcher's events are observed here
    MainScript::OnMouseDown.Add([this](Vec3 p) { got.push_back("down " + std::to_string(int(p.x))); });
    MainScript::OnMouseMoved.Add([this] { got.push_back("moved"); });
    MainScript::OnMouseEnded.Add([this] { got.push_back("ended"); });
    Frames(1);
  }
  std::vector<std::string> got;
};

TEST_F(TouchDispatchTest, BeganMovedEndedInOrderAndStationaryRaisesNothing) {
  eng::test::TouchDown({100, 100});
  Frames(1);
  Frames(2);  // held still
  eng::test::TouchMove({150, 100});
  Frames(1);
  // The finger rests at its new place for this frame, so the list must still hold a single
  // "moved".
  Frames(1);
  eng::test::TouchUp({150, 100});
  Frames(2);
  EXPECT_EQ(got, (std::vector<std::string>{"down 100", "moved", "ended"}));
}

TEST_F(TouchDispatchTest, ACancelledTouchRaisesNoEnd) {
  eng::test::TouchDown({100, 100});
  Frames(1);
  eng::test::TouchCancel({100, 100});
  Frames(2);
  EXPECT_EQ(got, (std::vector<std::string>{"down 100"}));
}

TEST_F(TouchDispatchTest, OnlyTheFirstFingerCounts) {
  eng::test::TouchDown({100, 100}, 0);
  Frames(1);
  // Finger 1 lands and lifts while finger 0 is still down. Neither event may show up, and "ended"
  // has to wait for finger 0.
  eng::test::TouchDown({500, 100}, 1);
  Frames(1);
  eng::test::TouchUp({500, 100}, 1);
  Frames(1);
  eng::test::TouchUp({100, 100}, 0);
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"down 100", "ended"}));
}

TEST(GameManagerTest, SameRecordUntilAFreshEngine) {
  auto engine = std::make_unique<eng::Engine>();
  GameManager& a = GameManager::Instance();
  EXPECT_FALSE(a.ForUI || a.ForMiniGame || a.HandlingInstrumentSounds);
  EXPECT_EQ(a.SelectedLevel, 0);
  a.ForUI = true;
  EXPECT_TRUE(GameManager::Instance().ForUI);
  EXPECT_EQ(&GameManager::Instance(), &a);
  // The new engine is fully built before the assignment destroys the old one, so two exist for a
  // moment. The flag set through the old record must not carry over.
  engine = std::make_unique<eng::Engine>();
  EXPECT_FALSE(GameManager::Instance().ForUI);
}

class SoundManagerTest : public PlayFixture {};

TEST_F(SoundManagerTest, EffectsOverlapAndTheLoopHoldsOneClip) {
  auto pop = TestClip("pop"), clink = TestClip("clink"), hum = TestClip("hum", 1), buzz = TestClip("buzz", 1);
  sound->PlayEffect(pop);
  sound->PlayEffect(clink);
  EXPECT_EQ(E().audio().PlayCount("pop"), 1);
  EXPECT_EQ(E().audio().PlayCount("clink"), 1);
  EXPECT_TRUE(sound->effectSource->isPlaying());
  sound->PlayLoop(hum);
  sound->PlayLoop(buzz);
  // The second loop replaces the first instead of playing beside it, unlike the effects above.
  EXPECT_EQ(sound->loopSource->clip.get(), buzz.get());
  EXPECT_TRUE(sound->loopSource->isPlaying());
  sound->StopLoop();
  EXPECT_FALSE(sound->loopSource->clip);
  sound->loopSource->Play();  // a start without a clip is silent
  EXPECT_FALSE(sound->loopSource->isPlaying());
}

TEST_F(SoundManagerTest, CheerUpPlaysAVoiceAndTheBurst) {
  sound->PlayCherUp();  // no voices: nothing
  EXPECT_EQ(E().audio().PlayCount("hit"), 0);
  sound->arrayOfCheerUps = {TestClip("yay"), TestClip("wow")};
  sound->hitPSEffect = TestClip("hit");
  // Each call must add one burst and one voice, hence 20 of both. If the pick is even, the chance
  // that one of the two voices never comes up is 2 × 0.5^20, about two in a million.
  for (int i = 0; i < 20; ++i) sound->PlayCherUp();
  EXPECT_EQ(E().audio().PlayCount("hit"), 20);
  EXPECT_EQ(E().audio().PlayCount("yay") + E().audio().PlayCount("wow"), 20);
  EXPECT_GT(E().audio().PlayCount("yay"), 0);
  EXPECT_GT(E().audio().PlayCount("wow"), 0);
}

}  // namespace
}  // namespace game::test
