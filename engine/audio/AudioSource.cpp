/*
 * Turns life-cycle hooks and game calls into requests to the current AudioMixer, which holds the
 * voices; the source itself keeps only its fields and a short record of starts. Play and
 * PlayOneShot pass the same gate, start a voice, then record it. Queries and stops check for a
 * mixer first, so without one they report idle or do nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

ENG_REGISTER_COMPONENT(AudioSource);

void AudioSource::Fields(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
  v.Field("mute", mute);
}

// A true result also means a mixer exists, so callers use Current() right after it without another
// check.
bool AudioSource::CanPlay(const char* operation) const {
  if (isActiveAndEnabled() && AudioMixer::Current()) return true;
  Log::Warning(std::string("AudioSource.") + operation + ": the source on " +
               (gameObject() ? gameObject()->Path() : std::string("(no object)")) +
               " is not active and enabled; nothing plays");
  return false;
}

void AudioSource::Play() {
  if (!clip) return;
  if (!CanPlay("Play")) return;
  AudioMixer::Current()->StartVoice(*this, clip.shared(), false, 1);
  Note(*clip, 1);
}

void AudioSource::Note(const AudioClip& started, float volumeScale) {
  // Dropping the front first keeps at most kLastStarted entries, oldest first: a fifth start
  // evicts the first.
  if (lastStarted_.size() >= kLastStarted) lastStarted_.erase(lastStarted_.begin());
  // Mute and clamping are not applied here: volume 0.5 with scale 0.5 records 0.25 even on a muted
  // source.
  lastStarted_.push_back({started.name, volume * volumeScale, Time::frameCount()});
}

void AudioSource::Stop() {
  if (AudioMixer::Current()) AudioMixer::Current()->StopVoices(*this, false);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource.PlayOneShot: no clip given on " +
                 (gameObject() ? gameObject()->Path() : std::string("(no object)")));
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  AudioMixer::Current()->StartVoice(*this, oneShot.shared(), true, volumeScale);
  Note(*oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
  return AudioMixer::Current() && AudioMixer::Current()->IsPlaying(*this);
}

float AudioSource::time() const {
  return AudioMixer::Current() ? AudioMixer::Current()->MainVoiceTime(*this) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (AudioMixer::Current()) AudioMixer::Current()->SeekMainVoice(*this, seconds);
}

bool AudioSource::Doomed() const {
  if (pendingDestroy()) return true;
  for (const SceneObject* o = gameObject(); o; o = o->parent())
    if (o->pendingDestroy()) return true;
  return false;
}

void AudioSource::PlayIfIdle() {
  // HasMainVoice counts paused voices where isPlaying does not, so a re-enabled source resumes its
  // place instead of restarting.
  if (playOnAwake && clip && AudioMixer::Current() && !AudioMixer::Current()->HasMainVoice(*this)) Play();
}

void AudioSource::Start() { PlayIfIdle(); }

void AudioSource::OnEnable() {
  // The first enabling waits for Start, so fields set right after the source was added count.
  if (started()) PlayIfIdle();
}

void AudioSource::OnDisable() {
  // Disabled or deactivated: the mixer holds the voices paused. Being destroyed: they end now.
  if (Doomed() && AudioMixer::Current()) AudioMixer::Current()->StopVoices(*this, true);
}

// Needed for a source disabled earlier: its OnDisable ran before it was doomed and left the voices
// paused.
void AudioSource::OnDestroy() {
  if (AudioMixer::Current()) AudioMixer::Current()->StopVoices(*this, true);
}

}  // namespace eng
