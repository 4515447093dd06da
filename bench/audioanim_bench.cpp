// Per-frame cost of the mixer, the animation players and the particle systems.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/DrawList.h"

namespace {

using namespace eng;

constexpr float kFrame = 1.0f / 60.0f;

/// Mixing one frame (735 output frames) of `voices` looping voices at 22050 Hz (resampled); with
/// none, what the mixer costs while nothing plays.
void BM_MixFrame(benchmark::State& state) {
  Engine engine;
  Log::Clear();
  auto clip = std::make_shared<AudioClip>();
  clip->name = "hum";
  clip->sampleRate = 22050;
  clip->channels = 2;
  clip->samples.assign(22050 * 2, 0.1f);
  AssetRef<AudioClip> ref(clip, "hum");
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = engine.CreateObject("S" + std::to_string(i))->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = ref;
    s->loop = true;
    s->Play();
  }
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    engine.audio().Update(kFrame);
    benchmark::DoNotOptimize(engine.audio().Pull(out.data(), 1024));
  }
}
BENCHMARK(BM_MixFrame)->Arg(0)->Arg(4)->Arg(32);  // 0: the idle mixer

/// One engine frame with `players` looping players of four tracks and an event each.
void BM_AnimateFrame(benchmark::State& state) {
  Engine engine;
  Log::Clear();
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "wiggle";
  clip->length = 1;
  clip->loop = true;
  for (const char* p : {"localPosition.x", "localPosition.y", "localEulerAngles.z", "localScale"})
    clip->tracks.push_back({"", p, {{0, 0}, {0.5f, 1}, {1, 0}}, {}});
  clip->events.push_back({0.5f, "Half", ""});
  AssetRef<AnimationClip> ref(clip, "wiggle");
  for (int i = 0; i < state.range(0); ++i)
    engine.CreateObject("A" + std::to_string(i))->AddComponent<AnimationPlayer>()->clips = {ref};
  engine.Step(kFrame);
  for (auto _ : state) engine.Step(kFrame);
}
BENCHMARK(BM_AnimateFrame)->Arg(100);

/// Simulating and drawing a steady effect of about `particles` live particles.
void BM_ParticlesFrame(benchmark::State& state) {
  Engine engine;
  Log::Clear();
  SceneObject* o = engine.CreateObject("Fx");
  o->SetActive(false);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->startLifetime = 1;
  ps->rateOverTime = static_cast<float>(state.range(0));
  ps->maxParticles = static_cast<int>(state.range(0)) * 2;
  ps->gravity = 2;
  o->SetActive(true);
  for (int i = 0; i < 90; ++i) engine.Step(kFrame);
  DrawList list;
  for (auto _ : state) {
    engine.Step(kFrame);
    list.Clear();
    ps->Draw(list);
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_ParticlesFrame)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
