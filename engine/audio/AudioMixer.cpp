#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace eng {

AudioMixer::AudioMixer(World& world) : world_(world), ring_(kRingFrames * 2, 0.0f) {}

AudioMixer::~AudioMixer() = default;

float AudioMixer::SoftLimit(float x) {
  // Below the knee the mix passes untouched; above it the sum bends smoothly towards full scale
  // (same slope at the knee, never reaching 1), so sounds that pile up never clip.
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float over = (a - kKnee) / (1.0f - kKnee);
  const float y = kKnee + (1.0f - kKnee) * std::tanh(over);
  return x < 0 ? -y : y;
}

void AudioMixer::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

int AudioMixer::PlayCount(const std::string& clipName) const {
  auto it = playCounts_.find(clipName);
  return it == playCounts_.end() ? 0 : it->second;
}

// ---------------------------------------------------------------------------------------------
// Voices
// ---------------------------------------------------------------------------------------------

void AudioMixer::StartVoice(const AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                            float volumeScale) {
  // Refusing empty clips and bad rates here lets the rest divide by the sample rate and take fmod
  // by the clip length unchecked. A refused clip also leaves the current main voice running.
  if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return;
  // Keeps at most one main voice per source, so lookups can stop at the first match.
  if (!oneShot) StopVoices(source, false);
  // Counted before the move below, which empties `clip`.
  ++playCounts_[clip->name];
  Voice v;
  v.clip = std::move(clip);
  v.source = &source;
  v.sourceId = source.id();
  v.oneShot = oneShot;
  // A negative scale could produce a gain equal to kPaused or kGone, so it becomes 0.
  v.volumeScale = std::max(volumeScale, 0.0f);
  voices_.push_back(std::move(v));
}

void AudioMixer::StopVoices(const AudioSource& source, bool andOneShots) {
  std::erase_if(voices_,
                [&](const Voice& v) { return v.sourceId == source.id() && (andOneShots || !v.oneShot); });
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
  // Paused voices stay in the list, so finding one there is not enough.
  if (!source.isActiveAndEnabled()) return false;
  for (const Voice& v : voices_)
    if (v.sourceId == source.id()) return true;
  return false;
}

bool AudioMixer::HasMainVoice(const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.sourceId == source.id() && !v.oneShot) return true;
  return false;
}

float AudioMixer::MainVoiceTime(const AudioSource& source) const {
  // Frames to seconds: position 22050 in a 44100 Hz clip gives 0.5.
  for (const Voice& v : voices_)
    if (v.sourceId == source.id() && !v.oneShot) return static_cast<float>(v.position / v.clip->sampleRate);
  return 0;
}

void AudioMixer::SeekMainVoice(const AudioSource& source, float seconds) {
  for (Voice& v : voices_) {
    if (v.sourceId != source.id() || v.oneShot) continue;
    // One past the last frame is a legal position: the next mix ends the voice there, or wraps it
    // to 0 when it loops.
    const double last = static_cast<double>(v.clip->frames());
    v.position = std::clamp(static_cast<double>(seconds) * v.clip->sampleRate, 0.0, last);
  }
}

std::vector<AudioMixer::VoiceInfo> AudioMixer::voices() const {
  std::vector<VoiceInfo> out;
  out.reserve(voices_.size());
  for (const Voice& v : voices_) {
    VoiceInfo info;
    info.clipName = v.clip->name;
    info.source = v.source;
    info.oneShot = v.oneShot;
    info.position = v.position / v.clip->sampleRate;
    const float gain = GainOf(v);
    // Hides the negative marker values from callers.
    info.volume = std::max(gain, 0.0f);
    info.paused = gain == kPaused;
    out.push_back(std::move(info));
  }
  return out;
}

float AudioMixer::GainOf(const Voice& v) const {
  const AudioSource* s = v.source.get();
  // The order matters: gone comes before paused, and paused before muted, so a muted voice of a
  // disabled source holds its place instead of advancing.
  if (!s || s->pendingDestroy()) return kGone;
  if (!s->isActiveAndEnabled()) return kPaused;
  if (s->mute) return 0;
  // The scale has no upper limit, so the gain may exceed 1; Update clamps the final sum.
  return master_ * std::clamp(s->volume, 0.0f, 1.0f) * v.volumeScale;
}

// ---------------------------------------------------------------------------------------------
// Mixing
// ---------------------------------------------------------------------------------------------

bool AudioMixer::MixVoice(Voice& v, float gain, bool loop, float* mix, size_t frames) {
  const AudioClip& clip = *v.clip;
  const size_t length = clip.frames();
  const double end = static_cast<double>(length);
  // Clip frames per output frame: a 22050 Hz clip advances 0.5 each time.
  const double step = static_cast<double>(clip.sampleRate) / kOutputRate;
  if (gain == 0.0f) {
    // Silent voices still move on, so a muted clip ends when it would have ended.
    v.position += step * static_cast<double>(frames);
    if (v.position < end) return true;
    if (!loop) return false;
    // fmod, since one update may span several passes of a short clip: position 250 in 100 frames
    // becomes 50.
    v.position = std::fmod(v.position, end);
    return true;
  }
  const float* s = clip.samples.data();
  const bool stereo = clip.channels == 2;
  for (size_t i = 0; i < frames; ++i) {
    // Checked before reading, as a seek or the previous step may have reached the end; this keeps
    // `at` below `length`. Frames mixed before a voice ends stay in the buffer.
    if (v.position >= end) {
      if (!loop) return false;
      v.position = std::fmod(v.position, end);
    }
    // Position 10.25 gives frame 10 and fraction 0.25, so the output is three quarters of frame 10
    // and one quarter of frame 11.
    const size_t at = static_cast<size_t>(v.position);
    const float f = static_cast<float>(v.position - static_cast<double>(at));
    // The frame after the last is the first again for a loop, and the last itself otherwise.
    const size_t next = at + 1 < length ? at + 1 : (loop ? 0 : at);
    float left, right;
    if (stereo) {
      left = s[2 * at] + (s[2 * next] - s[2 * at]) * f;
      right = s[2 * at + 1] + (s[2 * next + 1] - s[2 * at + 1]) * f;
    } else {
      left = right = s[at] + (s[next] - s[at]) * f;
    }
    mix[2 * i] += left * gain;
    mix[2 * i + 1] += right * gain;
    v.position += step;
  }
  // Catches an end reached by the last step, so the voice is removed in this update rather than
  // the next.
  if (v.position < end) return true;
  if (!loop) return false;
  v.position = std::fmod(v.position, end);
  return true;
}

void AudioMixer::Update(float dt) {
  pendingFrames_ += std::max(dt, 0.0f) * static_cast<double>(kOutputRate);
  // The small allowance keeps 1/60 s at exactly 735 frames despite rounding.
  const size_t frames = static_cast<size_t>(std::floor(pendingFrames_ + 1e-6));
  pendingFrames_ = std::max(pendingFrames_ - static_cast<double>(frames), 0.0);

  mix_.assign(frames * 2, 0.0f);
  if (voices_.empty()) {
    // Nothing plays: silence goes to the output as it is (no voice walk, no clamp).
    WriteRing(mix_.data(), frames);
    return;
  }
  // remove_if visits the voices once each, in start order, so mixing inside it is deterministic.
  std::erase_if(voices_, [&](Voice& v) {
    const float gain = GainOf(v);
    if (gain == kGone) return true;
    if (gain == kPaused) return false;  // kept where it is until its source is back
    const bool loop = !v.oneShot && v.source->loop;
    return !MixVoice(v, gain, loop, mix_.data(), frames);
  });
  for (float& x : mix_) x = SoftLimit(x);
  WriteRing(mix_.data(), frames);
}

void AudioMixer::WriteRing(const float* mix, size_t frames) {
  std::lock_guard lock(ringMutex_);
  // More than the ring holds: only the newest frames matter.
  if (frames > kRingFrames) {
    mix += (frames - kRingFrames) * 2;
    frames = kRingFrames;
  }
  // Drops just enough old frames to fit: 16000 stored plus 735 new is 351 too many.
  const size_t overflow = ringSize_ + frames > kRingFrames ? ringSize_ + frames - kRingFrames : 0;
  ringHead_ = (ringHead_ + overflow) % kRingFrames;
  ringSize_ -= overflow;
  // At most two runs: up to the ring's end, then from its start.
  const size_t tail = (ringHead_ + ringSize_) % kRingFrames;
  // With the tail at 16000 and 735 frames, 384 go to the end and 351 to the start; without a wrap
  // the second copy is empty.
  const size_t first = std::min(frames, kRingFrames - tail);
  std::copy(mix, mix + first * 2, ring_.begin() + static_cast<std::ptrdiff_t>(tail * 2));
  std::copy(mix + first * 2, mix + frames * 2, ring_.begin());
  ringSize_ += frames;
}

size_t AudioMixer::Pull(float* out, size_t frames) {
  std::lock_guard lock(ringMutex_);
  // Frames beyond what is stored are not waited for.
  const size_t n = std::min(frames, ringSize_);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = (ringHead_ + i) % kRingFrames;
    out[2 * i] = ring_[2 * at];
    out[2 * i + 1] = ring_[2 * at + 1];
  }
  std::fill(out + 2 * n, out + 2 * frames, 0.0f);
  ringHead_ = (ringHead_ + n) % kRingFrames;
  ringSize_ -= n;
  return n;
}

size_t AudioMixer::buffered() const {
  std::lock_guard lock(ringMutex_);
  return ringSize_;
}

}  // namespace eng
