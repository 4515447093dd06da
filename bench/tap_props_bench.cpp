// The newest tap props on the shipped scenes, headless (logic only, no drawing): a frame with the
// garden's kite under drag (its thread following), the garage's vending machine making a copy, a
// frame with fifty vending copies piled by the machine, and the bathroom's load.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/BenchScene.h"
#include "game/input/ItemMover.h"
#include "game/props/VendingMachine.h"

namespace {

using namespace eng;

/// A shipped scene playing in a fresh engine at 1280x720, settled.
struct Room : bench::BenchScene {
  explicit Room(const std::string& scene) : BenchScene(1280, 720) { ok = Load(scene); }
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
  room.Step();
  if (game::ItemMover::selectedItem.get() != kite) {
    state.SkipWithError("the kite was not picked up");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    // Round and round, further than the thread reaches on one side.
    const float a = 0.05f * static_cast<float>(i++);
    room.Touch(InputEvent::Type::TouchMove, home + Vec3(6.0f * std::cos(a), 1.5f * std::sin(a), 0));
    room.Step();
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
    room.Step();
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
    room.Step(3);
  }
  room.Step(120);  // all settled on the floor
  state.counters["copies"] = static_cast<double>(m->Copies().size());
  for (auto _ : state) room.Step();
}
BENCHMARK(BM_FiftyVendingCopiesPiledFrame)->Unit(benchmark::kMicrosecond);

void BM_BathroomLoad(benchmark::State& state) {
  bench::TimeSceneLoads(state, "7.Bathroom", false, true, 1280,
                        720);  // with its first frame: every Start runs
}
BENCHMARK(BM_BathroomLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
