// Cost of 2D queries and of the trigger step as the number of colliders grows. Colliders keep the
// same density (about one per four square units, like a busy room), so a query's own answer stays
// the same size and any growth in cost is the world's overhead.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace {

using namespace eng;

struct World {
  std::unique_ptr<Engine> engine;
  std::vector<SceneObject*> objects;
  float side = 0;
};

uint32_t Next(uint32_t& seed) { return seed = seed * 1664525u + 1013904223u; }
float Unit(uint32_t& seed) { return static_cast<float>(Next(seed) % 100000) / 100000.0f; }

/// `count` colliders (two boxes, some rotated, for each circle) in a square of fixed density;
/// every `triggerEvery`-th one is a trigger (0: none).
World MakeWorld(int count, int triggerEvery) {
  World w;
  w.engine = std::make_unique<Engine>();
  Log::Clear();
  w.side = std::sqrt(4.0f * static_cast<float>(count));
  uint32_t seed = 11;
  for (int i = 0; i < count; ++i) {
    SceneObject* o = w.engine->CreateObject("C" + std::to_string(i));
    o->SetPosition({Unit(seed) * w.side, Unit(seed) * w.side, 0});
    Collider2D* c;
    if (i % 3 == 0) {
      auto* circle = o->AddComponent<CircleCollider2D>();
      circle->radius = 0.3f + Unit(seed) * 0.5f;
      c = circle;
    } else {
      if (i % 4 == 1) o->SetEulerAngles({0, 0, Unit(seed) * 360.0f});
      auto* box = o->AddComponent<BoxCollider2D>();
      box->size = {0.5f + Unit(seed) * 1.5f, 0.5f + Unit(seed) * 1.5f};
      c = box;
    }
    c->isTrigger = triggerEvery > 0 && i % triggerEvery == 0;
    w.objects.push_back(o);
  }
  Physics2D::OverlapCircleAll({0, 0}, 0);  // settle the grid before timing
  return w;
}

void BM_OverlapCircleAll(benchmark::State& state) {
  World w = MakeWorld(static_cast<int>(state.range(0)), 0);
  uint32_t seed = 3;
  size_t found = 0;
  for (auto _ : state) {
    Vec2 p{Unit(seed) * w.side, Unit(seed) * w.side};
    auto hits = Physics2D::OverlapCircleAll(p, 1.0f);
    found += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapCircleAll)->Arg(1000)->Arg(10000);

void BM_RaycastAll(benchmark::State& state) {
  World w = MakeWorld(static_cast<int>(state.range(0)), 0);
  uint32_t seed = 5;
  size_t found = 0;
  for (auto _ : state) {
    Vec2 p{Unit(seed) * w.side, Unit(seed) * w.side};
    float angle = Unit(seed) * 6.2831853f;
    auto hits = Physics2D::RaycastAll(p, {std::cos(angle), std::sin(angle)}, 10.0f);
    found += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Arg(1000)->Arg(10000);

// A fixed step with a quarter of the colliders triggers and a tenth of the objects moving.
void BM_TriggerStep(benchmark::State& state) {
  World w = MakeWorld(static_cast<int>(state.range(0)), 4);
  Physics2D& physics = w.engine->physics();
  uint32_t seed = 9;
  size_t moved = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < w.objects.size() / 10; ++k, ++moved) {
      SceneObject* o = w.objects[(moved * 7) % w.objects.size()];
      o->SetPosition({Unit(seed) * w.side, Unit(seed) * w.side, 0});
    }
    physics.FixedStep();
  }
}
BENCHMARK(BM_TriggerStep)->Arg(2000);

// One room of 100 colliders (a quarter triggers) piled `range(0)` times into the same square,
// each copy a little to the side of the last, with two things moving per copy: overlapping pairs
// grow with the square of the pile, the step's work should grow with the pairs that changed.
void BM_TriggerStepPiled(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  auto engine = std::make_unique<Engine>();
  Log::Clear();
  std::vector<SceneObject*> movers;
  for (int k = 0; k < copies; ++k) {
    uint32_t seed = 11;  // every copy the same room
    for (int i = 0; i < 100; ++i) {
      SceneObject* o = engine->CreateObject("C" + std::to_string(i));
      o->SetPosition({Unit(seed) * 20.0f + 0.11f * static_cast<float>(k), Unit(seed) * 20.0f, 0});
      auto* box = o->AddComponent<BoxCollider2D>();
      box->size = {0.5f + Unit(seed) * 1.5f, 0.5f + Unit(seed) * 1.5f};
      box->isTrigger = i % 4 == 0;
      if (i < 2) movers.push_back(o);
    }
  }
  Physics2D& physics = engine->physics();
  physics.FixedStep();
  uint32_t seed = 9;
  for (auto _ : state) {
    for (SceneObject* o : movers) o->SetPosition(o->position() + Vec3{(Unit(seed) - 0.5f) * 0.02f, 0, 0});
    physics.FixedStep();
  }
  state.counters["trigger_pairs"] = static_cast<double>(physics.overlapCount());
}
BENCHMARK(BM_TriggerStepPiled)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
