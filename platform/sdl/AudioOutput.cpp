/*
 * Keeps a short queue of sound ahead of the SDL device. Open starts the audio subsystem and then
 * the device, and the destructor undoes both in reverse; Feed, called repeatedly, measures what is
 * still queued and pulls just the shortfall from the mixer.
 */
#include "platform/sdl/AudioOutput.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace eng::sdl {

namespace {

/// Asks the mixer for interleaved stereo frames; pads with silence past what it returned.
template <class Mixer>
size_t PullFrames(Mixer& mixer, float* out, size_t frames) {
  size_t got = 0;
  // A mixer type without a suitable Pull still compiles and yields pure silence. The min keeps the
  // fill below from starting past the buffer's end.
  if constexpr (requires {
                  { mixer.Pull(out, frames) } -> std::convertible_to<size_t>;
                }) {
    got = std::min(mixer.Pull(out, frames), frames);
  }
  std::fill(out + got * 2, out + frames * 2, 0.0f);
  return frames;
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open() {
  std::string problem;
  auto out = Open(problem);
  if (!out) Log::Warning(problem);
  return out;
}

std::unique_ptr<AudioOutput> AudioOutput::Open(std::string& problem) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem = std::string("No audio device (") + SDL_GetError() + "): running silent";
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  // With no callback the device plays from SDL's queue, and with no allowed changes SDL converts
  // from the requested format, so Feed can count on 8 bytes a frame.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (dev == 0) {
    problem = std::string("No audio device (") + SDL_GetError() + "): running silent";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioOutput> out(new AudioOutput());
  out->device_ = dev;
  // SDL opens devices paused; without this the queue would never drain.
  SDL_PauseAudioDevice(dev, 0);
  return out;
}

AudioOutput::~AudioOutput() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

size_t AudioOutput::Feed(AudioMixer& mixer) {
  // For example, 4096 queued bytes are 512 frames, so 1536 more are pulled.
  const Uint32 queued = SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float));
  if (queued >= kLatencyFrames) return 0;
  const size_t frames = kLatencyFrames - queued;
  buffer_.resize(frames * 2);
  PullFrames(mixer, buffer_.data(), frames);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
  return frames;
}

}  // namespace eng::sdl
