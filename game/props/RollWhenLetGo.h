#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace game {

class Interactable;

/// A toy on wheels (a toy car) that rolls on a little when it is let go on the floor: once its drop
/// has settled on the ground, it rolls `rollDistance` further the way the finger last carried it,
/// easing to a stop inside the room, its wheels turning and its roll sound playing. Picked up
/// again, it stops at once. On a shelf or in a hand it stays where it was put.
class RollWhenLetGo : public eng::Behaviour {
  ENG_COMPONENT(RollWhenLetGo)
 public:
  static constexpr float kSettle = 0.55f;  // the drop's fall to the ground is over by then
  float rollDistance = 0.8f;
  float rollTime = 0.6f;
  eng::AssetRef<eng::AudioClip> rollSound;
  /// Turned once round per unit rolled (optional).
  std::vector<eng::Ref<eng::SceneObject>> wheels;

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool rolling() const { return rolling_; }

 private:
  void PickedUp();
  void LetGo();
  eng::Sequence RollAfterTheDrop();
  void Stop();

  eng::Ref<Interactable> item_;
  float lastX_ = 0;
  float direction_ = 1;
  bool carried_ = false;
  bool rolling_ = false;
  eng::SequenceId wait_ = 0;
};

}  // namespace game
