/*
 * Recognises PNG and JPEG data, reads the size it claims from its header, and decodes it through a
 * callback the platform installs. DecodeImageChecked ties these together: byte cap, claimed size,
 * PNG chunk layout, decoder, then a comparison of the pixels with the header, so a picture
 * claiming too much is refused before the decoder allocates for it. The decoder and its thread-end
 * step are process-wide, guarded by one mutex, and copied out under it so that neither runs with
 * the lock held.
 */
#include "engine/net/Image.h"

#include <cstring>
#include <mutex>

namespace eng::net {

namespace {

// Never destroyed: the network worker may still ask for them while the process's statics go.
std::mutex& DecoderMutex() {
  static auto* m = new std::mutex;
  return *m;
}
ImageDecoder& Decoder() {
  static auto* d = new ImageDecoder;
  return *d;
}

// The casts come before the shifts because a byte promotes to int, where a top byte of 0x80 or
// more would not fit after a shift by 24. Bytes 00 00 01 00 give 256.
uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

std::optional<ImageSize> PeekPng(std::span<const uint8_t> b, std::string& error) {
  // Signature (8), then the first chunk must be IHDR: length 13, type, width, height.
  if (b.size() < 8 + 8 + 13) {
    error = "PNG header is truncated";
    return std::nullopt;
  }
  // The chunk length sits at offset 8, its type at 12, the width at 16 and the height at 20.
  if (Be32(b.data() + 8) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
    error = "PNG does not start with its header chunk";
    return std::nullopt;
  }
  uint32_t w = Be32(b.data() + 16), h = Be32(b.data() + 20);
  // The upper bound keeps both casts to int below from turning negative.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
    error = "PNG header has an impossible size";
    return std::nullopt;
  }
  return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageSize> PeekJpeg(std::span<const uint8_t> b, std::string& error) {
  // FormatOf has already matched the two-byte start marker, so the walk begins after it.
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) {
      error = "JPEG marker expected";
      return std::nullopt;
    }
    uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone without a length field; reading one would take picture data for a
    // length.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker, so a value under 2 is malformed.
    uint16_t len = Be16(b.data() + i + 2);
    if (len < 2) break;
    // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
    // coding conditions).
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > b.size()) break;
      // Height is stored before width, after the length and one precision byte.
      int h = Be16(b.data() + i + 5), w = Be16(b.data() + i + 7);
      if (w == 0 || h == 0) {
        error = "JPEG frame has an impossible size";
        return std::nullopt;
      }
      return ImageSize{w, h};
    }
    if (marker == 0xD9 || marker == 0xDA) break;  // end or scan data before any frame header
    // A segment at 2 with length 16 puts the next marker at 20.
    i += 2 + static_cast<size_t>(len);
  }
  error = "JPEG frame header not found";
  return std::nullopt;
}

/// The chunk layout of a PNG: each chunk's length keeps it inside the data, and IEND closes it.
/// A length running past the end would make the decoder skip through megabytes that are not
/// there, which some decoders do one short read at a time.
bool CheckPngChunks(std::span<const uint8_t> b, std::string& error) {
  // A chunk is 12 bytes (length, type, checksum) plus its data, and the first one follows the
  // 8-byte signature.
  size_t at = 8;
  while (at + 12 <= b.size()) {
    uint32_t len = Be32(b.data() + at);
    // Subtracting cannot go below zero, as the loop ensures 12 bytes are left, while adding len to
    // the offset could wrap where size_t has 32 bits. With 100 bytes and a chunk at 33, up to 55
    // data bytes fit.
    if (len > b.size() - at - 12) {
      error = "PNG chunk runs past the end of the data";
      return false;
    }
    if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) return true;
    at += 12 + size_t(len);
  }
  error = "PNG has no end chunk";
  return false;
}

}  // namespace

ImageFormat FormatOf(std::span<const uint8_t> b) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return ImageFormat::png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFormat::jpeg;
  return ImageFormat::unknown;
}

std::optional<ImageSize> PeekImageSize(std::span<const uint8_t> b, std::string& error) {
  switch (FormatOf(b)) {
    case ImageFormat::png:
      return PeekPng(b, error);
    case ImageFormat::jpeg:
      return PeekJpeg(b, error);
    case ImageFormat::unknown:
      break;
  }
  error = "not a PNG or JPEG image";
  return std::nullopt;
}

static std::function<void()>& ThreadEnd() {
  static auto* f = new std::function<void()>;
  return *f;
}

void SetImageDecoder(ImageDecoder decoder, std::function<void()> threadEnd) {
  std::lock_guard<std::mutex> lock(DecoderMutex());
  Decoder() = std::move(decoder);
  ThreadEnd() = std::move(threadEnd);
}

void EndImageDecoderThread() {
  std::function<void()> end;
  {
    std::lock_guard<std::mutex> lock(DecoderMutex());
    // Copied so that the step runs unlocked and may itself call into this decoder registry without
    // a deadlock.
    end = ThreadEnd();
  }
  if (end) end();
}

bool HasImageDecoder() {
  std::lock_guard<std::mutex> lock(DecoderMutex());
  return static_cast<bool>(Decoder());
}

std::shared_ptr<const Image> DecodeImageChecked(std::span<const uint8_t> bytes, const ImageLimits& limits,
                                                std::string& error) {
  if (bytes.size() > limits.maxBytes) {
    error = "image of " + std::to_string(bytes.size()) + " bytes is over the cap of " +
            std::to_string(limits.maxBytes);
    return nullptr;
  }
  auto size = PeekImageSize(bytes, error);
  if (!size) return nullptr;
  // The product is taken in 64 bits, since two large int sides would overflow int.
  if (size->width > limits.maxSide || size->height > limits.maxSide ||
      int64_t(size->width) * size->height > limits.maxPixels) {
    error = "image claims " + std::to_string(size->width) + "x" + std::to_string(size->height) +
            " pixels, over the cap of " + std::to_string(limits.maxSide) + " per side";
    return nullptr;
  }
  if (FormatOf(bytes) == ImageFormat::png && !CheckPngChunks(bytes, error)) return nullptr;
  ImageDecoder decoder;
  {
    // A decode works on its own copy, so threads can decode at the same time and replacing the
    // decoder does not affect one already running.
    std::lock_guard<std::mutex> lock(DecoderMutex());
    decoder = Decoder();
  }
  if (!decoder) {
    error = "no image decoder installed";
    return nullptr;
  }
  auto image = std::make_shared<Image>();
  if (!decoder(bytes, *image, error)) {
    if (error.empty()) error = "image cannot be decoded";
    return nullptr;
  }
  // Code reading the pixels can rely on four bytes for each one: a 2x3 image must hold exactly 24.
  if (image->width != size->width || image->height != size->height ||
      image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) {
    error = "decoded image does not match its header";
    return nullptr;
  }
  return image;
}

}  // namespace eng::net
