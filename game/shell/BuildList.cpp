#include "game/shell/BuildList.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTextures.h"
#include "game/common/Names.h"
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

void InstallGame(eng::Engine& engine) {
  EnsureGameLayers();
  engine.scenes().SetBuildList(BuildList());
  // Every way from one scene to another passes the loading screen: its pictures are asked for
  // each time another scene is up (the front end lets go of pictures the scene on screen does not
  // use), so they are decoded while that scene plays and the frame that brings the loading screen
  // does not wait for them. The scene file is read for its pictures once.
  engine.scenes().sceneLoaded.Add(
      [&engine, paths = std::optional<std::vector<std::string>>()](const eng::Scene& scene) mutable {
        if (scene.name == Loading::kSceneName) return;
        eng::SceneManager& scenes = engine.scenes();
        if (!paths)
          paths = Loading::HasLoadingScene(scenes)
                      ? eng::TexturesOfScene(scenes, scenes.BuildIndexOf(Loading::kSceneName))
                      : std::vector<std::string>();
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
