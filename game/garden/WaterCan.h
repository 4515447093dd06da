#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class Interactable;
class CollisionForWater;

/// The watering can. Its water is two stacked layers whose heights are the level: the lower part
/// up to 0.66, then the upper part up to 0.07. Under a running tap it fills at 0.1 a second; held
/// with its spout over a patch it tilts, showers and empties at the same rate, and a ready patch
/// grows its flower meanwhile. Released, it stands up again half a second later.
class WaterCan : public eng::Behaviour {
  ENG_COMPONENT(WaterCan)
 public:
  static constexpr float kLowerFull = 0.66f;
  static constexpr float kUpperFull = 0.07f;
  /// Level change per second while filling or pouring.
  static constexpr float kFlowPerSecond = 0.1f;
  static constexpr float kTiltAngle = 45;
  static constexpr float kTiltSeconds = 0.5f;
  /// Seconds after the release before the can stands up.
  static constexpr float kStandUpWait = 0.5f;

  eng::Ref<eng::SpriteRenderer> LowerLayer;
  eng::Ref<eng::SpriteRenderer> UpperLayer;
  eng::Ref<eng::SceneObject> CanToRotate;
  bool IsFilling = false;
  /// The can is pouring (not: the can is empty).
  bool IsEmpty = false;
  eng::Ref<eng::ParticleSystem> waterParticles;
  eng::AssetRef<eng::AudioClip> WaterSound;
  eng::Ref<CollisionForWater> CFW;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  /// Tilts the can; once tilted, starts pouring if the spout is still over a patch.
  void WaterPlant();
  /// Stops pouring and stands the can up.
  void StopWatering();
  /// The can was released (its OnTouchEnded): stands up after kStandUpWait.
  void OnReleased();

  float lowerLevel() const;
  float upperLevel() const;
  static void SetLevel(eng::SpriteRenderer* layer, float height);

 private:
  eng::Sequence StandUpLater();

  eng::Ref<Interactable> Can;
};

}  // namespace game
