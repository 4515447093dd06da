#include "game/placement/PlacingObjectDataEventHandler.h"

#include "engine/Engine.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/common/Locks.h"
#include "game/common/SoundManager.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(PlacingObjectDataEventHandler);

void PlacingObjectDataEventHandler::Fields(eng::FieldVisitor& v) {
  v.Field("character", character);
  v.Field("playingPlace", playingPlace);
  v.Field("playingReach", playingReach);
  v.Field("musicSource", musicSource);
  v.Field("guitarMusic", guitarMusic);
  v.Field("bajaMusic", bajaMusic);
}

bool PlacingObjectDataEventHandler::CharacterAtPlayingPlace() const {
  if (!playingPlace) return true;
  eng::SceneObject* who = character.get();
  if (!who || DragLock::selectedItem.get() == who) return false;
  if (auto* it = who->GetComponent<Interactable>(); it && it->ChildOfPAO) return false;  // seated somewhere
  eng::Vec3 d = who->position() - playingPlace->position();
  // Comparing squares avoids a root, and z is ignored. With a reach of 1, an offset of (0.6, 0.7)
  // gives 0.85 and counts as there, while (0.8, 0.8) gives 1.28 and does not.
  return d.x * d.x + d.y * d.y <= playingReach * playingReach;
}

void PlacingObjectDataEventHandler::Awake() {
  if (musicSource) LoopSources::Register(musicSource.get(), LoopKind::music);
}

void PlacingObjectDataEventHandler::OnDisable() { PlayMusic({}); }

void PlacingObjectDataEventHandler::PlayMusic(const eng::AssetRef<eng::AudioClip>& clip) {
  eng::AudioSource* src = musicSource.get();
  if (!src) return;
  // The instruments' music is music: it keeps quiet while the child has switched music off, and
  // the background tune holds back while it plays.
  if (!clip || !LoopSources::SwitchOn(LoopKind::music)) {
    if (src->isPlaying()) src->Stop();
    LoopSources::SetInstrumentPlaying(false);
    return;
  }
  LoopSources::SetInstrumentPlaying(true);
  if (src->isPlaying() && src->clip == clip) return;
  src->clip = clip;
  src->loop = true;
  LoopSources::Register(src, LoopKind::music);
  if (src->isActiveAndEnabled()) src->Play();
}

void PlacingObjectDataEventHandler::Update() {
  eng::SceneObject* point = gameObject()->GetChild(0);
  if (!point) return;
  if (!CharacterAtPlayingPlace()) {
    // Away from the instruments the character keeps its own clip; coming back it gets ready again.
    check = false;
    PlayMusic({});
    return;
  }
  eng::AnimationPlayer* anim = character ? character->GetComponent<eng::AnimationPlayer>() : nullptr;
  if (point->childCount() == 0) {
    PlayMusic({});
    if (!check) {
      check = true;
      if (anim) anim->Play("Ideal Position");
    }
    return;
  }
  const std::string& name = point->GetChild(0)->name;
  // The music sounds only while the character really plays the instrument (its state exists
  // and runs).
  if (name == "Guitar") {
    PlayMusic(anim && anim->Play("PlayGuitar") ? guitarMusic : eng::AssetRef<eng::AudioClip>());
    check = false;
  } else if (name == "Baja") {
    PlayMusic(anim && anim->Play("PlayBaja") ? bajaMusic : eng::AssetRef<eng::AudioClip>());
    check = false;
  } else {
    PlayMusic({});
  }
}

}  // namespace game
