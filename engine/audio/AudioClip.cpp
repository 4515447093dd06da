/*
 * Decodes PCM WAV data into an AudioClip of interleaved float samples from -1 up to just below 1.
 * Both public functions go through Parse: ParseWav is handed the bytes and the name, while LoadWav
 * reads a file and takes the name from it. Parse gives only the bare reason for a failure, and
 * Describe adds which sound it was. A failure returns null, never a partly filled clip.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace eng {

namespace {

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters. The
// bytes 44 AC give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before shifting; a high byte of 0x80 or more would not fit a signed int
// when shifted by 24.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

/// A chunk tag for a message: unprintable bytes of a corrupt file become '?'.
std::string TagText(const uint8_t* p) {
  std::string t(4, '?');
  for (int i = 0; i < 4; ++i)
    if (p[i] >= 0x20 && p[i] < 0x7f) t[static_cast<size_t>(i)] = static_cast<char>(p[i]);
  return t;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// why must not be null. Both public functions pass a local string, even when their own caller
// wants no message.
std::shared_ptr<const AudioClip> Fail(std::string* why, const std::string& text) {
  *why = text;
  return nullptr;
}

/// The reader proper; on failure `why` says what is wrong (without naming the file).
std::shared_ptr<const AudioClip> Parse(std::span<const uint8_t> bytes, const std::string& name,
                                       std::string* why) {
  std::string* error = why;
  if (bytes.empty()) return Fail(error, "the file is empty");
  if (bytes.size() > AudioClip::kMaxWavBytes)
    return Fail(error, "the file has " + std::to_string(bytes.size()) + " bytes, more than the limit of " +
                           std::to_string(AudioClip::kMaxWavBytes));
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
    return Fail(error, "not a RIFF WAVE file");

  // Walk the chunks after the RIFF header; 'fmt ' must come before 'data'.
  bool haveFormat = false;
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  // Skips "RIFF", the 4-byte RIFF size and "WAVE". The RIFF size is not used; the limits below
  // come from the real number of bytes.
  size_t pos = 12;
  while (true) {
    // pos never exceeds the size here, which keeps this unsigned subtraction from wrapping round.
    if (bytes.size() - pos < 8) {
      return Fail(error, haveFormat ? "no 'data' chunk (the file ends after " + std::to_string(bytes.size()) +
                                          " bytes)"
                                    : "no 'fmt ' chunk");
    }
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t size = U32(chunk + 4);
    const size_t remaining = bytes.size() - pos - 8;
    // Every read from body relies on this check. Comparing with what remains, rather than adding
    // size to pos, avoids any overflow.
    if (size > remaining)
      return Fail(error, "chunk '" + TagText(chunk) + "' declares " + std::to_string(size) +
                             " bytes but only " + std::to_string(remaining) +
                             " remain (truncated or corrupt file)");
    const uint8_t* body = chunk + 8;
    if (Tag(chunk, "fmt ")) {
      // 16 bytes cover the fields up to bits, which occupies bytes 14 and 15.
      if (size < 16) return Fail(error, "the 'fmt ' chunk is too short");
      uint16_t format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      const uint16_t blockAlign = U16(body + 12);
      bits = U16(body + 14);
      if (format == kFormatExtensible) {
        // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format GUID.
        if (size < 40) return Fail(error, "the extensible 'fmt ' chunk is too short");
        format = U16(body + 24);
      }
      if (format != kFormatPcm)
        return Fail(error, "format " + std::to_string(format) + " is not plain PCM (only PCM is supported)");
      if (channels != 1 && channels != 2)
        return Fail(error, std::to_string(channels) + " channels (only mono and stereo are supported)");
      if (bits != 8 && bits != 16)
        return Fail(error, std::to_string(bits) + " bits per sample (only 8 and 16 are supported)");
      if (rate < static_cast<uint32_t>(AudioClip::kMinSampleRate) ||
          rate > static_cast<uint32_t>(AudioClip::kMaxSampleRate))
        return Fail(error, "sample rate " + std::to_string(rate) + " Hz is outside " +
                               std::to_string(AudioClip::kMinSampleRate) + ".." +
                               std::to_string(AudioClip::kMaxSampleRate));
      // 16-bit stereo must give 2 * 2 = 4. A mismatch means the header contradicts itself, and the
      // samples could not be split into frames reliably.
      if (blockAlign != channels * (bits / 8))
        return Fail(error, "block align " + std::to_string(blockAlign) + " does not match " +
                               std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
      haveFormat = true;
    } else if (Tag(chunk, "data")) {
      if (!haveFormat) return Fail(error, "the 'data' chunk comes before any 'fmt ' chunk");
      // Cannot be zero, because the format checks left 1 or 2 channels and 8 or 16 bits, so the
      // division below is valid.
      const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
      // For 16-bit stereo, 10 bytes hold 10 / 4 = 2 frames, so 4 samples are kept and 2 bytes are
      // left over.
      const size_t frames = size / frameBytes;  // a partial last frame is dropped
      if (frames == 0) return Fail(error, "the 'data' chunk holds no samples");
      auto clip = std::make_shared<AudioClip>();
      clip->name = name;
      clip->sampleRate = static_cast<int>(rate);
      clip->channels = channels;
      clip->samples.resize(frames * channels);
      const size_t count = clip->samples.size();
      // Dividing by the size of the negative range maps the lowest value to exactly -1: for 16
      // bits -32768 gives -1 and 32767 about 0.99997; for 8 bits 0 gives -1, 128 gives 0 and 255
      // about 0.992.
      if (bits == 16) {
        for (size_t i = 0; i < count; ++i)
          clip->samples[i] = static_cast<float>(static_cast<int16_t>(U16(body + 2 * i))) / 32768.0f;
      } else {
        // 8-bit WAV samples are unsigned with 128 as silence.
        for (size_t i = 0; i < count; ++i) clip->samples[i] = (static_cast<float>(body[i]) - 128.0f) / 128.0f;
      }
      // The first 'data' chunk ends the walk, so chunks after it are not looked at.
      return clip;
    }
    // Chunks are padded to an even size.
    pos += 8 + size + (size & 1u);
    // A last chunk of odd size may lack its padding byte, which would put pos one past the end.
    // Pulling it back lets the next round report the missing chunk.
    if (pos > bytes.size()) pos = bytes.size();
  }
}

std::string Describe(const std::string& what, const std::string& why) {
  return "cannot read sound '" + what + "': " + why;
}

}  // namespace

// error is written only on failure; after a success it keeps its old content.
std::shared_ptr<const AudioClip> AudioClip::ParseWav(std::span<const uint8_t> bytes, const std::string& name,
                                                     std::string* error) {
  std::string why;
  auto clip = Parse(bytes, name, &why);
  if (!clip && error) *error = Describe(name, why);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) -> std::shared_ptr<const AudioClip> {
    if (error) *error = Describe(path, why);
    return nullptr;
  };
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return fail("no such file");
  const auto size = fs::file_size(path, ec);
  if (ec) return fail("cannot get its size (" + ec.message() + ")");
  // Checked before reading, so a huge file is never loaded into memory.
  if (size > AudioClip::kMaxWavBytes)
    return fail("the file has " + std::to_string(size) + " bytes, more than the limit of " +
                std::to_string(AudioClip::kMaxWavBytes));
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open it");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // An empty file skips the read and gets its message from Parse. A file that became shorter after
  // its size was taken fails here, as the read comes up short.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return fail("cannot read it");
  std::string why;
  // The clip is named after the file without folder or extension, so "sounds/pop.wav" becomes
  // "pop", while error messages give the full path.
  auto clip = Parse(bytes, fs::path(path).stem().string(), &why);
  if (!clip) return fail(why);
  return clip;
}

}  // namespace eng
