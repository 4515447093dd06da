#include "game/props/PropAudio.h"

#include "engine/Engine.h"
#include "engine/store/SettingsStore.h"

namespace game::props {

bool MusicOn() {
  if (!eng::Engine::Exists()) return false;
  return eng::Engine::Get().settings().GetInt(kMusicKey, 1) == 1;
}

eng::AudioSource* OwnAudioSource(eng::SceneObject& o) {
  if (auto* s = o.GetComponent<eng::AudioSource>()) return s;
  auto* s = o.AddComponent<eng::AudioSource>();
  s->playOnAwake = false;
  s->loop = true;
  s->volume = 0.3f;
  return s;
}

void PlayIfLive(eng::AudioSource* s) {
  if (s && s->clip && s->isActiveAndEnabled()) s->Play();
}

void StopIfAny(eng::AudioSource* s) {
  if (s) s->Stop();
}

}  // namespace game::props
