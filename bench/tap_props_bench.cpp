// The newest tap props on the shipped scenes, headless (logic only, no drawing): a frame with the
// garden's kite under drag (its thread following), the garage's vending machine making a copy, a
// frame with fifty vending copies piled by the machine, and the bathroom's load.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/input/ItemMover.h"
#include "game/props/VendingMachine.h"
#include "game/shell/BuildList.h"

namespace {

using namespace eng;

constexpr float kDt = 1.0f / 60.0f;

/// A shipped scene playing in a fresh engine, settled for a second and a half.
struct Room {
  explicit Room(const std::string& scene) {
    EngineConfig config;
    config.screenWidth = 1280;
    config.screenHeight = 720;
    engine = std::make_unique<Engine>(config);
    Log::Clear();
    game::InstallGame(*engine);
    ok = engine->scenes().LoadSceneNow(scene);
    for (int i = 0; i < 90; ++i) engine->Step(kDt);
  }
  void Touch(InputEvent::Type type, Vec3 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    InputEvent e;
    e.type = type;
    e.id = 0;
    e.position = {s.x, s.y};
    engine->input().Push(e);
  }
  std::unique_ptr<Engine> engine;
  bool ok = false;
};

void BM_KiteUnderDragFrame(benchmark::State& state) {
  Room room("2.Exterior");
  SceneObject* kite = room.engine->FindByPath("/Kite/PinkKite");
  if (!room.ok || !kite) {
    state.SkipWithError("no kite in the garden");
    return;
  }
  const Vec3 home = kite->position();
  room.Touch(InputEvent::Type::TouchDown, home);
  room.engine->Step(kDt);
  if (game::ItemMover::selectedItem.get() != kite) {
    state.SkipWithError("the kite was not picked up");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    // Round and round, further than the thread reaches on one side.
    const float a = 0.05f * static_cast<float>(i++);
    room.Touch(InputEvent::Type::TouchMove, home + Vec3(6.0f * std::cos(a), 1.5f * std::sin(a), 0));
    room.engine->Step(kDt);
  }
}
BENCHMARK(BM_KiteUnderDragFrame)->Unit(benchmark::kMicrosecond);

game::VendingMachine* Machine(Room& room) {
  SceneObject* o = room.engine->FindByPath("/Vending/Machine");
  return o ? o->GetComponent<game::VendingMachine>() : nullptr;
}

void BM_VendingCopyFrame(benchmark::State& state) {
  Room room("6.Garage");
  game::VendingMachine* m = Machine(room);
  if (!room.ok || !m) {
    state.SkipWithError("no vending machine in the garage");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    // The frame a copy comes out (at the cap the oldest makes room), and the frame after it.
    m->MakeCopy(i++ % 3);
    room.engine->Step(kDt);
  }
}
BENCHMARK(BM_VendingCopyFrame)->Unit(benchmark::kMicrosecond);

void BM_FiftyVendingCopiesPiledFrame(benchmark::State& state) {
  Room room("6.Garage");
  game::VendingMachine* m = Machine(room);
  if (!room.ok || !m) {
    state.SkipWithError("no vending machine in the garage");
    return;
  }
  m->maxCopies = 50;
  for (int k = 0; k < 50; ++k) {
    m->MakeCopy(k % 3);
    for (int f = 0; f < 3; ++f) room.engine->Step(kDt);
  }
  for (int f = 0; f < 120; ++f) room.engine->Step(kDt);  // all settled on the floor
  state.counters["copies"] = static_cast<double>(m->Copies().size());
  for (auto _ : state) room.engine->Step(kDt);
}
BENCHMARK(BM_FiftyVendingCopiesPiledFrame)->Unit(benchmark::kMicrosecond);

void BM_BathroomLoad(benchmark::State& state) {
  EngineConfig config;
  config.screenWidth = 1280;
  config.screenHeight = 720;
  Engine engine(config);
  Log::Clear();
  game::InstallGame(engine);
  for (auto _ : state) {
    if (!engine.scenes().LoadSceneNow("7.Bathroom")) {
      state.SkipWithError("the bathroom does not load");
      return;
    }
    engine.Step(kDt);  // its first frame: every Start runs
  }
}
BENCHMARK(BM_BathroomLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
