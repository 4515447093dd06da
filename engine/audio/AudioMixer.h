#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Current.h"
#include "engine/core/Object.h"

namespace eng {

class World;
class AudioSource;
struct AudioClip;

/// The engine's mixer, headless and deterministic. Every voice belongs to an AudioSource: the
/// source's main voice (Play) or one of its one-shots (PlayOneShot). Update advances every voice by
/// the frame's real time and mixes it into a bounded ring of 44100 Hz stereo frames (clips are
/// resampled linearly from their own rate); the backend drains the ring with Pull. When nobody
/// pulls, the oldest frames are dropped, so voices still end on time without an audio device.
/// Voices follow their source live: its volume, mute and loop apply while they play. A voice whose
/// source is disabled or whose object is inactive is paused (kept in place, neither mixed nor
/// advanced) until the source is active and enabled again; one whose source is gone is dropped.
/// One live instance at a time, reached below the top-level engine through Current().
class AudioMixer : public CurrentSlot<AudioMixer> {
 public:
  static constexpr int kOutputRate = 44100;
  /// Capacity of the ring of mixed frames (about 0.37 s).
  static constexpr size_t kRingFrames = 16384;

  /// One playing voice, as tests and debug views see it.
  struct VoiceInfo {
    std::string clipName;
    /// The source that plays it (a handle: empty once the source is gone).
    Ref<AudioSource> source;
    bool oneShot = false;
    /// Seconds into the clip.
    double position = 0;
    /// The gain it is mixed with now: master * source volume (0 when muted or paused) * one-shot scale.
    float volume = 0;
    /// Its source is disabled or inactive: the voice waits where it is.
    bool paused = false;
  };

  explicit AudioMixer(World& world);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer();

  /// Frame step 11: advances every playing voice by `dt` seconds of real time and mixes the result
  /// into the ring (the sum of all voices, clamped to [-1, 1]). Voices whose source is gone are
  /// dropped; paused ones are skipped.
  void Update(float dt);
  /// Copies up to `frames` mixed stereo frames (left, right interleaved, in [-1, 1]) into `out`,
  /// oldest first, and fills the rest of `out` with silence. Returns the number of mixed frames
  /// copied. Safe to call from the audio device's thread; everything else is main-thread only.
  size_t Pull(float* interleavedStereo, size_t frames);
  /// Mixed frames waiting in the ring.
  size_t buffered() const;

  // --- inspection ---
  /// Every voice, paused ones included, in the order they started.
  std::vector<VoiceInfo> voices() const;
  size_t voiceCount() const { return voices_.size(); }
  /// Starts (Play and PlayOneShot) of clips with this name since the last ResetPlayCounts.
  int PlayCount(const std::string& clipName) const;
  void ResetPlayCounts() { playCounts_.clear(); }
  /// Every clip started since the last ResetPlayCounts, by name, with its count of starts.
  const std::map<std::string, int, std::less<>>& PlayCounts() const { return playCounts_; }
  /// Gain applied to the whole mix, in [0, 1] (1 by default).
  float masterVolume() const { return master_; }
  void SetMasterVolume(float volume);
  /// The mix bus's limiter: samples up to kKnee pass as they are; louder sums bend smoothly
  /// towards full scale and never reach it (no clipping however many sounds pile up).
  static constexpr float kKnee = 0.8f;
  static float SoftLimit(float x);

  // --- used by AudioSource ---
  /// Starts a voice of `clip` for `source`: its main voice (replacing the previous one, from the
  /// start) or an extra one-shot that plays once over everything else.
  void StartVoice(const AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                  float volumeScale);
  /// Ends the source's main voice (`andOneShots`: its one-shots too).
  void StopVoices(const AudioSource& source, bool andOneShots);
  /// True while the source has a main voice or a one-shot and is not paused.
  bool IsPlaying(const AudioSource& source) const;
  /// True while the source has a main voice (paused or not).
  bool HasMainVoice(const AudioSource& source) const;
  /// Seconds into the source's main voice's clip, or 0 without one.
  float MainVoiceTime(const AudioSource& source) const;
  /// Moves the source's main voice to `seconds` (clamped into the clip); no effect without one.
  void SeekMainVoice(const AudioSource& source, float seconds);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    Ref<AudioSource> source;
    ObjectId sourceId;
    bool oneShot = false;
    float volumeScale = 1;
    double position = 0;  // in clip frames
  };
  /// The gain of `v` now; kGone when its source is gone, kPaused while it is not active and enabled.
  float GainOf(const Voice& v) const;
  /// Mixes `frames` frames of `v` into `mix`; false when the voice ended.
  bool MixVoice(Voice& v, float gain, bool loop, float* mix, size_t frames);
  void WriteRing(const float* mix, size_t frames);
  static constexpr float kGone = -2;
  static constexpr float kPaused = -1;

  [[maybe_unused]] World& world_;
  std::vector<Voice> voices_;
  std::map<std::string, int, std::less<>> playCounts_;
  float master_ = 1;
  double pendingFrames_ = 0;  // fractional output frames carried between updates
  std::vector<float> mix_;    // scratch for one update

  mutable std::mutex ringMutex_;
  std::vector<float> ring_;
  size_t ringHead_ = 0;  // oldest frame
  size_t ringSize_ = 0;  // frames stored
};

}  // namespace eng
