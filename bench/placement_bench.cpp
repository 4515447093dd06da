// Cost of the placement rules in a play scene: world sorting of a group of touching objects on
// the floor, and the frame in which a released object is dropped (onto a placing area's point,
// or onto the floor among others), in a room of 300 interactables.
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
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

namespace {

using namespace eng;
using game::Interactable;
using game::PlacingObjectData;

using bench::kFrame;

/// A play scene as the game builds it: camera, background, the touch dispatcher, the sound
/// manager, the drag controller, and three ground strips `width` wide across the floor.
struct PlayRoom : bench::BenchRoom {
  std::vector<Interactable*> items;
  std::vector<PlacingObjectData*> areas;

  explicit PlayRoom(float width) : BenchRoom({width, "art/kitchen/cup", 1, true}) { AddGroundStrips(width); }

  Interactable* AddItem(const std::string& name, Vec3 pos, int order) {
    Interactable* it = BenchRoom::AddItem(name, pos, nullptr, order);
    items.push_back(it);
    return it;
  }

  PlacingObjectData* AddArea(const std::string& name, Vec3 pos, Vec2 size, int points) {
    SceneObject* a = engine->CreateObject(name);
    a->SetPosition(pos);
    auto* box = a->AddComponent<BoxCollider2D>();
    box->size = size;
    box->isTrigger = true;
    auto* area = a->AddComponent<PlacingObjectData>();
    area->isManualMode = true;
    area->sortingOrderOfPlacingObject = 20;
    for (int i = 0; i < points; ++i) {
      SceneObject* p = engine->CreateObject(name + "_P" + std::to_string(i), a);
      p->SetLocalPosition(
          {-size.x / 2 + size.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(points), 0, 0});
      area->arrayOfPoints.emplace_back(p);
    }
    areas.push_back(area);
    return area;
  }
};

/// `count` objects in a row on the floor, each overlapping its neighbours, so world sorting from
/// the first gathers all of them.
void BM_WorldSorting(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  PlayRoom room(static_cast<float>(count) + 40);
  for (int i = 0; i < count; ++i)
    room.AddItem("Item" + std::to_string(i),
                 {-0.4f * static_cast<float>(count) / 2 + 0.4f * static_cast<float>(i),
                  -3.5f + 0.05f * static_cast<float>(i % 7), 0},
                 5);
  room.Frames(2);
  Interactable* first = room.items.front();
  for (auto _ : state) first->ChangeMySortingOrderAccordingToWorld();
  state.counters["group"] = count;
}
BENCHMARK(BM_WorldSorting)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

/// One object carried back and forth between the floor and a placing area in a room of 300
/// interactables (a 30 x 10 grid, none touching) and three areas of three points. Only the frame
/// in which the release hands the object to its drop is timed: range 0 times the drop onto the
/// area's nearest free point, range 1 the drop onto the floor between two others (ground under
/// the finger, then world sorting of the touching group). The drop frame is the one in which
/// the drag controller lets go of its selected object.
void BM_DropFrame(benchmark::State& state) {
  const bool toFloor = state.range(0) == 1;
  PlayRoom room(40);
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 30; ++i)
      room.AddItem("Item" + std::to_string(j * 30 + i),
                   {-14.5f + static_cast<float>(i), -4.5f + 0.85f * static_cast<float>(j), 0}, 5 + j);
  for (int k = 0; k < 3; ++k)
    room.AddArea("Area" + std::to_string(k), {-5.0f + 5.0f * static_cast<float>(k), 4.2f, 0}, {3, 0.6f}, 3);
  for (Interactable* it : room.items)
    for (PlacingObjectData* a : room.areas)
      it->arrayOfAreasToCollideWith.emplace_back(a->gameObject()->GetComponent<Collider2D>());
  room.Frames(2);
  Interactable* carried = room.items[15];  // on the floor, in view
  const Vec3 areaSpot = room.areas[1]->gameObject()->position();
  const Vec3 floorSpot = carried->gameObject()->position() + Vec3(0.5f, 0, 0);  // touches both neighbours
  double dropSeconds = 0;

  // Carries the object from where it is to `to` and lets go; returns the drop frame's seconds,
  // or a negative value when the drop never came.
  auto carry = [&](Vec3 to) -> double {
    room.Touch(InputEvent::Type::TouchDown, carried->gameObject()->position());
    room.Frames(1);
    if (game::ItemMover::selectedItem.get() != carried->gameObject()) return -1;
    room.Touch(InputEvent::Type::TouchMove, to);
    room.Frames(1);
    room.Touch(InputEvent::Type::TouchUp, to);
    double timed = -1;
    for (int f = 0; f < 30 && timed < 0; ++f) {
      const bool holding = game::ItemMover::selectedItem.get() != nullptr;
      auto t0 = std::chrono::steady_clock::now();
      room.engine->Step(kFrame);
      auto t1 = std::chrono::steady_clock::now();
      if (holding && !game::ItemMover::selectedItem) timed = std::chrono::duration<double>(t1 - t0).count();
    }
    // Arrival: the travel ends and the drag lock is given back.
    for (int f = 0; f < 60 && game::ItemMover::stop; ++f) room.Frames(1);
    room.Frames(2);
    return timed;
  };

  for (auto _ : state) {
    double toArea = carry(areaSpot);
    const bool onPoint = carried->ChildOfPAO && carried->gameObject()->parent() != nullptr;
    double toGround = carry(floorSpot);
    const bool onFloor = !carried->ChildOfPAO && carried->gameObject()->parent() == nullptr;
    if (toArea < 0 || toGround < 0 || !onPoint || !onFloor || game::ItemMover::stop) {
      state.SkipWithError("the carried object was not picked up, dropped or settled as expected");
      return;
    }
    dropSeconds = toFloor ? toGround : toArea;
    state.SetIterationTime(dropSeconds);
  }
  state.counters["interactables"] = static_cast<double>(room.items.size());
}
BENCHMARK(BM_DropFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
