// Cost of one whole engine frame for rooms of growing size, and of the trigger step alone. The
// rooms keep the same density (about one object per two square units), so each object meets the
// same number of neighbours at any size and any growth beyond linear is the engine's overhead.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace eng;

uint32_t Next(uint32_t& seed) { return seed = seed * 1664525u + 1013904223u; }
float Unit(uint32_t& seed) { return static_cast<float>(Next(seed) % 100000) / 100000.0f; }

/// A little work per frame, as a typical game behaviour does: it reads the clock, keeps a
/// counter, sways its object a few degrees and looks up a sibling component.
class Swayer : public Component {
  ENG_COMPONENT(Swayer)
 public:
  float phase = 0;
  int frames = 0;
  void Update() override {
    ++frames;
    phase += Time::deltaTime();
    gameObject()->SetLocalEulerAngles({0, 0, 5.0f * std::sin(phase * 3.0f)});
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->flipX = std::sin(phase) < 0;
  }
};

/// Counts trigger contacts so the hooks have a receiver.
class Toucher : public Component {
  ENG_COMPONENT(Toucher)
 public:
  int contacts = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++contacts; }
  void OnTriggerStay2D(Collider2D*) override { ++contacts; }
  void OnTriggerExit2D(Collider2D*) override { ++contacts; }
};

AssetRef<Sprite> BenchSprite() {
  auto s = std::make_shared<Sprite>();
  s->name = "art/kitchen/cup";
  s->texture = "art/kitchen/cup.png";
  s->size = {0.8f, 0.8f};
  return AssetRef<Sprite>(s, s->name);
}

struct Room {
  std::unique_ptr<Engine> engine;
  std::vector<SceneObject*> objects;
  float side = 0;
};

/// `count` objects in groups of ten (a parent with nine children). Every other object has a sprite
/// and a box collider (one collider in ten of those a trigger); every tenth object has a Swayer
/// and an endless tween.
Room MakeRoom(int count) {
  Room r;
  r.engine = std::make_unique<Engine>();
  Log::Clear();
  r.side = std::sqrt(2.0f * static_cast<float>(count));
  const AssetRef<Sprite> sprite = BenchSprite();
  uint32_t seed = 17;
  SceneObject* group = nullptr;
  for (int i = 0; i < count; ++i) {
    const bool root = i % 10 == 0;
    SceneObject* o = r.engine->CreateObject("O" + std::to_string(i), root ? nullptr : group);
    if (root) group = o;
    o->SetPosition({Unit(seed) * r.side, Unit(seed) * r.side, 0});
    if (i % 2 == 0) {
      auto* sr = o->AddComponent<SpriteRenderer>();
      sr->sprite = sprite;
      sr->sortingOrder = static_cast<int>(Next(seed) % 50);
      auto* box = o->AddComponent<BoxCollider2D>();
      box->size = {0.5f + Unit(seed), 0.5f + Unit(seed)};
      box->isTrigger = i % 20 == 0;
      if (box->isTrigger) o->AddComponent<Toucher>();
    }
    if (i % 10 == 5) {
      o->AddComponent<Swayer>();
      Tweens::LocalMoveY(o, o->localPosition().y + 0.5f, 0.8f + Unit(seed))
          .SetLoops(-1, LoopType::Yoyo)
          .SetEase(Ease::InOutSine);
    }
    r.objects.push_back(o);
  }
  r.engine->Step(1.0f / 60);  // Start of every behaviour, before timing
  return r;
}

void BM_EngineFrame(benchmark::State& state) {
  Room r = MakeRoom(static_cast<int>(state.range(0)));
  for (auto _ : state) r.engine->Step(1.0f / 60);
  state.counters["objects"] = static_cast<double>(state.range(0));
  state.counters["colliders"] = static_cast<double>(r.engine->physics().colliderCount());
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// Parts of that frame on their own, to see which one grows faster than the room.
void BM_RoomPart(benchmark::State& state) {
  Room r = MakeRoom(static_cast<int>(state.range(0)));
  const int part = static_cast<int>(state.range(1));
  for (auto _ : state) {
    if (part == 0) r.engine->physics().FixedStep();
    if (part == 1) r.engine->tweens().Advance(1.0f / 60, 1.0f / 60);
  }
}
BENCHMARK(BM_RoomPart)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

/// The trigger step alone: `count` box colliders, one in eight a trigger, a tenth of them gliding
/// a short way each step (as dragged or tweened objects do), so pairs begin, last and end.
void BM_TriggerFixedStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Room r;
  r.engine = std::make_unique<Engine>();
  Log::Clear();
  r.side = std::sqrt(2.0f * static_cast<float>(count));
  uint32_t seed = 23;
  for (int i = 0; i < count; ++i) {
    SceneObject* o = r.engine->CreateObject("C" + std::to_string(i));
    o->SetPosition({Unit(seed) * r.side, Unit(seed) * r.side, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = {0.5f + Unit(seed), 0.5f + Unit(seed)};
    box->isTrigger = i % 8 == 0;
    if (box->isTrigger) o->AddComponent<Toucher>();
    r.objects.push_back(o);
  }
  Physics2D& physics = r.engine->physics();
  physics.FixedStep();  // first contacts, before timing
  std::vector<Vec3> velocity;
  for (int i = 0; i < count / 10; ++i)
    velocity.push_back({Unit(seed) * 0.2f - 0.1f, Unit(seed) * 0.2f - 0.1f, 0});
  for (auto _ : state) {
    for (size_t k = 0; k < velocity.size(); ++k) {
      SceneObject* o = r.objects[k * 10];
      Vec3 p = o->position() + velocity[k];
      if (p.x < 0 || p.x > r.side) velocity[k].x = -velocity[k].x;
      if (p.y < 0 || p.y > r.side) velocity[k].y = -velocity[k].y;
      o->SetPosition(p);
    }
    physics.FixedStep();
  }
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_TriggerFixedStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
