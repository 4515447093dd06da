#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/fx/ParticleSystem.h"

namespace game {

class Interactable;

/// Makes a held object act while the child holds it: it tilts, pours its grains and loops a sound,
/// and straightens up again when it is let go. Sits next to the object's Interactable.
class InteractableEventHandler : public eng::Behaviour {
  ENG_COMPONENT(InteractableEventHandler)
 public:
  /// Seconds to tilt over when picked up, and to straighten up when released.
  static constexpr float kTiltDuration = 0.5f;
  static constexpr float kStraightenDuration = 0.2f;

  /// Tilt (degrees about the screen axis) while held.
  float rotationAngle = 0;
  /// Played while held (may be empty).
  eng::Ref<eng::ParticleSystem> grainPS;
  /// Looped through the shared loop source while held (may be empty).
  eng::AssetRef<eng::AudioClip> soundToPlay;

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  /// The object was picked up: tilt, grains, loop.
  void StartEffect();
  /// The object was released: back to the start angle, grains and loop stop.
  void EndEffect();

  float startAngle() const { return initialAngle; }

 private:
  float initialAngle = 0;
  eng::Ref<Interactable> subscribedTo_;  // the Interactable whose events we listen to
};

}  // namespace game
