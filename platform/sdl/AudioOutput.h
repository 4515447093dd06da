#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioMixer;
}

namespace eng::sdl {

/// The sound device, fed from the engine's mixer on the main thread (SDL_QueueAudio), so the mixer
/// never runs on SDL's audio thread. 44100 Hz, stereo, float samples.
class AudioOutput {
 public:
  static constexpr int kRate = 44100;
  /// About this much sound is kept queued ahead (~46 ms): enough to ride out a slow frame.
  static constexpr Uint32 kLatencyFrames = 2048;

  /// Opens the default device; without one, logs one line and returns nullptr (the game is silent).
  static std::unique_ptr<AudioOutput> Open();
  /// Open without logging (safe off the main thread): when there is no device, `problem` says why.
  static std::unique_ptr<AudioOutput> Open(std::string& problem);
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();

  /// Tops the device's queue up to kLatencyFrames with samples pulled from `mixer`; returns the
  /// number of frames queued now.
  size_t Feed(AudioMixer& mixer);

 private:
  AudioOutput() = default;
  SDL_AudioDeviceID device_ = 0;
  std::vector<float> buffer_;
};

}  // namespace eng::sdl
