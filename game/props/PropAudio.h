#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace game::props {

/// The settings key that says whether props may play sounds on their own audio sources.
inline constexpr const char* kMusicKey = "Music";

/// True when the stored "Music" switch is on. A store that never saw the key (no settings popup
/// has written its first-run defaults yet) counts as on, so a fresh install is not silent.
bool MusicOn();

/// The object's own audio source; when it has none, a new one: not playing on start, looping,
/// at volume 0.3. An existing source keeps its settings.
eng::AudioSource* OwnAudioSource(eng::SceneObject& o);

/// Play / stop that never warn about a source that is not active and enabled (a prop that is
/// being switched off with its object keeps quiet instead).
void PlayIfLive(eng::AudioSource* s);
void StopIfAny(eng::AudioSource* s);

}  // namespace game::props
