#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng::net {

/// Decoded pixels, 8-bit RGBA, rows top to bottom.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

/// Limits on a downloaded image, checked before anything is decoded.
struct ImageLimits {
  size_t maxBytes = 1u << 20;       // encoded file size
  int maxSide = 1024;               // width and height each
  int64_t maxPixels = 1024 * 1024;  // width x height
};

/// The picture formats accepted from outside, told by the file's own signature.
enum class ImageFormat { unknown, png, jpeg };
ImageFormat FormatOf(std::span<const uint8_t> bytes);

/// The size an encoded image claims in its header (PNG IHDR or a JPEG frame header), read
/// without decoding; nullopt (and `error` set) for anything else or a malformed header.
struct ImageSize {
  int width = 0, height = 0;
};
std::optional<ImageSize> PeekImageSize(std::span<const uint8_t> bytes, std::string& error);

/// Decodes an encoded image into RGBA. Supplied by the platform (the engine knows no image
/// library); it must be safe to call from the network worker thread. Returns false with `error`
/// set when the data cannot be decoded.
using ImageDecoder = std::function<bool(std::span<const uint8_t> bytes, Image& out, std::string& error)>;
/// `threadEnd` (optional) runs on the network worker as it stops, to free what the decoder kept
/// for that thread.
void SetImageDecoder(ImageDecoder decoder, std::function<void()> threadEnd = {});
/// Runs the decoder's thread-end step (the network worker calls it as it stops).
void EndImageDecoderThread();
bool HasImageDecoder();

/// The whole checked decode path: byte cap, header check against the side and pixel caps, the
/// platform decoder, and a check that the decoded size matches the header. Null with `error` set
/// on any failure. Safe on any thread.
std::shared_ptr<const Image> DecodeImageChecked(std::span<const uint8_t> bytes, const ImageLimits& limits,
                                                std::string& error);

}  // namespace eng::net
