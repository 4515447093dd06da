// libFuzzer entry: any bytes as an animation clip file. The reader reports, never crashes, and a
// clip it hands out has finite times.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AnimationClipReader.h"
#include "engine/data/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::SceneProblems problems;
  nlohmann::json doc;
  if (!eng::JsonText::Parse(text, "fuzz.json", doc, problems)) return 0;
  auto clip = eng::AnimationClipReader::Read(doc, "fuzz.json", problems);
  if (!clip && problems.empty()) std::abort();  // a refusal always says why
  if (clip && !std::isfinite(clip->length)) std::abort();
  return 0;
}
