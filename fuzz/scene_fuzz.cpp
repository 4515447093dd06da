// libFuzzer entry: any bytes as a scene or prefab file. The loader must report, never crash,
// and a build with problems must never hand out objects to adopt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::SceneBuild build = eng::SceneLoader::BuildText(text, "fuzz.json");
  for (const auto& p : build.problems)
    if (p.message.empty()) std::abort();  // every problem says what is wrong
  if (build.ok()) {
    eng::SceneProblems ruled;
    eng::SceneRules::Check(build, ruled);
  }
  return 0;
}
