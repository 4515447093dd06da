#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

/// The shared audio player of a scene: one source for overlapping one-shot effects, one for a
/// single looped sound, and the clips many behaviours share.
/// A new audio source on `o` for one looped sound of its own (an object's placed loop, an area's
/// loop, a prop's hum): it does not play on start, loops, at `volume`.
eng::AudioSource* AddLoopSource(eng::SceneObject& o, float volume);

class SoundManager : public eng::Behaviour {
  ENG_COMPONENT(SoundManager)
 public:
  using Clip = eng::AssetRef<eng::AudioClip>;
  static inline eng::Ref<SoundManager> instance;

  eng::Ref<eng::AudioSource> effectSource;
  eng::Ref<eng::AudioSource> loopSource;
  Clip buttonClick;
  Clip SelectClick;
  Clip hitPSEffect;
  std::vector<Clip> arrayOfCheerUps;
  Clip LetsPlay;
  /// Greets the child with `LetsPlay` as the scene starts (a play scene sets it).
  bool LetsPlayOnStart = false;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  /// Plays `clip` once on effectSource, over whatever already plays there.
  void PlayEffect(const Clip& clip);
  /// Makes `clip` the loop source's clip and (re)starts it.
  void PlayLoop(const Clip& clip);
  /// Stops the loop source and clears its clip.
  void StopLoop();
  /// A random cheer-up voice and then the burst, as two overlapping one-shots.
  void PlayCherUp();
};

}  // namespace game
