#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

/// What a looping source plays, so the switches know which one silences it: `music` (the
/// instruments, a radio: the music switch, "Volume") or `effect` (running water, a machine, a
/// placed object's loop: the sound-effects switch, "Music").
enum class LoopKind { music, effect };

/// Every looping source of the scene, the one place the settings popup and the switches reach
/// them through. A source registers with its kind when it is made or wakes up; a looping source of
/// the scene that never registered is taken as an effect the next time the registry applies
/// itself. The registry silences a source with its `mute` (the voice keeps its place, so a paused
/// loop goes on where it was): every one while the game is paused, music ones while the music
/// switch is off, effect ones while the sound-effects switch is off. The background music (the
/// keeper's "BgSound") is not a loop of the scene: the music switch sets its volume itself, and
/// it is only held back (muted) while an instrument's music plays over it.
class LoopSources {
 public:
  /// Adds `source` (again: its kind changes) and applies the switches to it at once.
  static void Register(eng::AudioSource* source, LoopKind kind);
  /// The kind `source` was registered with; false when it never was.
  static bool KindOf(const eng::AudioSource* source, LoopKind& kind);
  /// The game is paused (the settings popup is open): every loop silent.
  static void SetPaused(bool paused);
  static bool paused();
  /// An instrument's music plays: the background music holds back meanwhile.
  static void SetInstrumentPlaying(bool playing);
  /// Takes the switches from the settings store (absent keys count as on) and mutes or unmutes
  /// every looping source of the scene; call after a switch changed.
  static void Apply();
  /// True when `kind`'s switch is on in the settings store.
  static bool SwitchOn(LoopKind kind);
  /// The registered sources still alive, with their kinds.
  static std::vector<std::pair<eng::AudioSource*, LoopKind>> All();
  /// True for the background music's source (the object named "BgSound").
  static bool IsBackgroundMusic(const eng::AudioSource* source);
};

/// The shared audio player of a scene: one source for overlapping one-shot effects, one for a
/// single looped sound, and the clips many behaviours share.
/// A new audio source on `o` for one looped sound of its own (an object's placed loop, an area's
/// loop, a prop's hum): it does not play on start, loops, at `volume`, and is registered as a loop
/// of `kind`.
eng::AudioSource* AddLoopSource(eng::SceneObject& o, float volume, LoopKind kind = LoopKind::effect);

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
