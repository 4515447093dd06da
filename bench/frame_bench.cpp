// A frame of a busy scene through the SDL front end's software renderer at 1920x1080: the whole
// frame, our part (draw list to vertices and texture runs) and SDL's part (rasterising), and the
// time from start to the first drawn frame.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/sdl/DemoScene.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/GameRunner.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Window.h"

namespace {

using namespace eng;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kTextures = 4;

/// Four 64x64 textures with a soft-edged disc (so alpha blending really happens).
std::filesystem::path MakeTextures() {
  auto dir = std::filesystem::temp_directory_path() / ("playhouse-frame-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (int t = 0; t < kTextures; ++t) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float dx = x - 31.5f, dy = y - 31.5f;
        float d = std::sqrt(dx * dx + dy * dy);
        Uint8 a = d < 28 ? 255 : d < 32 ? static_cast<Uint8>((32 - d) / 4 * 255) : 0;
        px[y * 64 + x] =
            SDL_MapRGBA(s->format, static_cast<Uint8>(60 * t + 40), 200, static_cast<Uint8>(255 - 50 * t), a);
      }
    IMG_SavePNG(s, (dir / ("t" + std::to_string(t) + ".png")).c_str());
    SDL_FreeSurface(s);
  }
  return dir;
}

/// 2,000 sprites of half a unit over the whole view, in four texture groups: each group shares a
/// sorting order, so the sorted list holds four runs of one texture each.
std::unique_ptr<Engine> MakeScene(int count) {
  EngineConfig config;
  config.screenWidth = kWidth;
  config.screenHeight = kHeight;
  auto engine = std::make_unique<Engine>(config);
  Log::Clear();
  SceneObject* cam = engine->CreateObject("Main Camera");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 5;
  AssetRef<Sprite> sprites[kTextures];
  for (int t = 0; t < kTextures; ++t) {
    auto s = std::make_shared<Sprite>();
    s->name = "bench/t" + std::to_string(t);
    s->texture = "t" + std::to_string(t) + ".png";
    s->size = {0.5f, 0.5f};
    sprites[t] = AssetRef<Sprite>(s, s->name);
  }
  uint32_t seed = 11;
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int i = 0; i < count; ++i) {
    SceneObject* o = engine->CreateObject("S" + std::to_string(i));
    o->SetPosition({static_cast<float>(next() % 1700) / 100.0f - 8.5f,
                    static_cast<float>(next() % 900) / 100.0f - 4.5f, 0});
    if (i % 5 == 0)
      o->SetLocalEulerAngles({0, static_cast<float>(next() % 60), static_cast<float>(next() % 360)});
    auto* r = o->AddComponent<SpriteRenderer>();
    const int t = i % kTextures;
    r->sprite = sprites[t];
    r->sortingOrder = t;
    r->flipX = i % 7 == 0;
  }
  engine->Step(1.0f / 60.0f);
  return engine;
}

struct Rig {
  std::filesystem::path dir = MakeTextures();
  std::unique_ptr<Engine> engine = MakeScene(2000);
  std::unique_ptr<sdl::Window> window = sdl::Window::CreateOffscreen(kWidth, kHeight);
  sdl::TextureCache textures{window->renderer(), dir};
  sdl::DrawListRenderer renderer{window->renderer(), textures};
  ~Rig() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void Report(benchmark::State& state, const sdl::DrawListRenderer& r) {
  state.counters["items"] = static_cast<double>(r.stats().items);
  state.counters["batches"] = static_cast<double>(r.stats().batches);
}

/// The whole frame: build the draw list, prepare it, rasterise it.
void BM_Frame2000Sprites(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    const DrawList& list = rig.engine->render().BuildDrawList();
    rig.renderer.Draw(list, kWidth, kHeight);
  }
  Report(state, rig.renderer);
}
BENCHMARK(BM_Frame2000Sprites)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// Our share in the front end: the draw list to pixel vertices and texture runs.
void BM_Frame2000Sprites_OurPrepare(benchmark::State& state) {
  Rig rig;
  const DrawList& list = rig.engine->render().BuildDrawList();
  for (auto _ : state) {
    rig.renderer.Prepare(list, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  Report(state, rig.renderer);
}
BENCHMARK(BM_Frame2000Sprites_OurPrepare)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The engine's share: building and sorting the draw list.
void BM_Frame2000Sprites_DrawList(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) benchmark::DoNotOptimize(rig.engine->render().BuildDrawList().size());
}
BENCHMARK(BM_Frame2000Sprites_DrawList)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// SDL's share: clearing and rasterising the prepared batches.
void BM_Frame2000Sprites_SdlRaster(benchmark::State& state) {
  Rig rig;
  rig.renderer.Prepare(rig.engine->render().BuildDrawList(), kWidth, kHeight);
  for (auto _ : state) rig.renderer.Submit();
  Report(state, rig.renderer);
}
BENCHMARK(BM_Frame2000Sprites_SdlRaster)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// From GameRunner::Run to the first drawn frame of the demo scene, headless at 1920x1080.
void BM_StartupToFirstFrame(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    sdl::AppOptions o;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
    o.frames = 1;
    sdl::GameHooks h;
    h.startScene = [](Engine& e, const std::string&) {
      sdl::DemoScene::Build(e);
      return true;
    };
    sdl::GameRunner runner(o, h);
    runner.Run();
    total += runner.startupMs();
  }
  state.counters["startup_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
