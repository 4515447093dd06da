#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

/// A mono clip of `seconds` at `rate` holding `value` in every sample.
AssetRef<AudioClip> Flat(const std::string& name, float seconds, float value = 0.5f, int rate = 44100) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = rate;
  c->channels = 1;
  // Rounded rather than cut off, so a float product just under a whole number does not lose a
  // sample: 0.2 s at 44100 Hz gives 8820.
  c->samples.assign(static_cast<size_t>(std::lround(seconds * static_cast<float>(rate))), value);
  return AssetRef<AudioClip>(c, name);
}

class AudioTest : public EngineTest {
 protected:
  /// An active object with a source that does not play on its own.
  AudioSource* Source(const std::string& name = "Speaker") {
    AudioSource* s = Make(name)->AddComponent<AudioSource>();
    // Cleared before the first frame runs, because the flag is read at Start and not at
    // AddComponent.
    s->playOnAwake = false;
    return s;
  }
  AudioMixer& Mixer() { return E().audio(); }
  /// Everything mixed so far, oldest first.
  std::vector<float> Drain() {
    // Two floats per buffered frame, left then right; Pull counts in frames, hence the division by
    // 2.
    std::vector<float> out(Mixer().buffered() * 2);
    Mixer().Pull(out.data(), out.size() / 2);
    return out;
  }
};

TEST_F(AudioTest, TwoOneShotsInOneFrameAreTwoVoices) {
  AudioSource* s = Source();
  s->PlayOneShot(Flat("pop", 0.2f));
  s->PlayOneShot(Flat("clink", 0.2f));
  auto voices = Mixer().voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clipName, "pop");
  EXPECT_EQ(voices[1].clipName, "clink");
  EXPECT_TRUE(voices[0].oneShot && voices[1].oneShot);
  EXPECT_EQ(voices[0].source.get(), s);
  EXPECT_EQ(Mixer().PlayCount("pop"), 1);
  EXPECT_EQ(Mixer().PlayCount("clink"), 1);
  // Three frames are 0.05 s, well inside both 0.2 s clips.
  Frames(3);
  EXPECT_EQ(Mixer().voiceCount(), 2u);  // both still sound, side by side
  EXPECT_TRUE(s->isPlaying());
  Mixer().ResetPlayCounts();
  EXPECT_EQ(Mixer().PlayCount("pop"), 0);
}

TEST_F(AudioTest, AClipEndsAfterItsLengthEvenWithoutADevice) {
  // 0.5 s is exactly 30 frames of 1/60 s.
  AudioSource* s = Source();
  s->clip = Flat("chime", 0.5f);
  s->Play();
  s->PlayOneShot(Flat("tick", 0.25f));
  // 15 frames are 0.25 s, exactly the one-shot's length, so the source keeps playing only through
  // its main voice.
  Frames(15);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Mixer().voiceCount(), 1u);  // the 0.25 s one-shot has ended
  Frames(14);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 29.0f / 60.0f, 1e-4f);
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  // An ended clip reports time 0, not its length.
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, ALoopKeepsPlayingAndWraps) {
  AudioSource* s = Source();
  s->clip = Flat("hum", 0.1f);
  s->loop = true;
  s->Play();
  Seconds(1.05f);  // 63 frames = 1.05 s
  ASSERT_TRUE(s->isPlaying());
  // 1.05 s is ten full passes of the 0.1 s clip plus 0.05 s into the eleventh.
  EXPECT_NEAR(s->time(), 0.05f, 1e-3f);
  s->loop = false;  // the loop flag is read live: this pass is the last
  // Only 0.05 s of the pass is left, so 0.1 s is enough to run past its end.
  Seconds(0.1f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SourceVolumeAndMuteApplyLiveToOneShots) {
  AudioSource* s = Source();
  s->volume = 0.5f;
  s->PlayOneShot(Flat("ding", 1.0f, 0.8f), 0.5f);
  ASSERT_EQ(Mixer().voiceCount(), 1u);
  // The source's 0.5 times the one-shot's own 0.5.
  EXPECT_FLOAT_EQ(Mixer().voices()[0].volume, 0.25f);
  Frames(1);
  std::vector<float> mixed = Drain();
  ASSERT_EQ(mixed.size(), 735u * 2);
  // A mono clip reaches both sides at the same level: 0.8 * 0.25 = 0.2.
  EXPECT_NEAR(mixed[0], 0.8f * 0.25f, 1e-6f);
  EXPECT_NEAR(mixed[1], 0.8f * 0.25f, 1e-6f);

  s->volume = 0.2f;
  EXPECT_FLOAT_EQ(Mixer().voices()[0].volume, 0.1f);
  Mixer().SetMasterVolume(0.5f);
  // Source 0.2, one-shot 0.5 and master 0.5 multiply to 0.05, although the voice started before
  // either change.
  EXPECT_FLOAT_EQ(Mixer().voices()[0].volume, 0.05f);
  Frames(1);
  mixed = Drain();
  EXPECT_NEAR(mixed[100], 0.8f * 0.05f, 1e-6f);

  s->mute = true;
  Frames(1);
  mixed = Drain();
  EXPECT_EQ(mixed[0], 0.0f);
  EXPECT_TRUE(s->isPlaying());  // muted, not stopped
}

TEST_F(AudioTest, StopEndsTheMainVoiceOnly) {
  AudioSource* s = Source();
  s->clip = Flat("music", 2.0f);
  s->loop = true;
  s->Play();
  s->PlayOneShot(Flat("pop", 0.1f));
  s->Stop();
  auto voices = Mixer().voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clipName, "pop");
  // The source counts as playing while any of its voices sounds, here the one-shot that Stop left
  // alone.
  EXPECT_TRUE(s->isPlaying());
  Seconds(0.1f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayRestartsTheMainVoiceAndCountsEveryStart) {
  AudioSource* s = Source();
  s->clip = Flat("knock", 1.0f);
  s->Play();
  Frames(30);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  s->Play();
  EXPECT_EQ(s->time(), 0.0f);
  // Play replaces the running main voice, so the voice count stays at 1 while the play count rises
  // to 2.
  EXPECT_EQ(Mixer().voiceCount(), 1u);
  EXPECT_EQ(Mixer().PlayCount("knock"), 2);
  s->SetTime(0.75f);
  EXPECT_NEAR(s->time(), 0.75f, 1e-4f);
  // From 0.75 s, 15 frames add 0.25 s and reach the end of the 1 s clip.
  Frames(15);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysAtStartWithTheFieldsSetSinceItWasAdded) {
  auto* radio = Make("Radio")->AddComponent<AudioSource>();  // playOnAwake is on by default, no clip
  SceneObject* t = Make("Fan");
  t->SetActive(false);
  auto* fan = t->AddComponent<AudioSource>();
  fan->clip = Flat("whirr", 1.0f);
  fan->loop = true;
  t->SetActive(true);
  auto* bell = Make("Bell")->AddComponent<AudioSource>();
  bell->clip = Flat("ding", 1.0f);  // set after AddComponent, still before Start
  auto* early = Make("Early")->AddComponent<AudioSource>();
  early->clip = Flat("knock", 1.0f);
  early->Play();  // started by game code before its Start: Start must not restart it
  auto* quiet = Make("Quiet")->AddComponent<AudioSource>();
  quiet->playOnAwake = false;
  quiet->clip = Flat("hush", 1.0f);
  EXPECT_FALSE(fan->isPlaying());
  EXPECT_FALSE(bell->isPlaying());

  Frames(1);
  EXPECT_FALSE(radio->isPlaying());
  EXPECT_TRUE(fan->isPlaying());
  EXPECT_TRUE(bell->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_EQ(Mixer().PlayCount("whirr"), 1);
  EXPECT_EQ(Mixer().PlayCount("ding"), 1);
  // The count of 1 is what shows that Start did not launch the clip a second time.
  EXPECT_EQ(Mixer().PlayCount("knock"), 1);
  EXPECT_NEAR(early->time(), 1.0f / 60, 1e-4f);
  EXPECT_EQ(Log::ProblemCount(), 0);

  // Enabled again: a paused main voice resumes; with none left, playOnAwake plays the clip anew.
  fan->SetEnabled(false);
  fan->SetEnabled(true);
  // An unchanged count tells a resume from a restart, which would have raised it to 2.
  EXPECT_EQ(Mixer().PlayCount("whirr"), 1);
  // Outlasts the bell's 1 s clip, which does not loop, so the bell has no voice left when it is
  // activated again.
  Seconds(1.0f);
  EXPECT_FALSE(bell->isPlaying());
  bell->gameObject()->SetActive(false);
  bell->gameObject()->SetActive(true);
  EXPECT_TRUE(bell->isPlaying());
  EXPECT_EQ(Mixer().PlayCount("ding"), 2);
  quiet->SetEnabled(false);
  quiet->SetEnabled(true);
  EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioTest, DisabledOrDeactivatedSourcesPauseAndDestroyedOnesStop) {
  AudioSource* a = Source("A");
  AudioSource* b = Source("B");
  AudioSource* c = Source("C");
  for (AudioSource* s : {a, b, c}) {
    s->clip = Flat("loop", 1.0f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(Flat("shot", 1.0f));
  }
  Frames(6);
  EXPECT_NEAR(b->time(), 0.1f, 1e-4f);
  Drain();
  a->gameObject()->SetActive(false);
  b->SetEnabled(false);
  E().Destroy(c->gameObject());
  // The destroyed source's voices end at once; the others wait, paused.
  auto voices = Mixer().voices();
  ASSERT_EQ(voices.size(), 4u);
  for (const auto& v : voices) {
    EXPECT_TRUE(v.paused);
    EXPECT_EQ(v.volume, 0.0f);
    EXPECT_NE(v.source.get(), c);
  }
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  Frames(30);
  for (float x : Drain()) ASSERT_EQ(x, 0.0f);
  EXPECT_NEAR(b->time(), 0.1f, 1e-4f);  // not advanced while paused

  // A paused source refuses new sounds, with a warning, until it is active again.
  Log::Clear();
  b->PlayOneShot(Flat("shot", 1.0f));
  EXPECT_EQ(Log::ProblemCount(), 1);
  EXPECT_EQ(Mixer().voiceCount(), 4u);
  b->SetEnabled(true);
  EXPECT_TRUE(b->isPlaying());
  EXPECT_EQ(Mixer().PlayCount("loop"), 3);  // resumed, not restarted
  Frames(6);
  EXPECT_NEAR(b->time(), 0.2f, 1e-4f);
  std::vector<float> mixed = Drain();
  EXPECT_NEAR(mixed[0], AudioMixer::SoftLimit(1.0f), 1e-6f);  // b's loop and one-shot, each 0.5

  // Stop while paused removes the main voice, so the object comes back with its one-shot only.
  a->Stop();
  a->gameObject()->SetActive(true);
  voices = Mixer().voices();
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_EQ(voices[0].clipName, "shot");
  EXPECT_EQ(voices[0].source.get(), a);
  EXPECT_FALSE(voices[0].paused);
}

TEST_F(AudioTest, TwoSourcesAreSummedAndTheSumIsLimited) {
  AudioSource* low = Source("Low");
  AudioSource* high = Source("High");
  low->clip = Flat("low", 1.0f, 0.25f);
  high->clip = Flat("high", 1.0f, 0.5f);
  low->Play();
  high->Play();
  Frames(1);
  std::vector<float> mixed = Drain();
  EXPECT_NEAR(mixed[0], 0.75f, 1e-6f);
  EXPECT_NEAR(mixed[1], 0.75f, 1e-6f);
  high->volume = 1.0f;
  low->clip = Flat("loud", 1.0f, 0.9f);
  low->Play();
  Frames(1);
  mixed = Drain();
  // 0.9 + 0.5 bends below full scale instead of clipping.
  EXPECT_EQ(mixed[0], AudioMixer::SoftLimit(1.4f));
  EXPECT_LT(mixed[0], 1.0f);
  EXPECT_GT(mixed[0], 0.99f);
  EXPECT_EQ(mixed.back(), mixed[0]);
  low->clip = Flat("deep", 1.0f, -0.9f);
  high->clip = Flat("deeper", 1.0f, -0.6f);
  low->Play();
  high->Play();
  Frames(1);
  EXPECT_EQ(Drain()[0], AudioMixer::SoftLimit(-1.5f));
}

TEST_F(AudioTest, MixedSamplesMatchAKnownTone) {
  // A 441 Hz sine at 44100 Hz: exactly 100 samples per period, no resampling.
  auto tone = std::make_shared<AudioClip>();
  tone->name = "tone";
  tone->sampleRate = 44100;
  tone->channels = 1;
  tone->samples.resize(44100);
  // The angle step per sample, 2 * pi / 100, so sample 25 is the peak and sample 75 the trough.
  const double w = 2.0 * std::numbers::pi * 441.0 / 44100.0;
  for (size_t i = 0; i < tone->samples.size(); ++i) tone->samples[i] = static_cast<float>(std::sin(w * i));
  AudioSource* s = Source();
  s->clip = AssetRef<AudioClip>(tone);
  s->volume = 0.5f;
  s->Play();
  Frames(2);
  std::vector<float> mixed = Drain();
  ASSERT_EQ(mixed.size(), 2u * 1470);
  // 734 and 1469 are the last samples of the two engine frames. With 1000 they show that the clip
  // position carries on across the border between mixes instead of starting over.
  for (size_t k : {0u, 25u, 50u, 75u, 99u, 734u, 1000u, 1469u}) {
    const float expect = 0.5f * static_cast<float>(std::sin(w * k));
    EXPECT_NEAR(mixed[2 * k], expect, 1e-5f) << "left " << k;
    EXPECT_NEAR(mixed[2 * k + 1], expect, 1e-5f) << "right " << k;
  }
}

TEST_F(AudioTest, ClipsAreResampledLinearlyAndStereoKeepsItsSides) {
  // 22050 Hz: each clip frame covers two output frames; odd ones fall halfway between.
  auto ramp = std::make_shared<AudioClip>();
  ramp->name = "ramp";
  ramp->sampleRate = 22050;
  ramp->channels = 2;
  for (int i = 0; i < 22050; ++i) {
    // The left side peaks at 22049 / 40000, about 0.55, so clamping never touches the ramp.
    ramp->samples.push_back(static_cast<float>(i) / 40000.0f);  // left rises
    ramp->samples.push_back(-0.25f);                            // right stays
  }
  AudioSource* s = Source();
  s->clip = AssetRef<AudioClip>(ramp);
  s->Play();
  Frames(1);
  std::vector<float> mixed = Drain();
  struct Case {
    size_t frame;
    float left;
  };
  // Output frame n reads clip position n / 2: frame 101 lies at 50.5, halfway between samples 50
  // and 51, and frame 734 lands on 367. The constant right side would reveal any mixing of the two
  // channels.
  for (Case c : {Case{0, 0.0f}, Case{1, 0.5f / 40000}, Case{2, 1.0f / 40000}, Case{101, 50.5f / 40000},
                 Case{734, 367.0f / 40000}}) {
    EXPECT_NEAR(mixed[2 * c.frame], c.left, 1e-7f) << c.frame;
    EXPECT_NEAR(mixed[2 * c.frame + 1], -0.25f, 1e-7f) << c.frame;
  }
}

TEST_F(AudioTest, TheRingIsBoundedAndPullPadsWithSilence) {
  AudioSource* s = Source();
  s->clip = Flat("drone", 1.0f, 0.3f);
  s->loop = true;
  s->Play();
  // Two seconds make 88200 frames, more than the ring holds.
  Seconds(2.0f);  // nobody pulls: old frames are dropped
  EXPECT_EQ(Mixer().buffered(), AudioMixer::kRingFrames);
  // Filled with 9, a value the mixer cannot produce, so a slot that Pull failed to write would
  // stand out.
  std::vector<float> out(2 * (AudioMixer::kRingFrames + 10), 9.0f);
  // The return value counts real frames only; the ten frames of padding are not included.
  EXPECT_EQ(Mixer().Pull(out.data(), AudioMixer::kRingFrames + 10), AudioMixer::kRingFrames);
  EXPECT_NEAR(out[0], 0.3f, 1e-6f);
  EXPECT_NEAR(out[2 * AudioMixer::kRingFrames - 1], 0.3f, 1e-6f);
  EXPECT_EQ(out[2 * AudioMixer::kRingFrames], 0.0f);
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(Mixer().buffered(), 0u);
  Frames(1);
  // An emptied ring takes new sound again, one frame's worth.
  EXPECT_EQ(Mixer().buffered(), 735u);
}

TEST_F(AudioTest, LoudMixesAreClippedAndPlayWithoutAClipIsSilent) {
  AudioSource* s = Source();
  s->Play();  // no clip: nothing
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Log::ProblemCount(), 0);
  // Four voices at 0.9 add up to 3.6, far over the limit.
  for (int i = 0; i < 4; ++i) s->PlayOneShot(Flat("bang", 0.5f, 0.9f));
  Frames(1);
  std::vector<float> mixed = Drain();
  EXPECT_EQ(mixed[0], 1.0f);
  // An empty clip passed to PlayOneShot is reported as a problem, unlike Play on a source without
  // a clip.
  s->PlayOneShot(AssetRef<AudioClip>());
  EXPECT_EQ(Log::ProblemCount(), 1);
}

TEST(AudioMixerLimitTest, QuietSumsPassAndLoudSumsBendWithoutClipping) {
  for (float x : {0.0f, 0.25f, -0.5f, AudioMixer::kKnee, -AudioMixer::kKnee})
    EXPECT_EQ(AudioMixer::SoftLimit(x), x);
  float last = AudioMixer::kKnee;
  for (float x = 0.81f; x < 2.0f; x += 0.05f) {
    const float y = AudioMixer::SoftLimit(x);
    EXPECT_GT(y, last) << x;  // still rising: louder stays louder
    EXPECT_LT(y, 1.0f) << x;  // below full scale
    EXPECT_EQ(AudioMixer::SoftLimit(-x), -y);
    last = y;
  }
  for (float x : {3.0f, 10.0f, 1e6f}) EXPECT_LE(AudioMixer::SoftLimit(x), 1.0f) << x;
  // Smooth at the knee: no step, the same slope on both sides.
  const float d = 1e-3f;
  EXPECT_NEAR((AudioMixer::SoftLimit(AudioMixer::kKnee + d) - AudioMixer::kKnee) / d, 1.0f, 1e-2f);
}

}  // namespace
}  // namespace eng::test
