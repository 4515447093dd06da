#include "platform/sdl/SceneStart.h"

#include <filesystem>
#include <system_error>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace eng::sdl {

namespace {

bool IsFileEntry(const std::string& e) { return e.size() > 5 && e.compare(e.size() - 5, 5, ".json") == 0; }

bool LoadFallback(SceneManager& scenes, const std::string& fallback) {
  if (!fallback.empty() && scenes.LoadSceneNow(fallback)) return true;
  Log::Error("Cannot start even the fallback scene \"" + fallback + "\"");
  return false;
}

}  // namespace

bool StartScene(Engine& engine, const std::string& name, const std::string& fallback,
                bool fallbackForBroken) {
  SceneManager& scenes = engine.scenes();
  const auto& list = scenes.buildList();
  int index = name.empty() ? 0 : scenes.BuildIndexOf(name);
  if (name.empty() && list.empty()) {
    Log::Warning("The build list is empty: playing the \"" + fallback + "\" scene");
    return LoadFallback(scenes, fallback);
  }
  const std::string shown = name.empty() ? list.front() : name;
  if (index >= 0 && IsFileEntry(list[size_t(index)])) {
    // A scene the build list names but nobody has made yet is expected while the game grows:
    // say so once, without the loader's longer report.
    std::error_code ec;
    const std::string& entry = list[size_t(index)];
    if (AssetDatabase::IsSafePath(entry) && !std::filesystem::exists(AssetDatabase::SourcePath(entry), ec)) {
      // A headless run asked for this scene by name: playing another one would pass for success.
      if (!name.empty() && !fallbackForBroken) {
        Log::Error("Scene \"" + name + "\" cannot be played: its file \"" + entry + "\" is not there");
        return false;
      }
      Log::Warning("Scene file \"" + entry + "\" is not there yet: playing the \"" + fallback + "\" scene");
      return LoadFallback(scenes, fallback);
    }
  }
  const bool ok = index >= 0 ? scenes.LoadSceneNow(index) : scenes.LoadSceneNow(name);
  if (ok) return true;
  // Unknown names are bad input; the manager has already said which names it knows.
  if (index < 0) return false;
  if (!fallbackForBroken) {
    const auto& why = scenes.lastProblems();
    Log::Error("Scene \"" + shown + "\" cannot be played: " +
               (why.empty() ? std::string("it did not load") : why.front().ToString()));
    return false;
  }
  Log::Warning("Scene \"" + shown + "\" did not load: playing the \"" + fallback + "\" scene");
  return LoadFallback(scenes, fallback);
}

}  // namespace eng::sdl
