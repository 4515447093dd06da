// The `game` executable: parses the command line, sets up the build list and runs the SDL front end.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/scene/SceneManager.h"
#include "platform/sdl/AppOptions.h"
#include "platform/sdl/DemoScene.h"
#include "platform/sdl/GameRunner.h"
#include "platform/sdl/ImageDecoderSdl.h"
#include "platform/sdl/UrlOpener.h"
#include "platform/sdl/SceneStart.h"
#if PLAYHOUSE_HAS_GAMELOGIC
#include "game/ads/ServerIconAD.h"
#include "game/ads/StorePage.h"
#include "game/shell/BuildList.h"
#endif

namespace {

bool StartScene(eng::Engine& engine, const std::string& name) {
  eng::SceneManager& scenes = engine.scenes();
#if PLAYHOUSE_HAS_GAMELOGIC
  // The game's build list; a plain start plays the first scene that is shipped so far.
  game::InstallGame(engine);
  const std::string first = name.empty() ? game::FirstShippedScene() : name;
#else
  const std::string first = name;
#endif
  // The demo built in code stays loadable by name: it is the fallback while scene files are missing.
  scenes.RegisterBuilder(eng::sdl::DemoScene::kName, [](eng::Engine& e) { eng::sdl::DemoScene::Build(e); });
  return eng::sdl::StartScene(engine, first, eng::sdl::DemoScene::kName);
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
  // Ads and promotion: icons decode with SDL2_image; store pages open in the browser, no shell.
  eng::sdl::InstallImageDecoder();
#if PLAYHOUSE_HAS_GAMELOGIC
  if (options->promoUrlGiven) game::ServerIconAD::SetListAddress(options->promoUrl);
  game::StorePage::SetOpener([](const std::string& url) { return eng::sdl::UrlOpener::Open(url); });
#endif
  eng::sdl::GameHooks hooks;
  hooks.startScene = StartScene;
  eng::sdl::GameRunner runner(*options, hooks);
  int rc = runner.Run();
  eng::net::Http::Shutdown();  // requests still in flight end here, within a tenth of a second
  return rc;
}
