// Cost of the things that open and close: the frame in which a tap closes a cupboard door over 20
// objects lying on its inner points (each pinned, the area switched off and, for range 1, hidden),
// in a room of 300 interactables.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRoom.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"
#include "game/common/SoundManager.h"
#include "game/containers/ForHandlingLockerOnReset.h"
#include "game/containers/LockerObject.h"
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

namespace {

using namespace eng;
using game::Interactable;
using game::LockerObject;
using game::PlacingObjectData;

using bench::kFrame;

/// The room with one solid ground 40 wide across the floor.
struct Room : bench::BenchRoom {
  Room() {
    SceneObject* g = engine->CreateObject("Ground");
    g->SetPosition({0, -4, 0});
    g->tag = game::names::kGroundTag;
    bench::AddBox(g, {40, 2});
  }
  Interactable* Item(const std::string& name, Vec3 pos, SceneObject* parent) {
    return AddItem(name, pos, parent);
  }
};

void BM_LockerClosingFrame(benchmark::State& state) {
  // Builds the room once, then repeats open, tap, close in every iteration, so each timed frame
  // starts from a fully opened door.
  Room room;
  // 300 interactables about the floor, none touching, all below the cupboard.
  for (int i = 0; i < 300; ++i)
    room.Item("Free" + std::to_string(i),
              {-18.0f + 1.2f * static_cast<float>(i % 30), -3.6f + 0.45f * static_cast<float>(i / 30), 0},
              nullptr);
  // A cupboard: an inner area of 20 points, one object on each, behind a door turning about its hinge.
  SceneObject* inside = room.engine->CreateObject("Inside");
  inside->SetPosition({0, 2, 0});
  auto* box = inside->AddComponent<BoxCollider2D>();
  box->size = {8, 1};
  box->isTrigger = true;
  auto* area = inside->AddComponent<PlacingObjectData>();
  SceneObject* door = room.engine->CreateObject("Door");
  door->SetPosition({-4, 2, 0});
  auto* doorBox = door->AddComponent<BoxCollider2D>();
  doorBox->size = {8, 1.4f};
  // Shifts the box by half its width, so the object's origin is the hinge at the left edge:
  // closed, the door spans x -4 to 4 and covers the whole inner area.
  doorBox->offset = Vec2(4, 0);
  auto* locker = door->AddComponent<LockerObject>();
  locker->rotationAngleY = 70;
  locker->isToHideAlsoWhenClosed = state.range(0) == 1;
  locker->arrayOfAreaUnderConsidration.emplace_back(box);
  std::vector<Interactable*> inner;
  for (int i = 0; i < 20; ++i) {
    SceneObject* p = room.engine->CreateObject("P" + std::to_string(i), inside);
    // Points run from x -3.8 to -3.8 + 0.4 * 19 = 3.8, inside the area's half width of 4.
    p->SetLocalPosition({-3.8f + 0.4f * static_cast<float>(i), 0, 0});
    p->AddComponent<game::ForHandlingLockerOnReset>()->myLocker = locker;
    area->arrayOfPoints.emplace_back(p);
    // Passes the point's world position, so the cup lies exactly on its parent point.
    inner.push_back(room.Item("Cup" + std::to_string(i), p->position(), p));
  }
  // Lets every behaviour start before the first state change.
  room.Frames(2);
  // The cups reach up to y 2.3 and the inner area to 2.5, while the door reaches 2.7, so at 2.55
  // the tap meets the door alone.
  const Vec3 tap{-3.7f, 2.55f, 0};  // near the hinge (inside the narrow open door too), above the cups
  for (auto _ : state) {
    // Opened by code rather than by a tap, as only the closing is measured.
    locker->CurrentState(game::lockerState::open);
    room.Frames(70);  // the turn, and the contents freed
    room.Touch(InputEvent::Type::TouchDown, tap);
    auto t0 = std::chrono::steady_clock::now();
    room.engine->Step(kFrame);  // the tap is dispatched: the door starts to close and locks all 20
    auto t1 = std::chrono::steady_clock::now();
    room.Touch(InputEvent::Type::TouchUp, tap);
    room.Frames(70);
    // Checked once the door has had 70 frames, over a second, to close. The first cup stands for
    // all 20. A failure reports an error in place of a time for a tap that did nothing.
    if (locker->CurrentState() != game::lockerState::close || inner.front()->isAllowToDrag ||
        game::ItemMover::stop)
      state.SkipWithError("the tap did not close the door over its contents");
    // Only the Step between the two clock readings counts, which is why the benchmark is
    // registered with UseManualTime.
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["locked"] = static_cast<double>(inner.size());
}
BENCHMARK(BM_LockerClosingFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
