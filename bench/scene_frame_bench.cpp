// Whole frames of every shipped scene through the SDL front end's software renderer, on one
// thread, at 1280x720 and 1920x1080: the engine's step, the draw list and the drawing. Each scene
// and size runs twice side by side: "Now" is the renderer as the game uses it, "Triangles" the
// first form of the renderer (every item blended triangles at the source density, nothing cut or
// skipped). Also: the logic share of a frame alone, and the start of a run to its first frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"
#include "game/shell/BuildList.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/GameRunner.h"
#include "platform/sdl/SceneStart.h"
#include "platform/sdl/SceneTextures.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Window.h"

namespace {

using namespace eng;

constexpr float kDt = 1.0f / 60.0f;

/// The build list's scenes whose files are shipped, by name.
std::vector<std::string> ShippedScenes() {
  std::vector<std::string> names;
  for (const std::string& entry : game::BuildList()) {
    if (entry.size() < 5 || entry.compare(entry.size() - 5, 5, ".json") != 0) continue;
    if (!std::filesystem::exists(AssetDatabase::SourceDir() / entry)) continue;
    names.push_back(std::filesystem::path(entry).stem().string());
  }
  return names;
}

/// A shipped scene playing in a fresh engine, drawn offscreen.
struct Rig {
  Rig(const std::string& scene, int w, int h, bool triangles) : width(w), height(h) {
    EngineConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    engine = std::make_unique<Engine>(config);
    Log::Clear();
    game::InstallGame(*engine);
    ok = engine->scenes().LoadSceneNow(scene);
    window = sdl::Window::CreateOffscreen(w, h);
    textures = std::make_unique<sdl::TextureCache>(window->renderer(), AssetDatabase::BuildDir());
    renderer = std::make_unique<sdl::DrawListRenderer>(window->renderer(), *textures);
    renderer->SetTrianglesOnly(triangles);
    // Settle (the bar tucks itself away, the loading fades) with every texture loaded.
    for (int i = 0; i < 90; ++i) Frame();
  }
  ~Rig() {
    renderer.reset();
    textures.reset();
    window.reset();
    engine.reset();
  }
  void Frame() {
    engine->Step(kDt);
    const DrawList& list = engine->render().BuildDrawList();
    if (!preloaded && !renderer->trianglesOnly()) {
      textures->SetPixelsPerUnit(sdl::DrawListRenderer::PixelsPerUnit(list, height));
      textures->Preload(sdl::SceneTextures(*engine));
    }
    preloaded = true;
    renderer->Draw(list, width, height, engine->ui().texts());
  }
  int width, height;
  bool ok = false, preloaded = false;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<sdl::TextureCache> textures;
  std::unique_ptr<sdl::DrawListRenderer> renderer;
};

void WholeFrame(benchmark::State& state, std::string scene, int w, int h, bool triangles) {
  Rig rig(scene, w, h, triangles);
  if (!rig.ok) {
    state.SkipWithError("scene did not load");
    return;
  }
  for (auto _ : state) rig.Frame();
  const sdl::RenderStats& s = rig.renderer->stats();
  state.counters["items"] = static_cast<double>(s.items);
  state.counters["copies"] = static_cast<double>(s.copies);
  state.counters["hidden"] = static_cast<double>(s.hidden);
  state.counters["geometry_calls"] = static_cast<double>(s.batches);
}

/// The logic alone: the engine's step and the draw list (what the renderer is handed).
void LogicFrame(benchmark::State& state, std::string scene) {
  EngineConfig config;
  config.screenWidth = 1920;
  config.screenHeight = 1080;
  Engine engine(config);
  Log::Clear();
  game::InstallGame(engine);
  if (!engine.scenes().LoadSceneNow(scene)) {
    state.SkipWithError("scene did not load");
    return;
  }
  for (int i = 0; i < 90; ++i) engine.Step(kDt);
  for (auto _ : state) {
    engine.Step(kDt);
    benchmark::DoNotOptimize(engine.render().BuildDrawList().size());
  }
}

/// The kitchen's furniture and things `state.range(0)` times over, piled into the one room (each
/// copy a little to the side of the last): the logic of a frame (step and draw list). Ten times
/// the content should cost about ten times, not a hundred.
void PiledRoom(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  EngineConfig config;
  config.screenWidth = 1920;
  config.screenHeight = 1080;
  Engine engine(config);
  Log::Clear();
  game::InstallGame(engine);
  if (!engine.scenes().LoadSceneNow("3.KitchenLiving")) {
    state.SkipWithError("scene did not load");
    return;
  }
  size_t objects = 0;
  for (const char* root : {"/Kitchen", "/Living", "/Items"}) {
    SceneObject* original = engine.FindByPath(root);
    if (!original) continue;
    for (int k = 1; k < times; ++k)
      engine.Instantiate(*original, original->position() + Vec3{0.11f * static_cast<float>(k), 0, 0}, original->rotation());
  }
  for (int i = 0; i < 120; ++i) engine.Step(kDt);
  objects = engine.FindComponents<SpriteRenderer>(true).size();
  for (auto _ : state) {
    engine.Step(kDt);
    benchmark::DoNotOptimize(engine.render().BuildDrawList().size());
  }
  state.counters["sprites"] = static_cast<double>(objects);
}
BENCHMARK(PiledRoom)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// From GameRunner::Run to the first drawn frame of the first shipped scene, headless at 1920x1080.
void StartupToFirstFrame(benchmark::State& state, std::string scene) {
  double total = 0;
  for (auto _ : state) {
    sdl::AppOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    o.frames = 1;
    sdl::GameHooks h;
    h.startScene = [scene](Engine& e, const std::string&) {
      game::InstallGame(e);
      return sdl::StartScene(e, scene, std::string());
    };
    sdl::GameRunner runner(o, h);
    runner.Run();
    total += runner.startupMs();
  }
  state.counters["startup_ms"] = total / static_cast<double>(state.iterations());
}

void RegisterAll() {
  for (const std::string& scene : ShippedScenes()) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
      for (bool triangles : {false, true}) {
        const std::string name = "BM_SceneFrame/" + scene + "/" + std::to_string(w) + "x" + std::to_string(h) + "/" +
                                 (triangles ? "Triangles" : "Now");
        benchmark::RegisterBenchmark(name.c_str(), WholeFrame, scene, w, h, triangles)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
      }
    }
    benchmark::RegisterBenchmark(("BM_LogicFrame/" + scene).c_str(), LogicFrame, scene)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  const auto scenes = ShippedScenes();
  if (!scenes.empty())
    benchmark::RegisterBenchmark(("BM_StartupToFirstFrame/" + scenes.front()).c_str(), StartupToFirstFrame, scenes.front())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
