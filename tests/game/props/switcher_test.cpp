// Switches: object and particle modes, one-shot and looped sounds, the guards, "Music" and the
// restore when a switch is enabled again.
#include <gtest/gtest.h>

#include "game/props/SwitcherObject.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

class SwitcherTest : public PropsFixture {
 protected:
  /// A switch with a 1 x 1 box at (2, 1), a light to toggle and a water effect.
  SwitcherObject* MakeSwitch(bool particles, bool loop) {
    SceneObject* o = Make("Switch", {2, 1, 0});
    AddBox(o, {1, 1});
    auto* s = o->AddComponent<SwitcherObject>();
    s->isParticleSystemBased = particles;
    s->isParticleLoopBased = loop;
    s->tappingSound = TestClip("switch", 0.5f);
    light = Make("Light");
    light->SetActive(false);
    s->arrayOfToTurnOn.emplace_back(light);
    water = MakeEffect("Water", 0.4f);
    s->arrayOfParticleSystems.emplace_back(water);
    Frames(1);
    return s;
  }
  eng::AudioSource* Source(SwitcherObject* s) { return s->audioSourceObject.get(); }

  const Vec3 on{2, 1, 0};
  SceneObject* light = nullptr;
  eng::ParticleSystem* water = nullptr;
};

struct ModeCase {
  const char* name;
  bool particles, loop;
  // after the first and the second tap
  bool on1, on2;                // the switch's state
  bool light1, light2;          // object mode: the light's active flag
  bool emitting1, emitting2;    // particle mode: the effect
  bool loopSound1, loopSound2;  // the own source's main voice plays the tapping sound
};

class SwitcherModes : public SwitcherTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SwitcherModes, TwoTapsSwitchOnAndOff) {
  const ModeCase& c = GetParam();
  SwitcherObject* s = MakeSwitch(c.particles, c.loop);
  eng::AudioSource* src = Source(s);
  ASSERT_NE(src, nullptr) << "a switch without an audio source gets one";

  Tap(on);
  EXPECT_EQ(s->isOn(), c.on1);
  EXPECT_EQ(light->activeSelf(), c.light1);
  EXPECT_EQ(water->isEmitting(), c.emitting1);
  EXPECT_EQ(src->isPlaying() && src->clip == s->tappingSound, c.loopSound1);

  Tap(on);
  EXPECT_EQ(s->isOn(), c.on2);
  EXPECT_EQ(light->activeSelf(), c.light2);
  EXPECT_EQ(water->isEmitting(), c.emitting2);
  EXPECT_EQ(src->isPlaying() && src->clip == s->tappingSound, c.loopSound2);
  if (c.loop) {
    EXPECT_FALSE(src->clip) << "switching off clears the clip";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SwitcherModes,
    ::testing::Values(
        // a lamp: the glow goes on and off with a click each time
        ModeCase{"ObjectOneShot", false, false, true, false, true, false, false, false, false, false},
        // a fan: its blades show and a hum loops while on
        ModeCase{"ObjectLoop", false, true, true, false, true, false, false, false, true, false},
        // a tap: water runs with its looped sound until the next tap
        ModeCase{"ParticleLoop", true, true, true, false, false, false, true, false, true, false},
        // a burst: every tap is a new burst, the switch stays off, the effect is never stopped by a tap
        ModeCase{"ParticleBurst", true, false, false, false, false, false, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherTest, TapsThatDoNotCountChangeNothingAndLeaveTheCameraFree) {
  SwitcherObject* s = MakeSwitch(false, true);
  Interactable* cup = MakeItem("Cup", {-3, -3.5f, 0});
  struct Case {
    const char* why;
    std::function<void()> before, after;
    Vec3 at;
  } cases[] = {
      {"outside the box", [] {}, [] {}, {3.2f, 1, 0}},
      {"while a popup is open", [] { GameManager::Instance().ForUI = true; },
       [] { GameManager::Instance().ForUI = false; }, on},
      {"while a mini-game runs", [] { GameManager::Instance().ForMiniGame = true; },
       [] { GameManager::Instance().ForMiniGame = false; }, on},
      {"while something is dragged", [&] { SetInHand(cup->gameObject()); }, [] { SetInHand(nullptr); }, on},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    c.before();
    Press(c.at);
    EXPECT_FALSE(s->isOn());
    EXPECT_FALSE(light->activeSelf());
    EXPECT_FALSE(CameraController::stop);
    Lift(c.at);
    c.after();
    Seconds(0.1f);  // the drag controller's release of the pretend drag runs out
  }
  Press(on);
  EXPECT_TRUE(CameraController::stop) << "a counted tap holds the camera";
  Lift(on);
  EXPECT_FALSE(CameraController::stop) << "and the release frees it";
  EXPECT_TRUE(s->isOn());
}

TEST_F(SwitcherTest, WithMusicOffALoopSwitchStillTogglesButPlaysNothing) {
  SetMusic(0);
  SwitcherObject* s = MakeSwitch(false, true);
  Tap(on);
  EXPECT_TRUE(s->isOn());
  EXPECT_TRUE(light->activeSelf());
  EXPECT_FALSE(Source(s)->isPlaying());
  Tap(on);
  EXPECT_FALSE(s->isOn());
  EXPECT_FALSE(light->activeSelf());
  EXPECT_FALSE(Source(s)->clip);
}

TEST_F(SwitcherTest, ALoopStartedWithSoundsOnStopsWhenSwitchedOffWithSoundsOff) {
  SwitcherObject* s = MakeSwitch(true, true);
  Tap(on);
  ASSERT_TRUE(Source(s)->isPlaying());
  SetMusic(0);
  Tap(on);
  EXPECT_FALSE(Source(s)->isPlaying()) << "the running water must not go on after the tap is off";
}

TEST_F(SwitcherTest, ABurstsSoundEndsWithTheEffectsCycle) {
  SwitcherObject* s = MakeSwitch(true, false);
  Tap(on);
  EXPECT_TRUE(Source(s)->isPlaying());
  Seconds(0.5f);  // the effect's duration is 0.4 s
  EXPECT_FALSE(Source(s)->isPlaying());
  EXPECT_FALSE(Source(s)->clip);
  EXPECT_FALSE(s->tapped()) << "a burst leaves nothing to restore";
}

TEST_F(SwitcherTest, AlreadyOnStartsOnSilentlyAndTheFirstTapSwitchesOff) {
  SceneObject* o = Make("Switch", {2, 1, 0});
  o->SetActive(false);  // configured before it wakes, as a scene file does
  AddBox(o, {1, 1});
  auto* s = o->AddComponent<SwitcherObject>();
  s->isAlreadyOn = true;
  s->isParticleSystemBased = true;
  s->tappingSound = TestClip("switch");
  water = MakeEffect("Water");
  s->arrayOfParticleSystems.emplace_back(water);
  o->SetActive(true);
  Frames(1);
  EXPECT_TRUE(s->isOn());
  EXPECT_FALSE(s->audioSourceObject->isPlaying());
  Tap(on);
  EXPECT_FALSE(s->isOn());
}

TEST_F(SwitcherTest, EnabledAgainItRestoresWhatTheTapsLeft) {
  SwitcherObject* s = MakeSwitch(true, true);
  Tap(on);  // on: water runs, sound loops
  s->gameObject()->SetActive(false);
  water->Stop();  // something else stopped the water meanwhile
  s->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_TRUE(water->isEmitting()) << "on: the effects play again";
  EXPECT_TRUE(Source(s)->isPlaying()) << "on: the loop plays again";

  Tap(on);  // off
  water->Play();
  s->SetEnabled(false);
  s->SetEnabled(true);
  Frames(1);
  EXPECT_FALSE(water->isEmitting()) << "off: the effects stop";
  EXPECT_FALSE(Source(s)->isPlaying());
  EXPECT_EQ(eng::Log::ProblemCount(), 0);
}

TEST_F(SwitcherTest, CustomCallTogglesWithoutGuardsAndWithoutMarkingATap) {
  SwitcherObject* s = MakeSwitch(false, false);
  GameManager::Instance().ForUI = true;
  s->CustomCallFromOthers();
  EXPECT_TRUE(s->isOn());
  EXPECT_TRUE(light->activeSelf());
  EXPECT_FALSE(s->tapped());
  EXPECT_FALSE(CameraController::stop);
}

}  // namespace
}  // namespace game::test
