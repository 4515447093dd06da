// Whole frames of every shipped scene through the SDL front end's software renderer, on one
// thread, at 1280x720 and 1920x1080: the engine's step, the draw list and the drawing. Each scene
// and size runs twice side by side: "Now" is the renderer as the game uses it, "Triangles" the
// first form of the renderer (every item blended triangles at the source density, nothing cut or
// skipped). Also: the logic share of a frame alone, and the start of a run to its first frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIRect.h"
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
    if (!triangles) renderer->SetSoftwareTarget(window->softwareTarget());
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
      sdl::ReadyTexturesForNewScene(*textures, *engine, list, height);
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
  state.counters["stretched_px"] = static_cast<double>(s.stretchedPixels);
  state.counters["direct_fills"] = static_cast<double>(s.directFills);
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
      engine.Instantiate(*original, original->position() + Vec3{0.11f * static_cast<float>(k), 0, 0},
                         original->rotation());
  }
  for (int i = 0; i < 120; ++i) engine.Step(kDt);
  objects = engine.FindComponents<SpriteRenderer>(true).size();
  for (auto _ : state) {
    engine.Step(kDt);
    benchmark::DoNotOptimize(engine.render().BuildDrawList().size());
  }
  state.counters["sprites"] = static_cast<double>(objects);
  state.counters["colliders"] = static_cast<double>(engine.physics().colliderCount());
  state.counters["trigger_pairs"] = static_cast<double>(engine.physics().overlapCount());
}
BENCHMARK(PiledRoom)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

/// This thread's processor time: unlike the wall clock, it does not count the time the machine
/// gave to other work (on a shared machine, the few longest wall-clock frames are mostly that).
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// A long scripted play of the kitchen at 1920x1080 in the software renderer, the way a child
/// plays: swipes along the wall, the character bar opened and closed, things carried about, and
/// halfway a trip to the bedroom and on. Counters: the longest whole frame and the longest logic
/// part (step and draw list) over every frame, also apart for the frames that load a scene; the
/// longest logic part in this thread's processor time.
void ScriptedPlay(benchmark::State& state) {
  const long frames = static_cast<long>(state.range(0));
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    Rig rig("3.KitchenLiving", 1920, 1080, false);
    if (!rig.ok) {
      state.SkipWithError("scene did not load");
      return;
    }
    Engine& e = *rig.engine;
    bool loading = false;
    const int token = e.scenes().sceneLoaded.Add([&loading](const Scene&) { loading = true; });
    auto push = [&](InputEvent::Type type, Vec2 at) {
      InputEvent ev;
      ev.type = type;
      ev.position = at;
      e.input().Push(ev);
    };
    auto tapUi = [&](const char* path) {
      if (SceneObject* o = e.FindByPath(path)) {
        const Vec2 c = UIRect::ScreenRectOf(o).center();
        push(InputEvent::Type::TouchDown, c);
        push(InputEvent::Type::TouchUp, c);
      }
    };
    double worstFrame = 0, worstLogic = 0, worstLoadFrame = 0, worstLoadLogic = 0, stretched = 0;
    long worstLogicAt = -1, worstFrameAt = -1;
    std::vector<double> all;
    all.reserve(static_cast<size_t>(frames));
    // PLAY_SLOW_MS=<ms> lists every frame slower than that (or with logic over a tenth of it)
    // on stderr, with the renderer's figures: where a long frame's time went.
    const char* slowEnv = std::getenv("PLAY_SLOW_MS");
    const double slowMs = slowEnv ? std::atof(slowEnv) : 0;
    double worstLogicCpu = 0;
    uint32_t seed = 5;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    Vec2 carryFrom{0, 0}, carryTo{0, 0};
    for (long f = 0; f < frames; ++f) {
      const long beat = f % 400;
      const float w = 1920, h = 1080;
      if (f == frames / 2) tapUi("/Main Camera/ToBedroom/SceneButton");
      if (beat < 40) {  // a swipe along the wall, one way or the other
        const bool left = (f / 400) % 2 == 0;
        const float x0 = left ? w * 0.9f : w * 0.1f, x1 = left ? w * 0.1f : w * 0.9f;
        const float x = x0 + (x1 - x0) * static_cast<float>(beat) / 39.0f;
        push(beat == 0    ? InputEvent::Type::TouchDown
             : beat == 39 ? InputEvent::Type::TouchUp
                          : InputEvent::Type::TouchMove,
             {x, h * 0.75f});
      } else if (beat == 100 || beat == 220) {
        tapUi("/Main Camera/CharacterBar/BarCanvas/BarButton");
      } else if (beat >= 300 && beat < 340) {  // something on the floor carried somewhere else
        if (beat == 300) {
          carryFrom = {w * static_cast<float>(next() % 80 + 10) / 100.0f,
                       h * static_cast<float>(next() % 30 + 5) / 100.0f};
          carryTo = {w * static_cast<float>(next() % 80 + 10) / 100.0f,
                     h * static_cast<float>(next() % 50 + 10) / 100.0f};
        }
        const float t = static_cast<float>(beat - 300) / 39.0f;
        push(beat == 300   ? InputEvent::Type::TouchDown
             : beat == 339 ? InputEvent::Type::TouchUp
                           : InputEvent::Type::TouchMove,
             carryFrom + (carryTo - carryFrom) * t);
      }
      loading = false;
      const Clock::time_point t0 = Clock::now();
      const double cpu0 = ThreadCpuMs();
      e.Step(kDt);
      const DrawList& list = e.render().BuildDrawList();
      const double logic = MsSince(t0), logicCpu = ThreadCpuMs() - cpu0;
      double preload = 0;
      if (loading) {
        // What the game loop does when a scene arrives: its textures, before it draws.
        const Clock::time_point p0 = Clock::now();
        sdl::ReadyTexturesForNewScene(*rig.textures, e, list, rig.height);
        preload = MsSince(p0);
      }
      rig.renderer->Draw(list, rig.width, rig.height, e.ui().texts());
      // And after drawing: the textures a loading screen asked for, decoded on a worker.
      const int warmed = rig.textures->Warm(e.render(), sdl::GameRunner::kWarmBudgetMs);
      const double whole = MsSince(t0);
      all.push_back(whole);
      if (!loading) worstLogicCpu = std::max(worstLogicCpu, logicCpu);
      if (slowMs > 0 && (whole > slowMs || logic > slowMs / 10)) {
        const sdl::RenderStats& s = rig.renderer->stats();
        std::fprintf(stderr,
                     "frame %ld: %.2f ms (logic %.2f, cpu %.2f; preload %.2f; warmed %d) items %zu "
                     "copies %zu stretched %zu (%zu px) geometry %zu hidden %zu%s\n",
                     f, whole, logic, logicCpu, preload, warmed, s.items, s.copies, s.stretched,
                     s.stretchedPixels, s.batches, s.hidden, loading ? " [scene loaded]" : "");
      }
      stretched += static_cast<double>(rig.renderer->stats().stretchedPixels);
      // Where the worst frames fall is read before the maxima take them in.
      if (!loading && logic > worstLogic) worstLogicAt = f;
      if (!loading && whole > worstFrame) worstFrameAt = f;
      (loading ? worstLoadFrame : worstFrame) = std::max(loading ? worstLoadFrame : worstFrame, whole);
      (loading ? worstLoadLogic : worstLogic) = std::max(loading ? worstLoadLogic : worstLogic, logic);
    }
    e.scenes().sceneLoaded.Remove(token);
    std::sort(all.begin(), all.end());
    state.counters["max_frame_ms"] = worstFrame;
    state.counters["max_logic_ms"] = worstLogic;
    state.counters["max_logic_cpu_ms"] = worstLogicCpu;
    state.counters["load_frame_ms"] = worstLoadFrame;
    state.counters["load_logic_ms"] = worstLoadLogic;
    state.counters["median_frame_ms"] = all.empty() ? 0 : all[all.size() / 2];
    state.counters["p99_frame_ms"] = all.empty() ? 0 : all[all.size() * 99 / 100];
    state.counters["max_logic_at"] = static_cast<double>(worstLogicAt);
    state.counters["max_frame_at"] = static_cast<double>(worstFrameAt);
    state.counters["stretched_px_per_frame"] = stretched / static_cast<double>(std::max(frames, 1L));
    state.counters["late_loads"] = static_cast<double>(rig.textures->lateLoads());
    // The process's peak so far (run this benchmark alone to read it as the play's own).
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
}
BENCHMARK(ScriptedPlay)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

/// From GameRunner::Run to the first drawn frame of the first shipped scene at 1920x1080, headless
/// or in a window (which falls back to headless where there is no display: see "fell_back").
void StartupToFirstFrame(benchmark::State& state, std::string scene, bool headless) {
  bool fellBack = false;
  double total = 0;
  for (auto _ : state) {
    sdl::AppOptions o;
    o.headless = headless;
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
    fellBack = fellBack || runner.fellBackToHeadless();
  }
  state.counters["startup_ms"] = total / static_cast<double>(state.iterations());
  state.counters["fell_back"] = fellBack ? 1 : 0;
}

void RegisterAll() {
  for (const std::string& scene : game::ShippedScenes()) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
      for (bool triangles : {false, true}) {
        const std::string name = "BM_SceneFrame/" + scene + "/" + std::to_string(w) + "x" +
                                 std::to_string(h) + "/" + (triangles ? "Triangles" : "Now");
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
  const auto scenes = game::ShippedScenes();
  for (bool headless : {true, false}) {
    if (scenes.empty()) break;
    const std::string name =
        "BM_StartupToFirstFrame/" + scenes.front() + (headless ? "/Headless" : "/Window");
    benchmark::RegisterBenchmark(name.c_str(), StartupToFirstFrame, scenes.front(), headless)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
