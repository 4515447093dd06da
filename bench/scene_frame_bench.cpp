// Whole frames of every shipped scene through the SDL front end's software renderer, on one
// thread, at 1280x720 and 1920x1080: the engine's step, the draw list and the drawing. Each scene
// and size runs twice side by side: "Now" is the renderer as the game uses it, "Triangles" the
// first form of the renderer (every item blended triangles at the source density, nothing cut or
// skipped). Also: the logic share of a frame alone, and the start of a run to its first frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/characters/CharacterBarController.h"
#include "game/input/CameraController.h"
#include "game/shell/BuildList.h"
#include "game/shell/Loading.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/GameRunner.h"
#include "platform/sdl/SceneStart.h"
#include "platform/sdl/SceneTextures.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Window.h"

namespace {

using namespace eng;

constexpr float kDt = 1.0f / 60.0f;

/// What a frame benchmark sets up beside the scene.
struct RigOptions {
  bool triangles = false;
  /// A real window (Window::Create) instead of the offscreen target; the rig is not ok where no
  /// display is open.
  bool window = false;
  /// The camera at the right end of the room and the character bar open (kitchen, bedroom).
  bool barOpen = false;
  /// Walls and floors held at 16 bits a pixel (TextureCache::SetSixteenBitWalls, the game's way).
  bool walls16 = true;
  /// Only what changed since the last frame is drawn again and shown (as the game draws).
  bool changesOnly = false;
};

/// Marks the privacy card accepted, as on every start but the very first: the menu's row is the
/// menu a child sees on any later day, not the one-time card over it.
void AcceptPolicy(Engine& e) { e.settings().SetInt("PolicyOff", 100); }

/// Holds the loading screen's bar below full, so a "Loading" row measures the loading screen
/// (it would hand over to the next scene after five seconds and the row measure that scene).
void HoldLoading(Engine& e) {
  if (auto* l = e.FindComponent<game::Loading>())
    if (l->Bar && l->Bar->fillAmount > 0.5f) l->Bar->fillAmount = 0.1f;
}

/// Taps the centre of the UI element at `path` (no-op when it is not there).
void TapUi(Engine& e, const char* path) {
  SceneObject* o = e.FindByPath(path);
  if (!o) return;
  const Vec2 c = UIRect::ScreenRectOf(o).center();
  InputEvent ev;
  ev.type = InputEvent::Type::TouchDown;
  ev.position = c;
  e.input().Push(ev);
  ev.type = InputEvent::Type::TouchUp;
  e.input().Push(ev);
}

/// A shipped scene playing in a fresh engine, drawn offscreen (or in a window).
struct Rig {
  Rig(const std::string& scene, int w, int h, RigOptions options = {}) : width(w), height(h), opts(options) {
    EngineConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    engine = std::make_unique<Engine>(config);
    Log::Clear();
    game::InstallGame(*engine);
    AcceptPolicy(*engine);
    ok = engine->scenes().LoadSceneNow(scene);
    holdLoading = scene == game::Loading::kSceneName;
    if (opts.window) {
      sdl::WindowOptions wo;
      wo.width = w;
      wo.height = h;
      window = sdl::Window::Create(wo);
      ok = ok && window && !window->headless();
      if (!ok) return;
      width = window->pixelWidth();
      height = window->pixelHeight();
      engine->SetScreenSize(width, height);
    } else {
      window = sdl::Window::CreateOffscreen(w, h);
    }
    textures = std::make_unique<sdl::TextureCache>(window->renderer(), AssetDatabase::BuildDir());
    textures->SetSixteenBitWalls(opts.walls16);
    renderer = std::make_unique<sdl::DrawListRenderer>(window->renderer(), *textures);
    renderer->SetTrianglesOnly(opts.triangles);
    renderer->SetRedrawChangesOnly(opts.changesOnly);
    // Settle (the bar tucks itself away, the loading fades) with every texture loaded.
    for (int i = 0; i < 90; ++i) Frame();
    if (opts.barOpen) {
      if (auto* cam = game::CameraController::instance.get()) {
        SceneObject* o = cam->gameObject();
        Vec3 p = o->position();
        p.x = cam->maximum_CameraX;
        o->SetPosition(p);
      }
      TapUi(*engine, "/Main Camera/CharacterBar/BarCanvas/BarButton");
      for (int i = 0; i < 90; ++i) Frame();
      auto* bar = game::CharacterBarController::instance.get();
      barIsOpen = bar && bar->isCharacterPanelOpen;
    }
  }
  ~Rig() {
    renderer.reset();
    textures.reset();
    window.reset();
    engine.reset();
  }
  void Frame() {
    if (holdLoading) HoldLoading(*engine);
    engine->Step(kDt);
    const DrawList& list = engine->render().BuildDrawList();
    if (!preloaded && !renderer->trianglesOnly())
      sdl::ReadyTexturesForNewScene(*textures, *engine, list, height);
    preloaded = true;
    if (!renderer->trianglesOnly())
      renderer->SetSoftwareTarget(window->softwareTarget(), window->targetAge());
    renderer->Draw(list, width, height, engine->ui().texts());
    redrawnPixels += static_cast<double>(renderer->stats().redrawnPixels);
    if (opts.window) {
      const auto t0 = std::chrono::steady_clock::now();
      window->Present(&renderer->changed());
      presentMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
  }
  int width, height;
  RigOptions opts;
  bool ok = false, preloaded = false, holdLoading = false, barIsOpen = false;
  double presentMs = 0, redrawnPixels = 0;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<sdl::TextureCache> textures;
  std::unique_ptr<sdl::DrawListRenderer> renderer;
};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void WholeFrame(benchmark::State& state, std::string scene, int w, int h, RigOptions options) {
  Rig rig(scene, w, h, options);
  if (!rig.ok) {
    state.SkipWithError(options.window ? "no window (no display?)" : "scene did not load");
    return;
  }
  if (options.barOpen && !rig.barIsOpen) {
    state.SkipWithError("the character bar did not open");
    return;
  }
  rig.presentMs = 0;
  rig.redrawnPixels = 0;
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) rig.Frame();
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const sdl::RenderStats& s = rig.renderer->stats();
  state.counters["items"] = static_cast<double>(s.items);
  state.counters["copies"] = static_cast<double>(s.copies);
  state.counters["hidden"] = static_cast<double>(s.hidden);
  state.counters["geometry_calls"] = static_cast<double>(s.batches);
  state.counters["stretched_px"] = static_cast<double>(s.stretchedPixels);
  state.counters["turned"] = static_cast<double>(s.turned);
  state.counters["direct_fills"] = static_cast<double>(s.directFills);
  state.counters["expanded"] = static_cast<double>(s.expanded);
  state.counters["cleared"] = s.cleared ? 1 : 0;
  // Pixels drawn again a frame, as a share of the target's.
  state.counters["redrawn"] = rig.redrawnPixels / frames / (static_cast<double>(rig.width) * rig.height);
  state.counters["cache_mb"] = static_cast<double>(rig.textures->bytes()) / (1024.0 * 1024.0);
  // Every thread of the process (a GL driver's own threads too), per frame.
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / frames;
  if (options.window) {
    state.counters["present_ms"] = rig.presentMs / frames;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(rig.window->renderer(), &info) == 0) {
      const SDL_Surface* target = rig.window->softwareTarget();
      state.SetLabel(std::string(info.name) +
                     (target ? std::string(" ") + SDL_GetPixelFormatName(target->format->format) : ""));
    }
  }
  if (rig.holdLoading && rig.engine->scenes().GetActiveScene().name != game::Loading::kSceneName)
    state.SkipWithError("the loading screen handed over");
  // SCENE_FRAME_SHOTS=<folder> keeps each row's last frame there as a PNG (named after the row).
  if (const char* dir = std::getenv("SCENE_FRAME_SHOTS"); dir && *dir && !options.window) {
    std::string file = scene + "_" + std::to_string(w) + "x" + std::to_string(h) +
                       (options.barOpen     ? "_bar_open"
                        : options.triangles ? "_triangles"
                        : !options.walls16  ? "_walls32"
                                            : "");
    for (char& ch : file)
      if (ch == '/' || ch == ':' || ch == '.') ch = '_';
    rig.window->SaveScreenshot(std::string(dir) + "/" + file + ".png");
  }
}

/// The logic alone: the engine's step and the draw list (what the renderer is handed).
void LogicFrame(benchmark::State& state, std::string scene) {
  EngineConfig config;
  config.screenWidth = 1920;
  config.screenHeight = 1080;
  Engine engine(config);
  Log::Clear();
  game::InstallGame(engine);
  AcceptPolicy(engine);
  if (!engine.scenes().LoadSceneNow(scene)) {
    state.SkipWithError("scene did not load");
    return;
  }
  const bool hold = scene == game::Loading::kSceneName;
  for (int i = 0; i < 90; ++i) {
    if (hold) HoldLoading(engine);
    engine.Step(kDt);
  }
  for (auto _ : state) {
    if (hold) HoldLoading(engine);
    engine.Step(kDt);
    benchmark::DoNotOptimize(engine.render().BuildDrawList().size());
  }
}

/// Roots of a play scene that are the room itself (not its camera, systems, music or popups).
bool IsRoomContent(const SceneObject& root) {
  for (const char* name : {"Main Camera", "GameSystems", "BgSound", "Settings", "Curtain"})
    if (root.name == name) return false;
  return root.GetComponentInChildren<Camera>(true) == nullptr;
}

/// The kitchen's whole content (every root but the camera, the systems, the music and the popups)
/// `state.range(0)` times over: piled into the one room (each copy a little to the side of the
/// last) or, with `spread`, each copy a room's width apart from the last. The logic of a frame
/// (step and draw list). Ten times the content should cost about ten times, not a hundred.
void PiledRoom(benchmark::State& state, bool spread) {
  const int times = static_cast<int>(state.range(0));
  EngineConfig config;
  config.screenWidth = 1920;
  config.screenHeight = 1080;
  Engine engine(config);
  Log::Clear();
  game::InstallGame(engine);
  AcceptPolicy(engine);
  if (!engine.scenes().LoadSceneNow("3.KitchenLiving")) {
    state.SkipWithError("scene did not load");
    return;
  }
  std::vector<SceneObject*> originals;
  for (const auto& root : engine.roots())
    if (IsRoomContent(*root)) originals.push_back(root.get());
  const float step = spread ? 60.0f : 0.11f;
  for (SceneObject* original : originals)
    for (int k = 1; k < times; ++k)
      engine.Instantiate(*original, original->position() + Vec3{step * static_cast<float>(k), 0, 0},
                         original->rotation());
  for (int i = 0; i < 120; ++i) engine.Step(kDt);
  const size_t sprites = engine.FindComponents<SpriteRenderer>(true).size();
  for (auto _ : state) {
    engine.Step(kDt);
    benchmark::DoNotOptimize(engine.render().BuildDrawList().size());
  }
  state.counters["roots_copied"] = static_cast<double>(originals.size());
  state.counters["sprites"] = static_cast<double>(sprites);
  state.counters["colliders"] = static_cast<double>(engine.physics().colliderCount());
  state.counters["trigger_pairs"] = static_cast<double>(engine.physics().overlapCount());
  // Said once per row (the repetitions build the same room).
  static std::vector<std::pair<bool, int>> said;
  if (std::find(said.begin(), said.end(), std::pair{spread, times}) == said.end()) {
    said.emplace_back(spread, times);
    std::printf("PiledRoom/%s/%d: %zu sprites, %zu colliders, %zu trigger pairs (%zu roots copied)\n",
                spread ? "Spread" : "Piled", times, sprites, engine.physics().colliderCount(),
                engine.physics().overlapCount(), originals.size());
  }
}
BENCHMARK_CAPTURE(PiledRoom, Piled, false)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(PiledRoom, Spread, true)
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
    Rig rig("3.KitchenLiving", 1920, 1080);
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
    double worstLogicCpu = 0, worstTrim = 0, worstFrameCpu = 0;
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
      const Clock::time_point d0 = Clock::now();
      rig.renderer->Draw(list, rig.width, rig.height, e.ui().texts());
      const double drawMs = MsSince(d0);
      // And after drawing: the textures a loading screen asked for, decoded on a worker, and
      // those of the scene left behind let go of.
      const Clock::time_point w0 = Clock::now();
      const int warmed = rig.textures->Warm(e.render(), sdl::GameRunner::kWarmBudgetMs);
      const double warmMs = MsSince(w0);
      const Clock::time_point g0 = Clock::now();
      const int letGo = rig.textures->LetGoSome(sdl::GameRunner::kLetGoBudgetMs);
      const double letGoMs = MsSince(g0);
      const double whole = MsSince(t0);
      // The whole frame in this thread's processor time: a long wall-clock frame with a short one
      // here was the machine busy elsewhere, not the game.
      worstFrameCpu = std::max(worstFrameCpu, ThreadCpuMs() - cpu0);
      // The game loop gives the freed heap back after the frame is shown (outside its time).
      const Clock::time_point trim0 = Clock::now();
      if (rig.textures->TrimIfDue()) worstTrim = std::max(worstTrim, MsSince(trim0));
      // The loading screen's frames come at the screen's pace, as in the game: its pictures are
      // decoded beside it in the real time it lasts (a second and more), not in the few
      // milliseconds its frames take drawn back to back, which left the next scene's arrival
      // frame to decode the rest itself.
      if (e.scenes().GetActiveScene().name == game::Loading::kSceneName)
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
      all.push_back(whole);
      if (!loading) worstLogicCpu = std::max(worstLogicCpu, logicCpu);
      if (slowMs > 0 && (whole > slowMs || logic > slowMs / 10)) {
        const sdl::RenderStats& s = rig.renderer->stats();
        std::fprintf(stderr,
                     "frame %ld: %.2f ms (logic %.2f, cpu %.2f; preload %.2f; draw %.2f; warmed %d in "
                     "%.2f; let go %d in %.2f) items %zu copies %zu stretched %zu (%zu px) geometry %zu "
                     "hidden %zu%s\n",
                     f, whole, logic, logicCpu, preload, drawMs, warmed, warmMs, letGo, letGoMs, s.items,
                     s.copies, s.stretched, s.stretchedPixels, s.batches, s.hidden,
                     loading ? " [scene loaded]" : "");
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
    state.counters["max_frame_cpu_ms"] = worstFrameCpu;
    state.counters["trim_after_frame_ms"] = worstTrim;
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

/// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM"); 0 when unreadable.
double StatusMb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, key.size() + 1, key + ":") == 0)
      return std::atof(line.c_str() + key.size() + 1) / 1024.0;
  return 0;
}

/// The heap's bytes in use and the free bytes it holds on to (what the allocator keeps from the
/// system after a scene let go), in megabytes.
void HeapMb(double& inUse, double& heldFree) {
  const struct mallinfo2 m = mallinfo2();
  inUse = static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
  heldFree = static_cast<double>(m.fordblks) / (1024.0 * 1024.0);
}

/// The first ten frames of a scene arriving as the game brings it: a play scene or the menu
/// through the loading screen (which readies the textures ahead while its bar fills), the loading
/// screen from the menu's play button. Timed: the frame that swaps the scene in (its load, its
/// textures, its first draw) and the nine after, at 1920x1080. "max_frame_ms" is the longest of
/// the ten, "max_logic_ms" the longest step and draw list, "stretched_px" the stretched pixels
/// drawn over the ten (copies not yet made at their size).
void SceneArrival(benchmark::State& state, std::string scene) {
  constexpr int kW = 1920, kH = 1080, kFrames = 10;
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<sdl::Window> window = sdl::Window::CreateOffscreen(kW, kH);
  double worst = 0, worstLogic = 0, sum = 0, stretched = 0, first = 0;
  long runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EngineConfig config;
    config.screenWidth = kW;
    config.screenHeight = kH;
    auto engine = std::make_unique<Engine>(config);
    Log::Clear();
    game::InstallGame(*engine);
    AcceptPolicy(*engine);
    sdl::TextureCache textures(window->renderer(), AssetDatabase::BuildDir());
    sdl::DrawListRenderer renderer(window->renderer(), textures);
    renderer.SetSoftwareTarget(window->softwareTarget());
    bool arrived = false;
    double lastTrim = 0;
    const int token = engine->scenes().sceneLoaded.Add([&arrived](const Scene&) { arrived = true; });
    // ARRIVAL_FRAMES=1 lists each timed frame's parts on stderr.
    static const bool list = std::getenv("ARRIVAL_FRAMES") != nullptr;
    auto frame = [&](double* logicMs) {
      arrived = false;
      const Clock::time_point t0 = Clock::now();
      engine->Step(kDt);
      const DrawList& drawList = engine->render().BuildDrawList();
      const double logic = MsSince(t0);
      if (logicMs) *logicMs = logic;
      const Clock::time_point t1 = Clock::now();
      if (arrived) sdl::ReadyTexturesForNewScene(textures, *engine, drawList, kH);
      const double ready = MsSince(t1);
      const Clock::time_point t2 = Clock::now();
      renderer.Draw(drawList, kW, kH, engine->ui().texts());
      const double draw = MsSince(t2);
      textures.Warm(engine->render(), sdl::GameRunner::kWarmBudgetMs);
      textures.LetGoSome(sdl::GameRunner::kLetGoBudgetMs);
      // The game loop gives the freed heap back after the frame is shown: not in the frame's time.
      const Clock::time_point trim0 = Clock::now();
      lastTrim = textures.TrimIfDue() ? MsSince(trim0) : 0;
      if (list && logicMs)
        std::fprintf(
            stderr,
            "%s: logic %.2f ready %.2f draw %.2f (items %zu, hidden %zu, stretched %zu px, turned %zu, "
            "copies made %zu)\n",
            scene.c_str(), logic, ready, draw, renderer.stats().items, renderer.stats().hidden,
            renderer.stats().stretchedPixels, renderer.stats().turned, textures.resizedCount());
    };
    const bool toLoading = scene == game::Loading::kSceneName;
    if (toLoading) {
      engine->scenes().LoadSceneNow(0);
      arrived = true;
      for (int i = 0; i < 60; ++i) frame(nullptr);
      game::Loading::LoadingScene(1);  // the play button
    } else {
      game::Loading::SceneToLoad = engine->scenes().BuildIndexOf(scene);
      engine->scenes().LoadSceneNow(game::Loading::kSceneName);
      arrived = true;
      // The loading screen until the next scene is ready behind it and its pictures are in (the
      // bar of the ad-supported build takes five seconds, the family build's as long as that takes).
      // Its bar is held short of full meanwhile: frames quicker than the pictures' decoding must
      // not let it hand over here, where the scene's arrival would go untimed.
      for (int i = 0, ready = 0;
           i < 600 && (i < 30 || ready < 3 || engine->render().warmPending() > 0 || textures.warming());
           ++i) {
        if (auto* l = engine->FindComponent<game::Loading>(); l && l->Bar)
          l->Bar->fillAmount = std::min(l->Bar->fillAmount, 0.9f);
        frame(nullptr);
        ready = engine->scenes().heldReady() ? ready + 1 : 0;
      }
      textures.Warm(engine->render(), 1e9);
      if (auto* l = engine->FindComponent<game::Loading>()) l->Bar->fillAmount = 0.999f;
    }
    // The frames before the scene comes (the loading screen's last, its curtain closing; or the
    // menu while the loading screen is made ready) run untimed: the timed ten start with the
    // frame in which the scene replaces the one before.
    bool here = engine->scenes().GetActiveScene().name == scene;
    if (here) {  // it came in an untimed frame: the figures would leave out its arrival
      state.SkipWithError("the scene arrived before the timed frames");
      break;
    }
    for (int i = 0; i < 600 && !here; ++i) {
      state.ResumeTiming();
      const Clock::time_point t0 = Clock::now();
      double logic = 0;
      frame(&logic);
      here = engine->scenes().GetActiveScene().name == scene;
      if (!here) {
        state.PauseTiming();
        continue;
      }
      const double ms = MsSince(t0) - lastTrim;
      worst = std::max(worst, ms);
      worstLogic = std::max(worstLogic, logic);
      sum += ms;
      first += ms;
      stretched += static_cast<double>(renderer.stats().stretchedPixels);
    }
    for (int f = 1; f < kFrames && here; ++f) {
      const Clock::time_point t0 = Clock::now();
      double logic = 0;
      frame(&logic);
      const double ms = MsSince(t0) - lastTrim;
      worst = std::max(worst, ms);
      worstLogic = std::max(worstLogic, logic);
      sum += ms;
      stretched += static_cast<double>(renderer.stats().stretchedPixels);
    }
    if (!here) {  // (the timer is paused already)
      state.SkipWithError("the scene did not arrive");
      break;
    }
    state.PauseTiming();
    engine->scenes().sceneLoaded.Remove(token);
    engine.reset();
    ++runs;
    state.ResumeTiming();
  }
  const double n = static_cast<double>(std::max(runs, 1L));
  state.counters["max_frame_ms"] = worst;
  state.counters["max_logic_ms"] = worstLogic;
  state.counters["first_frame_ms"] = first / n;
  state.counters["mean_frame_ms"] = sum / (n * kFrames);
  state.counters["stretched_px"] = stretched / n;
}

/// Tours every shipped scene the way a child goes round them (the menu, then each play scene
/// through the loading screen, and back to the menu through it), at 1920x1080, until at least
/// `range(0)` scenes have arrived; each play scene is played for a second. Memory: the peak over
/// the tour (the process's, from the tour's start: run it alone), the menu's at its first start
/// and after the last tour, the heap's in use and held free there, and the texture cache's own
/// bytes. Logic (the step and the draw list, wall clock and this thread's processor time): the
/// longest of a frame on the way to a scene the run has not shown before (its staging builds the
/// prefabs it uses for the first time) and on later visits, over every scene and for each.
void SceneTour(benchmark::State& state) {
  const long switches = static_cast<long>(state.range(0));
  constexpr int kW = 1920, kH = 1080;
  for (auto _ : state) {
    {
      std::ofstream reset("/proc/self/clear_refs");
      reset << "5";  // the peak counts from here
    }
    EngineConfig config;
    config.screenWidth = kW;
    config.screenHeight = kH;
    Engine engine(config);
    Log::Clear();
    game::InstallGame(engine);
    AcceptPolicy(engine);
    std::unique_ptr<sdl::Window> window = sdl::Window::CreateOffscreen(kW, kH);
    sdl::TextureCache textures(window->renderer(), AssetDatabase::BuildDir());
    sdl::DrawListRenderer renderer(window->renderer(), textures);
    renderer.SetSoftwareTarget(window->softwareTarget());
    bool arrived = false;
    long arrivals = 0;
    double largest = 0;
    std::string largestAt;
    const int token = engine.scenes().sceneLoaded.Add([&](const Scene&) {
      arrived = true;
      ++arrivals;
    });
    // The trip under way (the scene it goes to) and whether the run has shown that scene before.
    std::string trip;
    bool firstVisit = true;
    struct Worst {
      double ms = 0, cpu = 0;
    };
    std::map<std::string, Worst> firstLogic, laterLogic;
    Worst firstAll, laterAll;
    auto frame = [&] {
      arrived = false;
      const auto t0 = std::chrono::steady_clock::now();
      const double cpu0 = ThreadCpuMs();
      engine.Step(kDt);
      const DrawList& list = engine.render().BuildDrawList();
      const double logic = MsSince(t0), logicCpu = ThreadCpuMs() - cpu0;
      // TOUR_SLOW_MS=<ms> lists every frame whose logic takes longer than that.
      static const double slowMs = std::getenv("TOUR_SLOW_MS") ? std::atof(std::getenv("TOUR_SLOW_MS")) : 0;
      if (slowMs > 0 && logic > slowMs)
        std::fprintf(stderr, "tour frame to %s (%s): logic %.3f ms, cpu %.3f%s\n", trip.c_str(),
                     engine.scenes().GetActiveScene().name.c_str(), logic, logicCpu,
                     arrived ? " (arrival)" : "");
      if (!trip.empty()) {
        for (Worst* w : {&(firstVisit ? firstLogic : laterLogic)[trip], firstVisit ? &firstAll : &laterAll}) {
          w->ms = std::max(w->ms, logic);
          w->cpu = std::max(w->cpu, logicCpu);
        }
      }
      if (arrived) sdl::ReadyTexturesForNewScene(textures, engine, list, kH);
      renderer.Draw(list, kW, kH, engine.ui().texts());
      textures.Warm(engine.render(), sdl::GameRunner::kWarmBudgetMs);
      textures.LetGoSome(sdl::GameRunner::kLetGoBudgetMs);
      textures.TrimIfDue();
      // Where the largest size after a frame was reached (the peak itself may fall inside one).
      const double rss = StatusMb("VmRSS");
      if (rss > largest) {
        largest = rss;
        largestAt = engine.scenes().GetActiveScene().name + (arrived ? " (its arrival)" : "");
      }
    };
    // Runs frames until `name` is the scene (the loading screen hurried once it has readied
    // the textures ahead), then `frames` more.
    std::set<std::string> shown;
    auto reach = [&](const std::string& name, int frames) {
      trip = name;
      firstVisit = shown.insert(name).second;
      for (int i = 0; i < 2000 && engine.scenes().GetActiveScene().name != name; ++i) {
        frame();
        if (engine.scenes().GetActiveScene().name == game::Loading::kSceneName &&
            engine.render().warmPending() == 0 && !textures.warming())
          if (auto* l = engine.FindComponent<game::Loading>(); l && l->Bar) l->Bar->fillAmount = 0.999f;
      }
      for (int i = 0; i < frames; ++i) frame();
    };
    engine.scenes().LoadSceneNow(0);
    arrived = true;
    ++arrivals;
    for (int i = 0; i < 60; ++i) frame();
    shown.insert(engine.scenes().GetActiveScene().name);  // (its load is the start-up's, not a frame's)
    const double menuFirst = StatusMb("VmRSS");
    double menuAfter = 0, heapInUse = 0, heapFree = 0, trimmedRss = 0;
    const std::vector<std::string> play = game::ShippedPlayScenes();
    const std::string menu = engine.scenes().buildList().empty() ? "" : engine.scenes().GetActiveScene().name;
    long tours = 0;
    while (arrivals < switches) {
      for (const std::string& scene : play) {
        game::Loading::LoadingScene(engine.scenes().BuildIndexOf(scene));
        reach(scene, 60);
      }
      game::Loading::LoadingScene(0);
      reach(menu, 60);
      ++tours;
    }
    menuAfter = StatusMb("VmRSS");
    HeapMb(heapInUse, heapFree);
    // TOUR_MALLOC_INFO=1 shows each malloc arena's holdings at the menu after the tour.
    if (std::getenv("TOUR_MALLOC_INFO")) malloc_info(0, stderr);
    malloc_trim(0);
    trimmedRss = StatusMb("VmRSS");
    engine.scenes().sceneLoaded.Remove(token);
    state.counters["switches"] = static_cast<double>(arrivals);
    state.counters["tours"] = static_cast<double>(tours);
    state.counters["peak_mb"] = StatusMb("VmHWM");
    state.counters["menu_first_mb"] = menuFirst;
    state.counters["menu_after_mb"] = menuAfter;
    state.counters["menu_after_trim_mb"] = trimmedRss;
    state.counters["heap_in_use_mb"] = heapInUse;
    state.counters["heap_held_free_mb"] = heapFree;
    state.counters["cache_mb"] = static_cast<double>(textures.bytes()) / (1024.0 * 1024.0);
    state.counters["textures"] = static_cast<double>(textures.size());
    state.counters["resized"] = static_cast<double>(textures.resizedCount());
    state.counters["largest_after_frame_mb"] = largest;
    state.counters["first_visit_max_logic_ms"] = firstAll.ms;
    state.counters["first_visit_max_logic_cpu_ms"] = firstAll.cpu;
    state.counters["later_visit_max_logic_ms"] = laterAll.ms;
    state.counters["later_visit_max_logic_cpu_ms"] = laterAll.cpu;
    state.SetLabel("largest after a frame in " + largestAt);
    // Each scene's longest logic frame on the way to it (first visit; later visits), wall / cpu.
    for (const std::string& name : shown) {
      const Worst first = firstLogic.count(name) ? firstLogic[name] : Worst{};
      const Worst later = laterLogic.count(name) ? laterLogic[name] : Worst{};
      std::fprintf(stderr, "tour logic %-16s first %.3f / %.3f ms, later %.3f / %.3f ms\n", name.c_str(),
                   first.ms, first.cpu, later.ms, later.cpu);
    }
  }
}
BENCHMARK(SceneTour)->Arg(22)->Arg(66)->Iterations(1)->Unit(benchmark::kSecond);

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

#ifdef PLAYHOUSE_GAME_EXE
/// The game started as a person starts it: from the launch of the executable (loading, static
/// set-up, window, menu, first frame) to its first frame on screen ("shown_ms": the game says so
/// on the pipe PLAYHOUSE_SHOWN_FD names) and to its exit after that frame (the row's time: an
/// upper bound, with the wait for the sound device and the clean-up), at 1920x1080, headless or
/// in a window (where there is no display, the window row falls back to headless: the game says
/// so on its error stream). The settings live in a fresh temporary folder (a first start).
void StartupFromLaunch(benchmark::State& state, bool headless) {
  char dir[] = "/tmp/playhouse-start-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  // STARTUP_GAME_EXE=<path> times another build of the game (an older one, to compare).
  const char* other = std::getenv("STARTUP_GAME_EXE");
  std::vector<std::string> args{other && *other ? other : PLAYHOUSE_GAME_EXE,
                                "--frames",
                                "1",
                                "--size",
                                "1920x1080",
                                "--data-dir",
                                dir};
  if (headless) args.push_back("--headless");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int failed = 0;
  std::vector<double> shown;
  for (auto _ : state) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
      ++failed;
      continue;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "PLAYHOUSE_SHOWN_FD=", 19) != 0) env.emplace_back(*e);
    env.push_back("PLAYHOUSE_SHOWN_FD=" + std::to_string(pipeFds[1]));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&quiet, pipeFds[0]);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    close(pipeFds[1]);
    if (!spawned) {
      close(pipeFds[0]);
      ++failed;
      continue;
    }
    char byte = 0;
    if (read(pipeFds[0], &byte, 1) == 1)
      shown.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  std::filesystem::remove_all(dir);
  state.counters["failed"] = failed;
  if (!shown.empty()) {
    std::sort(shown.begin(), shown.end());
    state.counters["shown_ms"] = shown[shown.size() / 2];  // the median launch
  }
}
BENCHMARK_CAPTURE(StartupFromLaunch, Headless, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK_CAPTURE(StartupFromLaunch, Window, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);
#endif

void RegisterAll() {
  const auto scenes = game::ShippedScenes();
  for (const std::string& scene : scenes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2560, 1440}}) {
      for (bool triangles : {false, true}) {
        if (triangles && w == 2560) continue;  // the first form is compared at the two smaller sizes
        const std::string name = "BM_SceneFrame/" + scene + "/" + std::to_string(w) + "x" +
                                 std::to_string(h) + "/" + (triangles ? "Triangles" : "Now");
        RigOptions o;
        o.triangles = triangles;
        benchmark::RegisterBenchmark(name.c_str(), WholeFrame, scene, w, h, o)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
      }
    }
    benchmark::RegisterBenchmark(("BM_LogicFrame/" + scene).c_str(), LogicFrame, scene)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(("BM_SceneArrival/" + scene).c_str(), SceneArrival, scene)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
  }
  // The character bar open with the camera at the right end: the rooms where the family waits
  // in the bar, at the two larger sizes.
  for (const char* scene : {"3.KitchenLiving", "4.BedRoom"}) {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1440}}) {
      RigOptions o;
      o.barOpen = true;
      const std::string name = std::string("BM_SceneFrame/") + scene + "/" + std::to_string(w) + "x" +
                               std::to_string(h) + "/BarOpen";
      benchmark::RegisterBenchmark(name.c_str(), WholeFrame, std::string(scene), w, h, o)
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    }
  }
  // Walls and floors at 32 bits a pixel beside the 16 of the rows above (speed and memory).
  for (const char* scene : {"2.Exterior", "3.KitchenLiving", "4.BedRoom"}) {
    RigOptions o;
    o.walls16 = false;
    benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + scene + "/1920x1080/Walls32").c_str(),
                                 WholeFrame, std::string(scene), 1920, 1080, o)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  // A real window (it needs a display: under Xvfb, DISPLAY=:N): the kitchen at 1920x1080 shown
  // the way the game shows it, the present included; "cpu_ms" counts every thread of the process.
  // "Changes": only what changed since the last frame drawn and shown, as the game does; the
  // rows without it draw and show every pixel of every frame (a camera on the move).
  for (bool changes : {false, true}) {
    RigOptions o;
    o.window = true;
    o.changesOnly = changes;
    benchmark::RegisterBenchmark(
        (std::string("BM_WindowFrame/3.KitchenLiving/1920x1080") + (changes ? "/Changes" : "")).c_str(),
        WholeFrame, std::string("3.KitchenLiving"), 1920, 1080, o)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  for (const std::string& scene : scenes)
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1440}}) {
      RigOptions o;
      o.changesOnly = true;
      benchmark::RegisterBenchmark(
          ("BM_SceneFrame/" + scene + "/" + std::to_string(w) + "x" + std::to_string(h) + "/Changes").c_str(),
          WholeFrame, scene, w, h, o)
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    }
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
