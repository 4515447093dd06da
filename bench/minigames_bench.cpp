// The repair games on the shipped garage: the load of the scene (with warm and cold asset caches),
// and one frame of the car's top-up while a bottle pours (its stream, its own pouring sound, its
// straightening tween waiting, with everything else in the scene running too).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/minigames/CarRepairMiniGame.h"
#include "game/shell/BuildList.h"
#include "game/shell/OpenPopup.h"

namespace {

using namespace eng;

constexpr float kFrame = 1.0f / 60;
constexpr const char* kGarage = "6.Garage";

void BM_GarageLoad(benchmark::State& state) {
  const bool cold = state.range(0) == 1;
  Engine engine;
  game::InstallGame(engine);
  Log::Clear();
  if (!engine.scenes().LoadSceneNow(kGarage)) {
    state.SkipWithError("the garage does not load");
    return;
  }
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      AssetDatabase::ClearCache();
      state.ResumeTiming();
    }
    if (!engine.scenes().LoadSceneNow(kGarage)) {
      state.SkipWithError("the garage does not load");
      return;
    }
  }
}
BENCHMARK(BM_GarageLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Touch(Engine& engine, InputEvent::Type type, Vec3 world) {
  Vec3 s = Camera::main()->WorldToScreenPoint(world);
  InputEvent e;
  e.type = type;
  e.id = 0;
  e.position = {s.x, s.y};
  engine.input().Push(e);
}

/// Loads the garage, starts the car's game and brings the water bottle to its tank; returns the
/// pouring stream once the bottle pours (null if it does not).
ParticleSystem* StartPouring(Engine& engine) {
  if (!engine.scenes().LoadSceneNow(kGarage)) return nullptr;
  for (int i = 0; i < 90; ++i) engine.Step(kFrame);  // the curtain opens, the bar tucks away
  // A popup that came up with the scene (the rating prompt now and then) is closed first: the
  // game's marker waits for it.
  if (UIButton* close = game::OpenPopupCloseButton(engine)) {
    Vec2 at = UIRect::ScreenRectOf(close->gameObject()).center();
    InputEvent e;
    e.id = 0;
    e.position = at;
    e.type = InputEvent::Type::MouseDown;
    engine.input().Push(e);
    engine.Step(kFrame);
    e.type = InputEvent::Type::MouseUp;
    engine.input().Push(e);
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  }
  auto* game = engine.FindComponents<game::CarRepairMiniGame>().at(0);
  Touch(engine, InputEvent::Type::MouseDown, game->Circle->position());
  engine.Step(kFrame);
  Touch(engine, InputEvent::Type::MouseUp, game->Circle->position());
  engine.Step(kFrame);
  SceneObject* water = game->waterBottle.get();
  const game::Zone& z = game::CarRepairMiniGame::kSteps[0].zone;
  Vec3 target = water->parent()->TransformPoint({(z.minX + z.maxX) / 2, (z.minY + z.maxY) / 2, 0});
  Touch(engine, InputEvent::Type::MouseDown, water->position());
  engine.Step(kFrame);
  Touch(engine, InputEvent::Type::MouseMove, target);
  engine.Step(kFrame);
  Touch(engine, InputEvent::Type::MouseUp, target);
  for (int i = 0; i < 125; ++i) engine.Step(kFrame);  // glide and tilt: 2 s
  auto* stream = water->GetChild(0)->GetComponent<ParticleSystem>();
  return stream && stream->isEmitting() ? stream : nullptr;
}

/// One whole frame of the garage's logic (no drawing) while the water bottle pours: its stream,
/// its own pouring sound, the straightening tween waiting out its delay, and the rest of the
/// scene. When the pour ends the game is set up again outside the timing.
void BM_CarPouringFrame(benchmark::State& state) {
  Engine engine;
  game::InstallGame(engine);
  Log::Clear();
  ParticleSystem* stream = StartPouring(engine);
  if (!stream) {
    state.SkipWithError("the bottle does not pour");
    return;
  }
  for (auto _ : state) {
    engine.Step(kFrame);
    if (!stream->isEmitting()) {
      state.PauseTiming();
      stream = StartPouring(engine);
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
