/*
 * Runs the tap, the watering can and the flower patch frame by frame under simulated touches,
 * checking water levels, scales, sounds and flags. A running tap fills the can standing under it,
 * or grows a puddle when the water misses. Held with its spout over a patch, the can tilts, then
 * pours, and the flower grows if the patch is ready. Most amounts change by 0.1 a second, so
 * expected values follow from game time counted from a noted start. Sample times must rise within
 * a loop, because Until can only run forward.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameManager.h"
#include "tests/game/garden/water_fixture.h"

namespace game::test {
namespace {

using WateringTest = WaterFixture;

TEST_F(WateringTest, UnderARunningTapTheCanFillsTheLowerPartThenTheUpperThenStops) {
  EXPECT_TRUE(tap->somethingUnderTheTap());
  EXPECT_FLOAT_EQ(stream->localScale().y, 1) << "the stream ends in the can";
  TapTheHandle();
  ASSERT_TRUE(tap->isOn());
  EXPECT_TRUE(can->IsFilling);
  EXPECT_EQ(E().audio().PlayCount("tapclick"), 1);
  EXPECT_TRUE(tapObject->GetComponent<eng::AudioSource>()->isPlaying()) << "the water runs";
  double t = eng::Time::time();
  struct Sample {
    double at;
    float lower, upper;
    bool filling;
  };
  // 0.1 a second: the lower part is full at 6.6 s, the upper at 7.3 s.
  for (Sample s : {Sample{2.0, 0.2f, 0, true}, Sample{6.0, 0.6f, 0, true}, Sample{7.0, 0.66f, 0.034f, true},
                   Sample{7.5, 0.66f, 0.07f, false}, Sample{9.0, 0.66f, 0.07f, false}}) {
    // Each time counts from the tap being turned on, not from the previous sample. At 7.0 s the
    // lower part has stood at 0.66 for 0.4 s, which puts about 0.04 in the upper part, within 0.01
    // of the value listed.
    Until(t, s.at);
    EXPECT_NEAR(can->lowerLevel(), s.lower, 0.01f) << s.at;
    EXPECT_NEAR(can->upperLevel(), s.upper, 0.01f) << s.at;
    EXPECT_EQ(can->IsFilling, s.filling) << s.at;
  }
  // From 7.3 s to 9.0 s is 1.7 s of overflow, or about 0.17 of puddle, inside the range of 0.12 to
  // 0.18.
  EXPECT_NEAR(puddle->localScale().x, 0.15f, 0.03f) << "a full can overflows: the puddle grows from 7.3 s on";
}

TEST_F(WateringTest, WaterThatMissesTheCanMakesAPuddleThatDriesWhenTheTapIsOff) {
  canItem->gameObject()->SetParent(nullptr, true);  // take the can away
  canItem->gameObject()->SetPosition({-8, -3, 0});
  Frames(1);
  EXPECT_FALSE(tap->somethingUnderTheTap());
  EXPECT_FLOAT_EQ(stream->localScale().y, 2) << "the stream reaches the ground";
  TapTheHandle();
  double t = eng::Time::time();
  struct Sample {
    double at;
    float puddle;
  };
  // The puddle grows by 0.1 a second up to a scale of 1. The last two samples both expect 1.0,
  // which shows that it stops there.
  for (Sample s : {Sample{2.0, 0.2f}, Sample{5.0, 0.5f}, Sample{10.5, 1.0f}, Sample{14.0, 1.0f}}) {
    Until(t, s.at);
    EXPECT_NEAR(puddle->localScale().x, s.puddle, 0.02f) << s.at;
    EXPECT_NEAR(puddle->localScale().y, s.puddle, 0.02f) << s.at;
  }
  EXPECT_FALSE(can->IsFilling);
  EXPECT_NEAR(can->lowerLevel(), 0, 1e-6f);
  TapTheHandle();
  EXPECT_FALSE(tap->isOn());
  EXPECT_FALSE(tapObject->GetComponent<eng::AudioSource>()->isPlaying());
  t = eng::Time::time();
  // Drying takes off 0.1 a second from the full size of 1: after 3 s 0.7 is left, and after 10 s
  // nothing. The sample at 12 s lies past that point to show that the scale stays at zero.
  for (Sample s : {Sample{3.0, 0.7f}, Sample{9.0, 0.1f}, Sample{12.0, 0.0f}}) {
    Until(t, s.at);
    EXPECT_NEAR(puddle->localScale().x, s.puddle, 0.02f) << "drying " << s.at;
  }
  // The samples above would accept a scale of -0.02, so the sign needs its own check.
  EXPECT_GE(puddle->localScale().x, 0) << "a dry puddle is gone, not turned inside out";
}

TEST_F(WateringTest, TakingTheCanAwayStopsTheFillingAndPuttingItBackStartsItAtOnce) {
  TapTheHandle();
  Seconds(1.0f);
  float level = can->lowerLevel();
  EXPECT_GT(level, 0.08f);
  DragTo(can->gameObject()->position(), {-8, -3, 0}, 0.6f);
  EXPECT_FALSE(tap->somethingUnderTheTap());
  EXPECT_FALSE(can->IsFilling);
  EXPECT_FLOAT_EQ(stream->localScale().y, 2);
  Seconds(1.0f);
  // The level was read before the drag began, so the can may still catch a little water as it
  // leaves. The tolerance allows about a tenth of a second of filling.
  EXPECT_NEAR(can->lowerLevel(), level, 0.0101f) << "no water off the tap";
  DragTo(can->gameObject()->position(), spot->gameObject()->position(), 0.6f);
  EXPECT_TRUE(tap->somethingUnderTheTap());
  EXPECT_TRUE(can->IsFilling) << "the tap still runs: filling starts at once";
  EXPECT_FLOAT_EQ(stream->localScale().y, 1);
}

TEST_F(WateringTest, TheHandleIgnoresATapWhileAPanelAMiniGameOrADragOwnsTheTouch) {
  GameManager& gm = GameManager::Instance();
  // Each flag is raised alone and lowered right after the tap, so each must block the handle by
  // itself.
  for (bool* flag : {&gm.ForUI, &gm.ForMiniGame}) {
    *flag = true;
    TapTheHandle();
    *flag = false;
    EXPECT_FALSE(tap->isOn());
  }
  SetInHand(bag->gameObject());
  TapTheHandle();
  SetInHand(nullptr);
  EXPECT_FALSE(tap->isOn());
  EXPECT_EQ(E().audio().PlayCount("tapclick"), 0);
  eng::test::TouchDownWorld(handle->position() + Vec3(2, 0, 0));  // beside the handle
  Frames(1);
  eng::test::TouchUpWorld(handle->position() + Vec3(2, 0, 0));
  Frames(1);
  EXPECT_FALSE(tap->isOn());
  // The same tap works once nothing owns the touch, which shows that the refusals above came from
  // the flags and the item in hand, not from a tap that misses the handle.
  TapTheHandle();
  EXPECT_TRUE(tap->isOn());
}

TEST_F(WateringTest, OverAReadyPatchTheCanTiltsPoursAndTheFlowerGrowsWhileWaterFlows) {
  // Marks the patch ready directly, without digging and sowing first.
  patch->isReady = true;
  Fill(WaterCan::kLowerFull, WaterCan::kUpperFull);
  HoldCanWithSpoutAt(OverThePatch());
  Frames(2);
  EXPECT_TRUE(cfw->isTriggered);
  EXPECT_FALSE(can->IsEmpty) << "it pours only once it has tilted";
  // The wait is capped at one second, so a can that never pours fails the next check instead of
  // looping forever.
  double held = eng::Time::time();
  while (!can->IsEmpty && eng::Time::time() < held + 1.0) Frames(1);
  // IsEmpty is true while the can pours, whatever its level: here the can is full, and a can that
  // has run dry reads false.
  ASSERT_TRUE(can->IsEmpty);
  EXPECT_LE(eng::Time::time() - held, WaterCan::kTiltSeconds + 0.05);
  EXPECT_NEAR(Tilt(), WaterCan::kTiltAngle, 0.5f) << "tilted first, then pouring";
  EXPECT_NEAR(flower->localScale().x, 0.3f, 1e-5f);
  EXPECT_TRUE(can->waterParticles->isEmitting());
  EXPECT_TRUE(sound->loopSource->isPlaying());
  EXPECT_EQ(sound->loopSource->clip->name, "pour");
  double t = eng::Time::time();
  float start = flower->localScale().x;
  Until(t, 2.0);
  EXPECT_NEAR(flower->localScale().x, start + 0.2f, 0.02f) << "0.1 a second while it pours";
  EXPECT_NEAR(can->upperLevel(), 0, 1e-6f) << "the upper part empties first";
  // Two seconds of pouring take 0.2 in all. The upper part gives its 0.07 first, and the other
  // 0.13 comes from the lower part.
  EXPECT_NEAR(can->lowerLevel(), WaterCan::kLowerFull - 0.13f, 0.02f);
  // The spout leaves the patch: the watering stops and the can stands up.
  float grown = flower->localScale().x;
  eng::test::TouchMoveWorld(can->gameObject()->position() + Vec3(4, 0, 0));
  Frames(2);
  Seconds(0.1f);
  EXPECT_FALSE(can->IsEmpty);
  EXPECT_FALSE(cfw->isTriggered);
  EXPECT_FALSE(can->waterParticles->isEmitting());
  EXPECT_FALSE(sound->loopSource->isPlaying());
  Seconds(0.6f);
  EXPECT_NEAR(Tilt(), 0, 0.5f);
  // The size was noted before the spout moved away, so the tolerance covers only the few frames
  // until the pouring stops.
  EXPECT_NEAR(flower->localScale().x, grown, 0.005f);
  eng::test::TouchUpWorld(can->gameObject()->position());
  Seconds(0.6f);
}

TEST_F(WateringTest, APatchThatIsNotReadyGetsWaterButGrowsNothing) {
  Fill(0.5f, 0);
  HoldCanWithSpoutAt(OverThePatch());
  Seconds(2.0f);
  EXPECT_TRUE(can->IsEmpty) << "the can pours anyway";
  // Falling from 0.5 to below 0.4 takes over a second of pouring, which leaves the rest of the two
  // seconds for the tilt.
  EXPECT_LT(can->lowerLevel(), 0.4f);
  EXPECT_FLOAT_EQ(flower->localScale().x, 0.3f);
  eng::test::TouchUpWorld(can->gameObject()->position());
  Seconds(0.6f);
}

TEST_F(WateringTest, AnEmptyCanTiltsStartsAndStopsPouringAtOnceAndStaysTilted) {
  patch->isReady = true;
  HoldCanWithSpoutAt(OverThePatch());
  bool poured = false;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    poured = poured || can->IsEmpty;
  }
  // This fails only if the can has poured and is still pouring after the last frame. A can that
  // never started also passes.
  EXPECT_FALSE(poured && can->IsEmpty) << "out of water, it stops at once";
  EXPECT_FALSE(can->waterParticles->isEmitting());
  EXPECT_NEAR(Tilt(), WaterCan::kTiltAngle, 0.5f) << "it stays tilted while over the patch";
  // At 0.1 a second, one step of 0.02 s adds 0.002, just inside the tolerance.
  EXPECT_NEAR(flower->localScale().x, 0.3f, 0.0021f) << "at most the one step in which it poured";
  // Released, it stands up half a second later.
  eng::test::TouchUpWorld(can->gameObject()->position());
  Frames(1);
  // This stops just short of the half second, when the can must still be tilted. The next wait
  // goes well past it and leaves time to stand up.
  Seconds(0.45f);
  EXPECT_NEAR(Tilt(), WaterCan::kTiltAngle, 0.5f);
  Seconds(0.7f);
  EXPECT_NEAR(Tilt(), 0, 0.5f);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(WateringTest, AnotherColliderLeavingTheSpoutStopsTheWateringAndTheCanInHandStartsAgain) {
  patch->isReady = true;
  Fill(WaterCan::kLowerFull, WaterCan::kUpperFull);
  HoldCanWithSpoutAt(OverThePatch());
  Seconds(1.0f);
  ASSERT_TRUE(can->IsEmpty);
  SceneObject* prop = Make("Prop", OverThePatch());
  auto* box = AddBox(prop, {0.3f, 0.3f}, true);
  // The prop has to overlap the spout for some frames first, since a collider can only leave what
  // it has touched.
  Frames(3);
  box->SetEnabled(false);  // it stops overlapping the spout
  Frames(2);
  EXPECT_FALSE(can->IsEmpty) << "the watering stopped";
  EXPECT_TRUE(cfw->isTriggered) << "and started over at once: the spout is still over the patch";
  Seconds(0.6f);
  EXPECT_TRUE(can->IsEmpty) << "pouring again once tilted";
  float before = flower->localScale().x;
  Seconds(0.5f);
  EXPECT_GT(flower->localScale().x, before);
  // Let go over the patch: the can stands up and does not start again by itself.
  eng::test::TouchUpWorld(can->gameObject()->position());
  // Above, 0.6 s was enough to tilt and pour again, so a can that restarted by itself would be
  // caught within this wait.
  Seconds(1.5f);
  EXPECT_FALSE(can->IsEmpty);
  EXPECT_NEAR(Tilt(), 0, 0.5f);
}

}  // namespace
}  // namespace game::test
