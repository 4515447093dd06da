#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

/// A sound: interleaved PCM frames as floats in [-1, 1], mono or stereo, at its own sample rate.
/// Shared read-only between the sources that play it (held by AssetRef<AudioClip>).
struct AudioClip {
  static constexpr const char* kAssetKind = "clip";
  /// Largest WAV file the reader accepts (bytes); bigger files are refused, never read.
  static constexpr size_t kMaxWavBytes = 64u << 20;
  /// Sample rates the reader accepts.
  static constexpr int kMinSampleRate = 1000;
  static constexpr int kMaxSampleRate = 192000;

  std::string name;
  int sampleRate = 44100;
  /// 1 (mono) or 2 (stereo, left first).
  int channels = 1;
  /// channels * frames values.
  std::vector<float> samples;

  /// Number of frames (one value per channel each).
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  /// Length in seconds.
  float length() const {
    return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
  }

  /// Reads a RIFF WAVE file (PCM, 8 or 16 bit, mono or stereo, any rate in range); the clip is
  /// named after the file's stem. On any problem returns nullptr and, when `error` is given,
  /// a sentence saying what is wrong with which file.
  static std::shared_ptr<const AudioClip> LoadWav(const std::string& path, std::string* error = nullptr);
  /// The same reader over bytes already in memory; `name` becomes the clip's name.
  static std::shared_ptr<const AudioClip> ParseWav(std::span<const uint8_t> bytes, const std::string& name,
                                                   std::string* error = nullptr);
};

}  // namespace eng
