// Cost of the frame's tween step, and of making and killing tweens, with many tweens alive.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace eng;

/// `count` endless tweens of mixed kinds on objects of one parent, as a busy room would have.
std::unique_ptr<Engine> MakeTweens(int count) {
  auto engine = std::make_unique<Engine>();
  Log::Clear();
  SceneObject* room = engine->CreateObject("Room");
  for (int i = 0; i < count; ++i) {
    SceneObject* o = engine->CreateObject("T" + std::to_string(i), room);
    auto* r = o->AddComponent<SpriteRenderer>();
    TweenRef t;
    switch (i % 4) {
      case 0:
        t = Tweens::LocalMove(o, {1, 2, 0}, 0.7f);
        break;
      case 1:
        t = Tweens::Rotate(o, {0, 0, 90}, 0.9f);
        break;
      case 2:
        t = Tweens::Scale(o, {2, 2, 1}, 0.5f);
        break;
      default:
        t = Tweens::Color(r, eng::Color{0, 0, 0, 0.5f}, 1.1f);
        break;
    }
    t.SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  return engine;
}

void BM_TweenAdvance(benchmark::State& state) {
  auto engine = MakeTweens(static_cast<int>(state.range(0)));
  TweenManager& m = engine->tweens();
  for (auto _ : state) m.Advance(1.0f / 60, 1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenAdvance)->Arg(100)->Arg(1000)->Arg(10000);

/// Making a tween on one object and killing it by target while `range` others run.
void BM_TweenMakeAndKill(benchmark::State& state) {
  auto engine = MakeTweens(static_cast<int>(state.range(0)));
  SceneObject* o = engine->CreateObject("Cup");
  for (auto _ : state) {
    Tweens::LocalMoveX(o, 3, 0.25f).SetEase(Ease::OutBack);
    benchmark::DoNotOptimize(Tweens::Kill(o));
  }
}
BENCHMARK(BM_TweenMakeAndKill)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
