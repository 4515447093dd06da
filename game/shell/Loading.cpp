#include "game/shell/Loading.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/SceneManager.h"

namespace game {

ENG_REGISTER_COMPONENT(Loading);

namespace {
// A fresh engine is a fresh process: no loading screen has been shown yet.
eng::OnReset g_reset([] {
  Loading::IsCount = 0;
  Loading::SceneToLoad = 0;
  Loading::AdsDisplayed = false;
});

bool EndsWithJson(const std::string& s) { return s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0; }
}  // namespace

void Loading::Fields(eng::FieldVisitor& v) {
  v.Field("LoadingText", LoadingText);
  v.Field("LoadingAdText", LoadingAdText);
  v.Field("Adiscoming", Adiscoming);
  v.Field("isLoading", isLoading);
  v.Field("Bar", Bar);
}

void Loading::Awake() { ++IsCount; }

bool Loading::HasLoadingScene(const eng::SceneManager& scenes) {
  int index = scenes.BuildIndexOf(kSceneName);
  if (index < 0) return false;
  const std::string& entry = scenes.buildList()[static_cast<size_t>(index)];
  if (!EndsWithJson(entry)) return true;  // built by code
  if (!eng::AssetDatabase::IsSafePath(entry)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(eng::AssetDatabase::SourcePath(entry), ec);
}

std::string Loading::DirectLoadLine(int sceneNumber) {
  return "Loading: no \"Loading\" scene shipped, loading build index " + std::to_string(sceneNumber) + " directly";
}

void Loading::LoadingScene(int sceneNumber) {
  SceneToLoad = sceneNumber;
  if (!eng::Engine::Exists()) {
    eng::Log::Error("Loading.LoadingScene(" + std::to_string(sceneNumber) + ") without an engine");
    return;
  }
  eng::SceneManager& scenes = eng::Engine::Get().scenes();
  if (HasLoadingScene(scenes)) {
    scenes.LoadScene(kSceneName);
    return;
  }
  eng::Debug::Log(DirectLoadLine(sceneNumber));
  scenes.LoadScene(sceneNumber);
}

}  // namespace game
