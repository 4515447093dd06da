// libFuzzer entry: any bytes as a WAV file. The reader refuses with a sentence or gives a clip
// whose samples lie in [-1, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto clip = eng::AudioClip::ParseWav(std::span<const uint8_t>(data, size), "fuzz", &error);
  if (!clip) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (clip->channels < 1 || clip->channels > 2 || clip->samples.size() % size_t(clip->channels) != 0)
    std::abort();
  for (float s : clip->samples)
    if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  return 0;
}
