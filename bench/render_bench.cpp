// Cost of building the frame's draw list for scenes of many sprites.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace eng;

/// A scene like a busy room: `count` sprites in groups of eight (a parent with seven children),
/// spread over the three layers with mixed orders, some rotated, all inside the camera view
/// unless `offscreenShare` of them is placed far away.
std::unique_ptr<Engine> MakeScene(int count, float offscreenShare, SpriteDrawMode mode) {
  auto engine = std::make_unique<Engine>();
  Log::Clear();
  SceneObject* cam = engine->CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "art/kitchen/cup";
  sprite->texture = "art/kitchen/cup_with_a_long_path_name.png";
  sprite->size = {1.2f, 0.8f};
  // With a 1.2 x 0.8 sprite, borders of 0.2 leave a 0.8 x 0.4 centre, so the sliced scenes have
  // real corners and edges to build.
  sprite->borderLeft = sprite->borderRight = sprite->borderBottom = sprite->borderTop = 0.2f;
  AssetRef<Sprite> ref{sprite, sprite->name};
  const char* layers[] = {"Default", "Character_Layer", "Drag_Layer"};
  // A fixed seed gives the same scene on each run, which keeps results comparable. The unsigned
  // arithmetic wraps by definition.
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  SceneObject* group = nullptr;
  for (int i = 0; i < count; ++i) {
    // Index 0 is a root, so `group` is set before the first child needs it; objects 1 to 7 hang
    // under object 0, 9 to 15 under object 8.
    bool root = i % 8 == 0;
    SceneObject* o = engine->CreateObject("S" + std::to_string(i), root ? nullptr : group);
    if (root) group = o;
    // The draw gives 0 to 999: a share of 0 sends no sprite away, 0.5 sends those below 500. It is
    // made even for a share of 0, so both kinds of scene use the same number sequence.
    bool away = static_cast<float>(next() % 1000) < offscreenShare * 1000.0f;
    // x runs from -8 to 7.99 and y from -4.5 to 4.49; the extra 100 puts a sprite far to the right
    // of the view.
    float x = static_cast<float>(next() % 1600) / 100.0f - 8.0f + (away ? 100.0f : 0.0f);
    float y = static_cast<float>(next() % 900) / 100.0f - 4.5f;
    o->SetPosition({x, y, 0});
    if (i % 5 == 0) o->SetLocalEulerAngles({0, 0, static_cast<float>(next() % 360)});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = ref;
    sr->drawMode = mode;
    sr->size = {2, 1};
    sr->sortingLayerName = layers[next() % 3];
    // Orders run from -100 to 99, so three layers give 600 combinations. In scenes of 2000 or
    // more, some sprites must share both layer and order.
    sr->sortingOrder = static_cast<int>(next() % 200) - 100;
  }
  return engine;
}

void BM_BuildDrawList(benchmark::State& state) {
  auto engine = MakeScene(static_cast<int>(state.range(0)), 0, SpriteDrawMode::simple);
  RenderSystem& rs = engine->render();
  // Passing the size to DoNotOptimize keeps the compiler from dropping the call. The engine is
  // never stepped, so each pass builds the list for an unchanged scene.
  for (auto _ : state) benchmark::DoNotOptimize(rs.BuildDrawList().size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawList)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Objects move every frame, so world matrices are recomputed as in play.
void BM_BuildDrawListMoving(benchmark::State& state) {
  auto engine = MakeScene(static_cast<int>(state.range(0)), 0, SpriteDrawMode::simple);
  RenderSystem& rs = engine->render();
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    // Moving the roots carries their children along. The camera is a root as well and shifts by
    // the same amount, so the sprites do not drift out of view however many iterations run. This
    // loop is part of the measured time.
    for (const auto& r : engine->roots()) r->SetPosition(r->position() + Vec3{t * 0.001f, 0, 0});
    benchmark::DoNotOptimize(rs.BuildDrawList().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawListMoving)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawListHalfCulled(benchmark::State& state) {
  auto engine = MakeScene(static_cast<int>(state.range(0)), 0.5f, SpriteDrawMode::simple);
  RenderSystem& rs = engine->render();
  for (auto _ : state) benchmark::DoNotOptimize(rs.BuildDrawList().size());
  // Counts all sprites, culled ones included, so the rate compares directly with the 2000-sprite
  // run of BM_BuildDrawList.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawListHalfCulled)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawListSliced(benchmark::State& state) {
  auto engine = MakeScene(static_cast<int>(state.range(0)), 0, SpriteDrawMode::sliced);
  RenderSystem& rs = engine->render();
  for (auto _ : state) benchmark::DoNotOptimize(rs.BuildDrawList().size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawListSliced)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SpriteBounds(benchmark::State& state) {
  auto engine = MakeScene(2000, 0, SpriteDrawMode::simple);
  // Gathered once outside the loop, so the search is not timed.
  auto renderers = engine->FindComponents<SpriteRenderer>();
  for (auto _ : state) {
    float sum = 0;
    for (const SpriteRenderer* sr : renderers) sum += sr->bounds().max.x;
    benchmark::DoNotOptimize(sum);
  }
  // Must match the count given to MakeScene above.
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SpriteBounds)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
