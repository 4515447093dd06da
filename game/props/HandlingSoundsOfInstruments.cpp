/*
 * Drives one audio source from three conditions: something is played on the spot, the music
 * switch, and the popup flag. Update compares them with what it saw last: hasChild_ makes arrival
 * and departure act once, and checkOnMusicOn is true while the volume needs no new decision. With
 * isPlayOnAwake the source keeps running and only its volume changes, because StartAudio and
 * StopAudio then leave it alone.
 */
#include "game/props/HandlingSoundsOfInstruments.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/common/GameManager.h"
#include "game/common/SoundManager.h"
#include "game/placement/PlacingObjectDataEventHandler.h"
#include "game/props/PropAudio.h"

namespace game {

ENG_REGISTER_COMPONENT(HandlingSoundsOfInstruments);

void HandlingSoundsOfInstruments::Fields(eng::FieldVisitor& v) {
  v.Field("myAudio", myAudio);
  v.Field("isPlayOnAwake", isPlayOnAwake);
  v.Field("player", player);
  v.Field("instrumentNames", instrumentNames);
  v.Field("instrumentClips", instrumentClips);
}

void HandlingSoundsOfInstruments::Awake() {
  // The spot's music is a loop of the scene: it goes through the shared loop sources.
  if (!myAudio) myAudio = AddLoopSource(*gameObject(), 0);
}

bool HandlingSoundsOfInstruments::Played() const {
  if (gameObject()->childCount() == 0) return false;
  return !player || player->CharacterAtPlayingPlace();
}

eng::AssetRef<eng::AudioClip> HandlingSoundsOfInstruments::ClipFor(const eng::SceneObject& child) const {
  // Stops at the end of the shorter list, so a name without a clip counts as not listed. The first
  // match wins.
  for (size_t i = 0; i < instrumentNames.size() && i < instrumentClips.size(); ++i)
    if (instrumentNames[i] == child.name) return instrumentClips[i];
  return {};
}

void HandlingSoundsOfInstruments::ChooseClip() {
  eng::AudioSource* src = myAudio.get();
  if (!src || instrumentNames.empty() || gameObject()->childCount() == 0) return;
  eng::AssetRef<eng::AudioClip> clip = ClipFor(*gameObject()->GetChild(0));
  // Makes the call from every Update cheap: the source is touched only when the tune differs.
  if (clip == src->clip) return;
  // Read before the swap and the stop, because it decides whether the new tune goes on playing.
  const bool was = src->isPlaying();
  src->clip = clip;
  if (was) src->Stop();
  if (isPlayOnAwake || was) props::PlayIfLive(src);
}

void HandlingSoundsOfInstruments::StartAudio() {
  eng::AudioSource* src = myAudio.get();
  if (!src || !src->clip || isPlayOnAwake) return;
  if (!src->isPlaying()) props::PlayIfLive(src);
}

void HandlingSoundsOfInstruments::StopAudio() {
  eng::AudioSource* src = myAudio.get();
  if (!isPlayOnAwake) props::StopIfAny(src);
}

void HandlingSoundsOfInstruments::Start() {
  eng::AudioSource* src = myAudio.get();
  if (src) {
    if (isPlayOnAwake) {
      // Starts unheard; OnEnable or Update raises the volume once something is played here.
      src->volume = 0;
      ChooseClip();
      props::PlayIfLive(src);
    } else {
      src->playOnAwake = false;
    }
  }
  checkOnMusicOn = false;
  // Taken here so that the first Update doesn't mistake the switch's present state for a change.
  lastMusicOn_ = props::MusicOn();
}

void HandlingSoundsOfInstruments::OnEnable() {
  if (!Played() || !myAudio) return;
  ChooseClip();
  if (props::MusicOn()) {
    StartAudio();
    myAudio->volume = 1;
  } else {
    StopAudio();
    myAudio->volume = 0;
  }
}

void HandlingSoundsOfInstruments::Update() {
  eng::AudioSource* src = myAudio.get();
  if (!src) return;
  const bool childNow = Played();
  if (!hasChild_) {
    if (!childNow) return;
    hasChild_ = true;
    ChooseClip();
    if (props::MusicOn()) {
      StartAudio();
      src->volume = 1;
    }
    // Counts as settled, so the last block doesn't repeat the work. If the popup is open, the test
    // further down silences the spot in this same frame.
    checkOnMusicOn = true;
  }
  if (!childNow) {
    hasChild_ = false;
    StopAudio();
    src->volume = 0;
    checkOnMusicOn = false;
    return;
  }
  ChooseClip();  // another instrument put on the stand plays its own tune
  // The sound switch turned while the spot plays (by the popup or by anything else) is obeyed at
  // once: the volume is worked out again.
  const bool musicOn = props::MusicOn();
  if (musicOn != lastMusicOn_) {
    lastMusicOn_ = musicOn;
    // With the popup closed, the last block acts on this in the same frame; with it open, the
    // change waits until it closes.
    checkOnMusicOn = false;
  }
  const bool popupOpen = GameManager::Instance().HandlingInstrumentSounds;
  // The popup only mutes. The source isn't stopped here, so with the music still on the tune is
  // heard again from wherever it has got to.
  if (checkOnMusicOn && popupOpen) {
    checkOnMusicOn = false;
    src->volume = 0;
  }
  if (!checkOnMusicOn && !popupOpen) {
    // Silenced by the switch, a started tune stops instead of playing on unheard.
    if (musicOn)
      StartAudio();
    else
      StopAudio();
    src->volume = musicOn ? 1.0f : 0.0f;
    checkOnMusicOn = true;
  }
}

}  // namespace game
