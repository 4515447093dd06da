#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {
class AudioSource;
}

namespace game {

class PlacingObjectDataEventHandler;

/// A spot that plays music while something stands on it (the radio on its shelf, an instrument on
/// its stand): silent with nothing on it, at full volume when "Music" is on, and silent while the
/// settings popup is open. It is the one owner of its audio source; with `instrumentNames` it also
/// chooses the clip by the name of what stands there (`instrumentClips`, in the same order).
class HandlingSoundsOfInstruments : public eng::Behaviour {
  ENG_COMPONENT(HandlingSoundsOfInstruments)
 public:
  /// The music; a looping source of its own when empty.
  eng::Ref<eng::AudioSource> myAudio;
  /// The audio plays all the time and only its volume switches; otherwise it starts and stops.
  bool isPlayOnAwake = true;
  /// Who plays what stands here (the instrument stand's player): with one, the music plays only
  /// while that character stands at the playing place.
  eng::Ref<PlacingObjectDataEventHandler> player;
  std::vector<std::string> instrumentNames;
  std::vector<eng::AssetRef<eng::AudioClip>> instrumentClips;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  bool hasChild() const { return hasChild_; }
  /// Something stands on the spot and, with a player, the player plays it.
  bool Played() const;
  /// The clip for the first child by its name, or empty when the lists name none.
  eng::AssetRef<eng::AudioClip> ClipFor(const eng::SceneObject& child) const;

 private:
  void StartAudio();
  void StopAudio();
  void ChooseClip();
  bool hasChild_ = false;
  bool checkOnMusicOn = false;
  bool lastMusicOn_ = true;
};

}  // namespace game
