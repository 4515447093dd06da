#include "game/shell/BuildList.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTextures.h"
#include "game/common/GameManager.h"
#include "game/common/Locks.h"
#include "game/common/Names.h"
#include "game/common/SoundManager.h"
#include "game/shell/Loading.h"

namespace game {

const std::vector<std::string>& BuildList() {
  static const std::vector<std::string> list = {
      "scenes/1.MainMenu.json", "scenes/2.Exterior.json", "scenes/3.KitchenLiving.json",
      "scenes/4.BedRoom.json",  "scenes/5.Free.json",     "scenes/6.Garage.json",
      "scenes/7.Bathroom.json", "scenes/Loading.json",
  };
  return list;
}

void GiveBackWhatTheSceneTook() {
  eng::Time::SetTimeScale(1);
  GameManager& gm = GameManager::Instance();
  gm.ForUI = false;
  gm.ForMiniGame = false;
  gm.HandlingInstrumentSounds = false;
  DragLock::ClearHand();
  CameraLock::FreeView();
  LoopSources::SetPaused(false);
  LoopSources::SetInstrumentPlaying(false);
}

void InstallGame(eng::Engine& engine) {
  EnsureGameLayers();
  engine.scenes().SetBuildList(BuildList());
  // However a scene ends (a door, the back key, home, with a popup still open), the next one
  // starts with game time running and no flag or lock held by the one before.
  engine.scenes().sceneLeaving.Add([](const eng::Scene&) { GiveBackWhatTheSceneTook(); });
  // Every way from one scene to another passes the loading screen: its pictures are asked for
  // each time another scene is up (the front end lets go of pictures the scene on screen does not
  // use), so they are decoded while that scene plays and the frame that brings the loading screen
  // does not wait for them. The scene file is read for its pictures once.
  engine.scenes().sceneLoaded.Add(
      [&engine, paths = std::optional<std::vector<std::string>>()](const eng::Scene& scene) mutable {
        eng::SceneManager& scenes = engine.scenes();
        // Read with the first scene of the run (whichever it is), never in a later arrival.
        if (!paths)
          paths = Loading::HasLoadingScene(scenes)
                      ? eng::TexturesOfScene(scenes, scenes.BuildIndexOf(Loading::kSceneName))
                      : std::vector<std::string>();
        if (scene.name == Loading::kSceneName) return;
        engine.render().WarmTextures(*paths);
      });
}

std::vector<std::string> ShippedScenes() {
  std::vector<std::string> names;
  for (const std::string& entry : BuildList()) {
    std::error_code ec;
    if (std::filesystem::exists(eng::AssetDatabase::SourcePath(entry), ec))
      names.push_back(std::filesystem::path(entry).stem().string());
  }
  return names;
}

std::vector<std::string> ShippedPlayScenes() {
  const std::string menu = std::filesystem::path(BuildList().front()).stem().string();
  std::vector<std::string> names;
  for (const std::string& name : ShippedScenes())
    if (name != menu && name != "Loading") names.push_back(name);
  return names;
}

std::string FirstShippedScene() {
  for (const std::string& entry : BuildList()) {
    std::error_code ec;
    if (std::filesystem::exists(eng::AssetDatabase::SourcePath(entry), ec))
      return std::filesystem::path(entry).stem().string();
  }
  return {};
}

}  // namespace game
