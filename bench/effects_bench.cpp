// Logic cost of a frame with the living room's party lights (five colour-changing bulbs) and three
// particle effects running, in a room of sprites; the two-joint arm solver alone; and a frame of
// the desk lamp's arm following a target that moves every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TwoJointArm.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/props/JointedArm.h"
#include "game/props/VisualEffects.h"

namespace {

using namespace eng;

constexpr float kFrame = 1.0f / 60;

AssetRef<Sprite> Picture(Vec2 size, const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->size = size;
  return AssetRef<Sprite>(s, name);
}

SceneObject* SpriteObject(Engine& e, const std::string& name, Vec3 at, int order) {
  SceneObject* o = e.CreateObject(name);
  o->SetPosition(at);
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = Picture({0.5f, 0.5f}, "art/kitchen/party_bulb");
  sr->sortingOrder = order;
  return o;
}

/// Five party lights, three looping effects of about 60 live particles each, 40 still sprites.
void BM_PartyLightsAndThreeEffectsFrame(benchmark::State& state) {
  Engine engine;
  Log::Clear();
  SceneObject* cam = engine.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 5;
  for (int i = 0; i < 40; ++i) SpriteObject(engine, "Still" + std::to_string(i), {i * 0.4f - 8, -3, 0}, i);
  for (int i = 0; i < 5; ++i) {
    SceneObject* b = SpriteObject(engine, "Bulb" + std::to_string(i), {i * 0.9f, 3, 0}, 50);
    b->SetActive(false);
    b->AddComponent<game::DacingLights>()->ColorToChange = {
        {1, 0.4f, 0.4f, 1}, {1, 0.66f, 0.3f, 1}, {1, 0.83f, 0.23f, 1}, {0.4f, 0.86f, 0.49f, 1}};
    b->SetActive(true);
  }
  ParticleSystem* effects[3] = {};
  for (int i = 0; i < 3; ++i) {
    SceneObject* o = engine.CreateObject("Fx" + std::to_string(i));
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->playOnAwake = true;
    ps->startLifetime = 1;
    ps->rateOverTime = 60;
    ps->maxParticles = 120;
    ps->gravity = 3;
    o->SetActive(true);
    effects[i] = ps;
  }
  for (int i = 0; i < 120; ++i) engine.Step(kFrame);
  for (auto _ : state) engine.Step(kFrame);
  int live = 0;
  for (ParticleSystem* ps : effects) live += ps->particleCount();
  state.counters["particles"] = live;
}
BENCHMARK(BM_PartyLightsAndThreeEffectsFrame)->Unit(benchmark::kMicrosecond);

/// One solve of the desk lamp's arm for a target that sweeps in and out of reach.
void BM_TwoJointSolve(benchmark::State& state) {
  TwoJointArm arm;
  arm.upperLength = 1.4f;
  arm.lowerLength = 1.3f;
  arm.shoulderMin = 35;
  arm.shoulderMax = 150;
  arm.elbowMin = -155;
  arm.elbowMax = -15;
  float t = 0, shoulder = 100;
  for (auto _ : state) {
    t += 0.01f;
    Vec2 target{1.5f * std::cos(t) + 0.6f, 2.0f + 1.6f * std::sin(t * 1.3f)};
    TwoJointPose p = SolveTwoJoint(arm, target, shoulder);
    shoulder = p.shoulder;
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_TwoJointSolve);

/// A frame of the lamp's arm (solved in its late step) following a target moved every frame.
void BM_LampArmFrame(benchmark::State& state) {
  Engine engine;
  Log::Clear();
  SceneObject* base = engine.CreateObject("Lamp");
  SceneObject* upper = engine.CreateObject("Upper", base);
  SceneObject* fore = engine.CreateObject("Fore", upper);
  SceneObject* target = engine.CreateObject("Target");
  target->SetPosition({1, 2, 0});
  auto* arm = base->AddComponent<game::JointedArm>();
  arm->target = target;
  arm->upperArm = upper;
  arm->foreArm = fore;
  arm->upperLength = 1.4f;
  arm->lowerLength = 1.3f;
  arm->shoulderMin = 35;
  arm->shoulderMax = 150;
  arm->elbowMin = -155;
  arm->elbowMax = -15;
  engine.Step(kFrame);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    target->SetPosition({1.5f * std::cos(t) + 0.6f, 2.0f + 1.6f * std::sin(t * 1.3f), 0});
    engine.Step(kFrame);
  }
}
BENCHMARK(BM_LampArmFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
