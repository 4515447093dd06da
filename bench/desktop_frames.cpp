// The desktop side of the web benchmark (bench/web_bench.mjs runs both in one go): the real game
// loop (GameRunner) headless in SDL's software renderer, every shipped scene at each size asked
// for; prints one JSON line per scene and size with the median and 95th percentile CPU time of a
// frame (60 frames to settle first, then `frames` timed).
// Usage: desktop_frames [frames] WxH...   (default 180 1280x800 1920x1080)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/shell/BuildList.h"
#include "platform/sdl/GameRunner.h"
#include "platform/sdl/SceneStart.h"

int main(int argc, char** argv) {
  int frames = 180;
  std::vector<std::pair<int, int>> sizes;
  for (int i = 1; i < argc; ++i) {
    int w = 0, h = 0;
    if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
      sizes.push_back({w, h});
    else
      frames = std::max(1, std::atoi(argv[i]));
  }
  if (sizes.empty()) sizes = {{1280, 800}, {1920, 1080}};
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "playhouse-desktop-frames";
  for (const std::string& scene : game::ShippedScenes()) {
    for (auto [w, h] : sizes) {
      std::filesystem::remove_all(data);
      eng::sdl::AppOptions o;
      o.headless = true;
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
      o.scene = scene;
      o.dataDir = data.string();
      eng::sdl::GameHooks hooks;
      hooks.startScene = [](eng::Engine& e, const std::string& name) {
        game::InstallGame(e);
        return eng::sdl::StartScene(e, name, "", false);
      };
      eng::sdl::GameRunner runner(o, hooks);
      if (!runner.Start()) {
        std::fprintf(stderr, "desktop_frames: %s did not start\n", scene.c_str());
        return 1;
      }
      for (int i = 0; i < 60; ++i) runner.Frame();
      std::vector<double> ms;
      for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        runner.Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
      runner.Finish();
      std::sort(ms.begin(), ms.end());
      std::printf("{\"scene\":\"%s\",\"width\":%d,\"height\":%d,\"medianMs\":%.3f,\"p95Ms\":%.3f}\n",
                  scene.c_str(), w, h, ms[ms.size() / 2], ms[ms.size() * 95 / 100]);
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(data);
  return 0;
}
