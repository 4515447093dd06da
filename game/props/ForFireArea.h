#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {
class ParticleSystem;
}

namespace game {

/// A fireplace: once wood lies on any of its spots it is ready (a frame later), and the lighter
/// (tag "Lighter") touching it lights the fire with its sound; with the wood still there it can be
/// lit again two frames later. Taking every log away puts the fire out.
class ForFireArea : public eng::Behaviour {
  ENG_COMPONENT(ForFireArea)
 public:
  std::vector<eng::Ref<eng::SceneObject>> checkForChild;
  eng::Ref<eng::ParticleSystem> Fire;
  eng::AssetRef<eng::AudioClip> FireSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

  bool hasWood() const { return HasWood; }
  bool canBurn() const { return CanBurn; }
  /// True when a spot has something on it.
  bool WoodLies() const;

 private:
  bool HasWood = false;
  bool CanBurn = false;
};

}  // namespace game
