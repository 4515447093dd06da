// libFuzzer entry: any bytes as the sprite manifest. Bad entries are skipped with a problem each.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/SpriteManifest.h"
#include "engine/data/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::SceneProblems problems;
  nlohmann::json doc;
  if (!eng::JsonText::Parse(text, "sprites.json", doc, problems)) return 0;
  eng::SpriteManifest manifest;
  manifest.Parse(doc, "sprites.json", problems);
  for (const std::string& key : manifest.Keys()) (void)manifest.Find(key);
  return 0;
}
