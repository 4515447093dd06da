// The `game` executable: parses the command line and runs the SDL front end.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "platform/sdl/AppOptions.h"
#include "platform/sdl/DemoScene.h"
#include "platform/sdl/GameRunner.h"

namespace {

/// Starts `name` through the scene manager once it knows scene files; until then (or for "Demo")
/// the demo scene built in code.
template <class Manager>
bool StartScene(eng::Engine& engine, Manager& scenes, const std::string& name) {
  if (name.empty() || name == eng::sdl::DemoScene::kName) {
    eng::sdl::DemoScene::Build(engine);
    return true;
  }
  if constexpr (requires { scenes.LoadScene(name); }) {
    scenes.LoadScene(name);
    return true;
  } else {
    eng::Log::Error("Unknown scene \"" + name + "\" (this build only has \"" + eng::sdl::DemoScene::kName + "\")");
    return false;
  }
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
  hooks.startScene = [](eng::Engine& engine, const std::string& name) {
    return StartScene(engine, engine.scenes(), name);
  };
  eng::sdl::GameRunner runner(*options, hooks);
  return runner.Run();
}
