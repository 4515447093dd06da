// The shell's two waits a person feels: a cold start to the menu's first drawn frame, and the
// frame in which a play scene replaces the loading screen (scene load, first draw list and the
// first upload of its textures), both through the SDL front end, headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/shell/BuildList.h"
#include "game/shell/Loading.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/GameRunner.h"
#include "platform/sdl/SceneStart.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Window.h"

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

// 1280x720: the size the software renderer draws every room at today.
constexpr int kWidth = 1280, kHeight = 720;

/// From GameRunner::Run (window, engine, build list, menu scene) to the menu's first drawn frame.
void BM_ColdStartToMenuFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    sdl::AppOptions o;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
    o.frames = 1;
    sdl::GameHooks h;
    h.startScene = [](Engine& e, const std::string&) {
      game::InstallGame(e);
      return sdl::StartScene(e, "", "");
    };
    sdl::GameRunner runner(o, h);
    runner.Run();
    state.SetIterationTime(runner.startupMs() / 1000.0);
  }
}
BENCHMARK(BM_ColdStartToMenuFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The frame in which build index `range(0)` replaces "Loading" on its first visit: the step that
/// loads it, the new draw list and its first draw (textures the loading screen did not get to
/// load ahead are loaded in this frame).
void BM_SceneSwitchFrame(benchmark::State& state) {
  const int target = static_cast<int>(state.range(0));
  std::unique_ptr<sdl::Window> window = sdl::Window::CreateOffscreen(kWidth, kHeight);
  sdl::TextCache text(window->renderer(), PLAYHOUSE_FONT_FILE);
  double stepMs = 0, drawMs = 0, nextMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EngineConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    auto engine = std::make_unique<Engine>(config);
    game::InstallGame(*engine);
    game::Loading::SceneToLoad = target;
    engine->scenes().LoadSceneNow("Loading");
    sdl::TextureCache textures(window->renderer(), AssetDatabase::BuildDir());
    sdl::DrawListRenderer renderer(window->renderer(), textures);
    renderer.SetTextCache(&text);
    renderer.SetSoftwareTarget(window->softwareTarget());
    // The loading screen as the game runs it: its own textures in place, and those of the scene
    // to come loaded ahead a few a frame (as GameRunner does) while the bar fills.
    // (Only the first frames are drawn here: drawing the others would change nothing measured.)
    // The bar is held below full meanwhile: the family build's loading screen hands over as soon
    // as its bar is full (a second or so), which would end the wait before the textures are in.
    // (The next scene is made ready in the loading screen's first frames: its pictures are asked
    // for once it is, so the loop runs half a second at least.)
    for (int i = 0; i < 30 || (engine->render().warmPending() > 0 && i < 300); ++i) {
      if (auto* loading = engine->FindComponent<game::Loading>();
          loading && loading->Bar && loading->Bar->fillAmount > 0.5f)
        loading->Bar->fillAmount = 0.1f;
      engine->Step(1.0f / 60);
      if (i < 3) renderer.Draw(engine->render().BuildDrawList(), kWidth, kHeight, engine->ui().texts());
      textures.Warm(engine->render(), 6.0);
    }
    game::Loading* loading = engine->FindComponent<game::Loading>();
    if (loading && loading->Bar) loading->Bar->fillAmount = 0.999f;  // full in the next frame
    // The bar is full in the next frame; the hand-over follows at once in the ad-supported build
    // and once the curtain has closed in the family build. The frame measured is the one in which
    // the target replaces "Loading" (the frames of the curtain before it are run untimed).
    Clock::time_point t0{}, t1{};
    bool switched = false;
    for (int f = 0; f < 120 && loading && !switched; ++f) {
      t0 = Clock::now();
      engine->Step(1.0f / 60);
      t1 = Clock::now();
      switched = engine->scenes().GetActiveScene().buildIndex == target;
      if (!switched) renderer.Draw(engine->render().BuildDrawList(), kWidth, kHeight, engine->ui().texts());
    }
    state.ResumeTiming();
    if (!switched) {
      state.SkipWithError("the target did not replace Loading");
      break;
    }
    renderer.Draw(engine->render().BuildDrawList(), kWidth, kHeight, engine->ui().texts());
    const Clock::time_point t2 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    stepMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.PauseTiming();
    {  // the frame after, for comparison: what drawing this room costs on any frame
      const Clock::time_point a = Clock::now();
      engine->Step(1.0f / 60);
      renderer.Draw(engine->render().BuildDrawList(), kWidth, kHeight, engine->ui().texts());
      nextMs += std::chrono::duration<double, std::milli>(Clock::now() - a).count();
    }
    engine.reset();
    Log::Clear();
    state.ResumeTiming();
  }
  // The two halves of the frame (the step that loads the scene, the first draw) and the next frame.
  state.counters["step_ms"] = stepMs / static_cast<double>(state.iterations());
  state.counters["draw_ms"] = drawMs / static_cast<double>(state.iterations());
  state.counters["next_frame_ms"] = nextMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneSwitchFrame)
    ->ArgName("buildIndex")
    ->Arg(0)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
