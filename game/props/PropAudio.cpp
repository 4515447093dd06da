/*
 * Reads the music switch and finds or adds a prop's audio source; a found source that loops is
 * registered as an effect loop, while the play and stop calls accept a null source.
 */
#include "game/props/PropAudio.h"

#include "engine/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/common/SoundManager.h"

namespace game::props {

bool MusicOn() {
  if (!eng::Engine::Exists()) return false;
  return eng::Engine::Get().settings().GetInt(kMusicKey, 1) == 1;
}

eng::AudioSource* OwnAudioSource(eng::SceneObject& o) {
  if (auto* s = o.GetComponent<eng::AudioSource>()) {
    if (s->loop) LoopSources::Register(s, LoopKind::effect);
    return s;
  }
  return AddLoopSource(o, 0.3f);
}

void PlayIfLive(eng::AudioSource* s) {
  if (s && s->clip && s->isActiveAndEnabled()) s->Play();
}

void StopIfAny(eng::AudioSource* s) {
  if (s) s->Stop();
}

}  // namespace game::props
