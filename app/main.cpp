// The `game` executable: parses the command line, sets up the build list and runs the SDL front end.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "platform/sdl/AppOptions.h"
#include "platform/sdl/DemoScene.h"
#include "platform/sdl/GameRunner.h"
#include "platform/sdl/SceneStart.h"

namespace {

/// The shipped scenes by build index (0 is where the game starts), then those reached only by
/// name. Paths are under assets/; a scene's name is its file name without ".json".
const std::vector<std::string> kBuildList = {
    "scenes/1.MainMenu.json",  "scenes/2.Exterior.json", "scenes/3.KitchenLiving.json",
    "scenes/4.Bedroom.json",   "scenes/5.Free.json",     "scenes/6.Garage.json",
    "scenes/Loading.json",
};

bool StartScene(eng::Engine& engine, const std::string& name) {
  eng::SceneManager& scenes = engine.scenes();
  scenes.SetBuildList(kBuildList);
  // The demo built in code stays loadable by name: it is the fallback while scene files are missing.
  scenes.RegisterBuilder(eng::sdl::DemoScene::kName, [](eng::Engine& e) { eng::sdl::DemoScene::Build(e); });
  return eng::sdl::StartScene(engine, name, eng::sdl::DemoScene::kName);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = eng::sdl::AppOptions::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(eng::sdl::AppOptions::Usage().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("game %s\n", PLAYHOUSE_VERSION);
    return 0;
  }
  if (options->dataDir.empty()) options->dataDir = eng::sdl::AppOptions::DefaultDataDir();
  eng::Log::SetEcho(true);
  eng::sdl::GameHooks hooks;
  hooks.startScene = StartScene;
  eng::sdl::GameRunner runner(*options, hooks);
  return runner.Run();
}
