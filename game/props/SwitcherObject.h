#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleSystem.h"
#include "game/common/Locks.h"

namespace game {

/// An on/off switch (a lamp, a tap, a fan): a tap inside its box collider toggles a set of scene
/// objects on or off, or starts and stops a set of particle effects, with a sound that plays once
/// or loops while the switch is on. It polls the pointer itself every frame.
class SwitcherObject : public eng::Behaviour {
  ENG_COMPONENT(SwitcherObject)
 public:
  /// true: drives arrayOfParticleSystems; false: toggles arrayOfToTurnOn.
  bool isParticleSystemBased = false;
  std::vector<eng::Ref<eng::SceneObject>> arrayOfToTurnOn;
  /// Starts on, silently, until the next tap switches it off.
  bool isAlreadyOn = false;
  std::vector<eng::Ref<eng::ParticleSystem>> arrayOfParticleSystems;
  /// true: the sound loops while on (and effects stay on until the next tap); false: a one-shot
  /// sound (objects) or a timed burst (effects).
  bool isParticleLoopBased = true;
  eng::AssetRef<eng::AudioClip> tappingSound;
  eng::Ref<eng::AudioSource> audioSourceObject;
  /// true while the switch is off: the next tap switches it on.
  bool touchCount = true;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Its turn in the touch order (game/common/MainScript.h).
  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();

  /// The tap handling for a world position (z = 0).
  void Tapped(eng::Vec3 position);
  /// Toggles exactly as a tap would, without the guards, the bounds test and the camera lock, and
  /// without marking the switch as tapped.
  void CustomCallFromOthers();

  bool isOn() const { return !touchCount; }
  bool tapped() const { return isTapped; }

 private:
  void Toggle();
  void ObjectMode();
  void ParticlesOn();
  void ParticlesOff();
  void Restore();
  eng::Sequence EndBurstSound(float seconds);

  bool isTapped = false;
  bool restorePending_ = false;           // the restore waits for the audio source to be live
  LockHolder touchLock_{this, "switch"};  // holds the view for the tap that works the switch
  eng::SequenceId burst_ = 0;
};

}  // namespace game
