#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {
class AudioSource;
}

namespace game {

/// Instrument companion: while an instrument named "Guitar" or "Baja" sits on the first child point,
/// the character plays the matching state; when it leaves, "Ideal Position" is requested once.
/// With a `playingPlace` the companion drives the character only while it stands there (within
/// `playingReach`, not held, not seated): elsewhere the character keeps its own clip. While the
/// character plays (its instrument state runs), `musicSource` loops the instrument's music: a music
/// loop (the music switch silences it; the settings popup pauses it), over which the background
/// tune holds back.
class PlacingObjectDataEventHandler : public eng::Behaviour {
  ENG_COMPONENT(PlacingObjectDataEventHandler)
 public:
  eng::Ref<eng::SceneObject> character;
  eng::Ref<eng::SceneObject> playingPlace;
  float playingReach = 1.0f;
  eng::Ref<eng::AudioSource> musicSource;
  eng::AssetRef<eng::AudioClip> guitarMusic;
  eng::AssetRef<eng::AudioClip> bajaMusic;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDisable() override;
  void Update() override;
  bool checkState() const { return check; }
  /// True while the character stands at the playing place (always true without one).
  bool CharacterAtPlayingPlace() const;

 private:
  void PlayMusic(const eng::AssetRef<eng::AudioClip>& clip);
  bool check = true;
};

}  // namespace game
