#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(AudioSource);

void AudioSource::Fields(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
  v.Field("mute", mute);
}

bool AudioSource::CanPlay(const char* operation) const {
  if (isActiveAndEnabled() && Engine::Exists()) return true;
  Log::Warning(std::string("AudioSource.") + operation + ": the source on " +
               (gameObject() ? gameObject()->Path() : std::string("(no object)")) +
               " is not active and enabled; nothing plays");
  return false;
}

void AudioSource::Play() {
  if (!clip) return;
  if (!CanPlay("Play")) return;
  Engine::Get().audio().StartVoice(*this, clip.shared(), false, 1);
}

void AudioSource::Stop() {
  if (Engine::Exists()) Engine::Get().audio().StopVoices(*this, false);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource.PlayOneShot: no clip given on " +
                 (gameObject() ? gameObject()->Path() : std::string("(no object)")));
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  Engine::Get().audio().StartVoice(*this, oneShot.shared(), true, volumeScale);
}

bool AudioSource::isPlaying() const { return Engine::Exists() && Engine::Get().audio().IsPlaying(*this); }

float AudioSource::time() const { return Engine::Exists() ? Engine::Get().audio().MainVoiceTime(*this) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (Engine::Exists()) Engine::Get().audio().SeekMainVoice(*this, seconds);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (Engine::Exists()) Engine::Get().audio().StopVoices(*this, true);
}

}  // namespace eng
