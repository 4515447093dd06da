// libFuzzer entry: any bytes as a downloaded icon, through the whole checked decode path (byte
// cap, header caps, SDL2_image from memory, size match). It must refuse or decode, never crash,
// and anything it hands out is within the caps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/net/Image.h"
#include "platform/sdl/ImageDecoderSdl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (eng::sdl::InstallImageDecoder(), true);
  (void)installed;
  eng::net::ImageLimits limits;
  limits.maxBytes = 64 * 1024;
  limits.maxSide = 256;
  limits.maxPixels = 256 * 256;
  std::string error;
  auto image = eng::net::DecodeImageChecked(std::span<const uint8_t>(data, size), limits, error);
  if (!image && error.empty()) std::abort();
  if (image && (image->width > limits.maxSide || image->height > limits.maxSide ||
                image->rgba.size() != size_t(image->width) * size_t(image->height) * 4))
    std::abort();
  return 0;
}
