// Cost of a pouring frame: the jug held tipped over a glass in a room of interactables, its
// stream of juice particles running, the glass filling and the jug emptying every physics step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRoom.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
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
#include "game/props/CollisionForJuiceMachine.h"
#include "game/props/FillingGlass.h"
#include "game/props/JucierMachine.h"

namespace {

using namespace eng;
using game::Interactable;

using bench::AddBox;
using bench::AddSprite;
using bench::kFrame;
using bench::Picture;

/// A kitchen-like room with `items` cups on the floor, a juicer with its jug already full, and a
/// glass on the floor at (2, -3.5).
struct PourRoom : bench::BenchRoom {
  game::JucierMachine* jm = nullptr;
  game::FillingGlass* glass = nullptr;
  SpriteRenderer* jugJuice = nullptr;
  SceneObject* jug = nullptr;
  ParticleSystem* stream = nullptr;

  explicit PourRoom(int items) : BenchRoom({30, "bg", 1, false}) {
    AddGroundStrips(30);
    for (int i = 0; i < items; ++i)
      AddItem("Cup" + std::to_string(i),
              {-14.0f + 28.0f * static_cast<float>(i) / static_cast<float>(items),
               -4.4f + 0.01f * static_cast<float>(i % 90), 0},
              nullptr, 5)
          ->isAlreadyOnGround = true;

    // The machine, the jug on its spot and the jug's parts, as the kitchen has them.
    SceneObject* m = engine->CreateObject("Juicer");
    m->SetActive(false);
    AddSprite(m, {1.9f, 0.9f}, -18);
    AddBox(m, {0.9f, 0.6f});
    jm = m->AddComponent<game::JucierMachine>();
    SceneObject* spot = engine->CreateObject("P0", m);
    spot->SetLocalPosition({1, 0.8f, 0});
    jug = engine->CreateObject("Jug", spot);
    AddSprite(jug, {1.0f, 0.9f}, -16);
    AddBox(jug, {1.0f, 0.9f});
    jug->AddComponent<Interactable>()->ChildOfPAO = true;
    SceneObject* image = engine->CreateObject("Image", jug);
    AddSprite(image, {1.17f, 0.98f}, -15);
    SceneObject* juice = engine->CreateObject("Juice", image);
    juice->SetLocalPosition({0, -0.4f, 0});
    jugJuice = AddSprite(juice, {0.6f, 0.54f}, -16);
    jugJuice->drawMode = SpriteDrawMode::sliced;
    SceneObject* pour = engine->CreateObject("Pour", jug);
    pour->SetLocalPosition({0.62f, -0.8f, 0});
    AddBox(pour, {0.5f, 0.6f}, true);
    pour->AddComponent<game::CollisionForJuiceMachine>()->JM = jm;
    pour->SetActive(false);
    SceneObject* s = engine->CreateObject("Stream", jug);
    s->SetActive(false);
    stream = s->AddComponent<ParticleSystem>();
    stream->playOnAwake = false;
    stream->startLifetime = 0.35f;
    stream->startSpeed = 0.6f;
    stream->startSize = 0.1f;
    stream->rateOverTime = 50;
    stream->gravity = 5;
    s->SetActive(true);
    jm->myChild = spot;
    jm->juiceLayer = juice;
    jm->JUG = image;
    jm->JUGCollider = pour;
    jm->pouring = stream;
    for (int i = 0; i < 4; ++i) {
      jm->jucieLayeimages.push_back(Picture({0.6f, 0.54f}, "jug" + std::to_string(i)));
      jm->jucieGlassLayerimages.push_back(Picture({0.4f, 0.33f}, "glass" + std::to_string(i)));
      jm->ParticleColor.push_back(Color(1, 0.6f, 0.3f, 1));
    }
    m->SetActive(true);

    SceneObject* g = engine->CreateObject("Glass");
    g->tag = game::FillingGlass::kGlassTag;
    g->SetPosition({2, -3.5f, 0});
    AddSprite(g, {0.54f, 0.7f}, 5);
    AddBox(g, {0.6f, 0.72f});
    g->AddComponent<Interactable>()->isAlreadyOnGround = true;
    SceneObject* gj = engine->CreateObject("GlassJuice", g);
    gj->SetLocalPosition({0, -0.27f, 0});
    auto* gsr = AddSprite(gj, {0.4f, 0.33f}, 4);
    gsr->drawMode = SpriteDrawMode::sliced;
    gsr->size = {0.38f, 0};
    glass = g->AddComponent<game::FillingGlass>();
    glass->MyFillingLayer = gsr;
    Frames(2);

    // A full jug, picked up and held with its pouring side over the glass.
    jm->isEmpty = false;
    jugJuice->size = {0.6f, 0.54f};
    Vec3 from = jug->position();
    Vec3 to = g->position() + Vec3(-0.6f, 0.75f, 0);
    Touch(InputEvent::Type::TouchDown, from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
      Touch(InputEvent::Type::TouchMove, from + (to - from) * (static_cast<float>(i) / 6.0f));
      Frames(1);
    }
    Frames(30);  // tipped, the stream runs and has its particles in the air
  }
};

/// One frame while pouring (state.range(0) cups lie about the room). The glass and the jug are
/// topped up between frames so that every measured frame pours.
void BM_PouringFrame(benchmark::State& state) {
  PourRoom room(static_cast<int>(state.range(0)));
  // The constructor has already played the pick-up and the tipping. An idle stream or a still
  // empty glass means that failed, and timing such frames would measure the wrong thing.
  if (!room.stream->isEmitting() || room.glass->height() <= 0) {
    state.SkipWithError("the jug is not pouring");
    return;
  }
  int particles = 0, filled = 0;
  for (auto _ : state) {
    // Undoes the last frame's pour before the clock starts: the glass goes back to a low level and
    // is marked not full, and the jug gets juice again. Without this the pour would end after a
    // while and later frames would be cheaper.
    room.glass->MyFillingLayer->size.y = 0.1f;
    room.glass->isFilled = false;
    room.jugJuice->size.y = 0.4f;
    auto t0 = std::chrono::steady_clock::now();
    room.engine->Step(kFrame);
    auto t1 = std::chrono::steady_clock::now();
    // Only the Step between the two clock readings counts, which leaves the topping up out of the
    // result. UseManualTime in the registration below depends on this call in every iteration.
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    particles = room.stream->particleCount();
    filled += room.glass->height() > 0.1f ? 1 : 0;  // frames with a physics step fill the glass
  }
  // Checked once more at the end, since a pour that broke off midway would otherwise pass as a
  // valid, faster result.
  if (filled == 0 || !room.stream->isEmitting()) state.SkipWithError("the pour stopped");
  state.counters["particles"] = particles;
}
BENCHMARK(BM_PouringFrame)->Arg(40)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
