// The repair games on the shipped garage: the load of the scene (with warm and cold asset caches),
// and one frame of the car's top-up while a bottle pours (its stream, its own pouring sound, its
// straightening tween waiting, with everything else in the scene running too).
#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/minigames/CarRepairMiniGame.h"
#include "game/shell/OpenPopup.h"

namespace {

using namespace eng;
using bench::BenchScene;

constexpr const char* kGarage = "6.Garage";

void BM_GarageLoad(benchmark::State& state) { bench::TimeSceneLoads(state, kGarage, state.range(0) == 1); }
BENCHMARK(BM_GarageLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Loads the garage, starts the car's game and brings the water bottle to its tank; returns the
/// pouring stream once the bottle pours (null if it does not).
ParticleSystem* StartPouring(BenchScene& scene) {
  if (!scene.Load(kGarage)) return nullptr;
  Engine& engine = *scene.engine;
  // A popup that came up with the scene (the rating prompt now and then) is closed first: the
  // game's marker waits for it.
  if (UIButton* close = game::OpenPopupCloseButton(engine)) {
    Vec2 at = UIRect::ScreenRectOf(close->gameObject()).center();
    scene.TouchScreen(InputEvent::Type::MouseDown, at);
    scene.Step();
    scene.TouchScreen(InputEvent::Type::MouseUp, at);
    scene.Step(30);
  }
  auto* game = engine.FindComponents<game::CarRepairMiniGame>().at(0);
  scene.Touch(InputEvent::Type::MouseDown, game->Circle->position());
  scene.Step();
  scene.Touch(InputEvent::Type::MouseUp, game->Circle->position());
  scene.Step();
  SceneObject* water = game->waterBottle.get();
  const game::Zone& z = game::CarRepairMiniGame::kSteps[0].zone;
  Vec3 target = water->parent()->TransformPoint({(z.minX + z.maxX) / 2, (z.minY + z.maxY) / 2, 0});
  scene.Touch(InputEvent::Type::MouseDown, water->position());
  scene.Step();
  scene.Touch(InputEvent::Type::MouseMove, target);
  scene.Step();
  scene.Touch(InputEvent::Type::MouseUp, target);
  scene.Step(125);  // glide and tilt: 2 s
  auto* stream = water->GetChild(0)->GetComponent<ParticleSystem>();
  return stream && stream->isEmitting() ? stream : nullptr;
}

/// One whole frame of the garage's logic (no drawing) while the water bottle pours: its stream,
/// its own pouring sound, the straightening tween waiting out its delay, and the rest of the
/// scene. When the pour ends the game is set up again outside the timing.
void BM_CarPouringFrame(benchmark::State& state) {
  BenchScene scene;
  ParticleSystem* stream = StartPouring(scene);
  if (!stream) {
    state.SkipWithError("the bottle does not pour");
    return;
  }
  for (auto _ : state) {
    scene.Step();
    if (!stream->isEmitting()) {
      state.PauseTiming();
      stream = StartPouring(scene);
      if (!stream) {
        state.SkipWithError("the bottle does not pour");
        return;
      }
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CarPouringFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
