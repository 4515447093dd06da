// The `game` executable: parses the command line, sets up the build list and runs the SDL front end.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/UIRect.h"
#include "platform/sdl/AppOptions.h"
#include "platform/sdl/DemoScene.h"
#include "platform/sdl/GameRunner.h"
#include "platform/sdl/ImageDecoderSdl.h"
#include "platform/sdl/InstalledAssets.h"
#include "platform/sdl/Monkey.h"
#include "platform/sdl/SceneStart.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebHost.h"
#endif
#if PLAYHOUSE_HAS_GAMELOGIC
#include "game/ads/ServerIconAD.h"
#include "game/ads/StorePage.h"
#include "game/common/GameManager.h"
#include "game/input/PlayInvariants.h"
#include "game/shell/BuildList.h"
#include "game/shell/Loading.h"
#include "game/shell/OpenPopup.h"
#include "game/shell/ShellInvariants.h"
#endif

namespace {

bool StartScene(eng::Engine& engine, const std::string& name, bool fallbackForBroken) {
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
  return eng::sdl::StartScene(engine, first, eng::sdl::DemoScene::kName, fallbackForBroken);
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
  if (options->listScenes) {
#if PLAYHOUSE_HAS_GAMELOGIC
    for (const std::string& scene : game::ShippedScenes()) std::printf("%s\n", scene.c_str());
#endif
    return 0;
  }
  if (options->dataDir.empty()) options->dataDir = eng::sdl::AppOptions::DefaultDataDir();
  eng::Log::SetEcho(true);
  // An installed game reads the assets installed beside it.
  if (const auto share = eng::sdl::InstalledAssets::Use(); !share.empty())
    eng::Log::Info("Assets from " + share.string());
  // Ads and promotion: icons decode with SDL2_image; store pages open in the browser, no shell.
  eng::sdl::InstallImageDecoder();
#if PLAYHOUSE_HAS_GAMELOGIC
  if (options->promoUrlGiven) game::ServerIconAD::SetListAddress(options->promoUrl);
  // Store pages open through the same system service as every other page (http/https only, no shell).
  game::StorePage::SetOpener([](const std::string& url) { return eng::Services::System().OpenUrl(url); });
#endif
  eng::sdl::GameHooks hooks;
  // A window shows the demo rather than nothing; a headless run says that its scene is broken.
  const bool fallbackForBroken = !options->headless;
  hooks.startScene = [fallbackForBroken](eng::Engine& e, const std::string& name) {
    return StartScene(e, name, fallbackForBroken);
  };
#ifdef __EMSCRIPTEN__
#if PLAYHOUSE_HAS_GAMELOGIC
  // The page's tests go from scene to scene as the doors do.
  eng::web::SetSceneChanger([](const std::string& scene) {
    game::Loading::LoadingScene(eng::Engine::Get().scenes().BuildIndexOf(scene));
  });
#endif
  // In a page the browser runs the frames: main returns and the game goes on.
  return eng::web::RunInPage(*options, hooks);
#endif
  if (!options->monkeyGiven) {
    eng::sdl::GameRunner runner(*options, hooks);
    int code = runner.Run();
    eng::net::Http::Shutdown();  // requests still in flight end here, within a tenth of a second
    return code;
  }

  // The restless child: it makes the input (or, with --replay, watches it) and checks the game's
  // rules whenever the input has been still long enough.
  constexpr int kMonkeyFrames = 3600;
  if (options->frames < 0 && options->replay.empty()) options->frames = kMonkeyFrames;
  // The same monkey seed plays the same game: the random numbers start from it too.
  if (!options->seedGiven) {
    options->seedGiven = true;
    options->seed = static_cast<uint32_t>(options->monkeySeed ^ (options->monkeySeed >> 32));
  }
  eng::sdl::MonkeyChecks checks;
#if PLAYHOUSE_HAS_GAMELOGIC
  auto invariants = std::make_shared<game::PlayInvariants>();
  checks.sceneStarted = [invariants](eng::Engine& e) { invariants->SceneStarted(e); };
  checks.check = [invariants](eng::Engine& e) {
    std::string broken = invariants->Check(e);
    return broken.empty() ? game::ShellSettledCheck(e) : broken;
  };
  checks.everyFrame = [](eng::Engine& e) { return game::LoopSoundCheck(e); };
  checks.screenTaken = [](eng::Engine&) { return game::GameManager::Instance().TouchBlocked(); };
  checks.closeButton = [](eng::Engine& e, eng::Vec2& at) {
    eng::UIButton* b = game::OpenPopupCloseButton(e);
    if (!b) return false;
    at = eng::UIRect::ScreenRectOf(b->gameObject()).center();
    return true;
  };
#endif
  auto monkey = std::make_shared<eng::sdl::Monkey>(options->monkeySeed, options->frames,
                                                   options->replay.empty(), std::move(checks));
  hooks.makeInput = [monkey](eng::Engine& e, long frame, std::vector<eng::InputEvent>& events) {
    monkey->MakeInput(e, frame, events);
  };
  hooks.afterStep = [monkey](eng::Engine& e, long frame, bool last) {
    return monkey->AfterStep(e, frame, last) ? 0 : 3;
  };
  eng::sdl::GameRunner runner(*options, hooks);
  int code = runner.Run();
  eng::net::Http::Shutdown();  // requests still in flight end here, within a tenth of a second
  const std::string seed = std::to_string(options->monkeySeed);
  if (!monkey->failure().empty()) {
    std::fprintf(stderr, "monkey %s: %s\n", seed.c_str(), monkey->failure().c_str());
    return 3;
  }
  std::printf("monkey %s: %ld events, %ld frames, %d scenes, %d checks, exit %d\n", seed.c_str(),
              monkey->events(), runner.framesRun(), monkey->scenesSeen(), monkey->checksRun(), code);
  return code;
}
