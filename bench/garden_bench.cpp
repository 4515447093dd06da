// The garden on the shipped exterior: the load of the scene (with warm and cold asset caches), and
// one frame of watering (the spout's trigger over a ready patch, the shower's particles, the
// can's level and the flower's growth, with everything else in the scene running too).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchScene.h"
#include "game/garden/CollisionForWater.h"
#include "game/garden/MudDigging.h"
#include "game/garden/WaterCan.h"
#include "game/input/ItemMover.h"

namespace {

using namespace eng;
using bench::BenchScene;

constexpr const char* kExterior = "2.Exterior";

size_t CountObjects(const SceneObject& o) {
  size_t n = 1;
  for (const auto& c : o.children()) n += CountObjects(*c);
  return n;
}
size_t CountObjects(const Engine& engine) {
  size_t n = 0;
  for (const auto& r : engine.roots()) n += CountObjects(*r);
  return n;
}

/// Loads the exterior afresh: arg 0 with the assets already cached (a later visit), arg 1 with
/// every sprite entry, clip and sound read again (the first visit).
void BM_ExteriorLoad(benchmark::State& state) {
  if (auto scene = bench::TimeSceneLoads(state, kExterior, state.range(0) == 1))
    state.counters["objects"] = static_cast<double>(CountObjects(*scene->engine));
}
BENCHMARK(BM_ExteriorLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The child holds the full can with its spout over the first patch, which is ready; each timed
/// iteration is one whole frame of the scene's logic (no drawing) while the can pours. The can is
/// topped up and the flower cut back between frames, outside the timing, so it never runs dry or
/// stops growing.
void BM_WateringFrame(benchmark::State& state) {
  BenchScene scene;
  if (!scene.Load(kExterior)) {
    state.SkipWithError("the exterior does not load");
    return;
  }
  Engine& engine = *scene.engine;
  auto* patch = engine.FindByPath("/Patch1")->GetComponent<game::MudDigging>();
  auto* can = engine.FindComponent<game::WaterCan>();
  if (!patch || !can) {
    state.SkipWithError("no patch or can in the exterior");
    return;
  }
  patch->isReady = true;
  auto topUp = [&] {
    game::WaterCan::SetLevel(can->LowerLayer.get(), game::WaterCan::kLowerFull);
    game::WaterCan::SetLevel(can->UpperLayer.get(), game::WaterCan::kUpperFull);
  };
  topUp();
  SceneObject* canObject = can->gameObject();
  const Vec3 from = canObject->position();
  const Vec3 to =
      patch->gameObject()->position() + Vec3(0, 1.6f, 0) - can->CFW->gameObject()->localPosition();
  scene.Touch(InputEvent::Type::TouchDown, from);
  scene.Step();
  for (int i = 1; i <= 8; ++i) {
    scene.Touch(InputEvent::Type::TouchMove, from + (to - from) * (static_cast<float>(i) / 8));
    scene.Step();
  }
  for (int i = 0; i < 60 && !can->IsEmpty; ++i) scene.Step();
  if (!can->IsEmpty || game::ItemMover::selectedItem.get() != canObject) {
    state.SkipWithError("the can does not pour over the patch");
    return;
  }
  SceneObject* flower = patch->Flower.get();
  double grown = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    scene.Step();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    grown = flower->localScale().x;
    if (grown >= 0.99f) flower->SetLocalScale({0.3f, 0.3f, 1});
    if (can->lowerLevel() < 0.1f) topUp();
    if (!can->IsEmpty) {
      state.SkipWithError("the can stopped pouring");
      return;
    }
  }
  state.counters["particles"] = static_cast<double>(can->waterParticles->particleCount());
}
BENCHMARK(BM_WateringFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
