#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace game {

class Interactable;

/// A bag of seeds: released onto a dug patch's seed area it tips over beside the hole, pours its
/// seeds (the particle effect of its first child) for two seconds, straightens up, chooses the
/// patch's flower (numberOfBag indexes the patch's FlowerImage) and opens the covering area.
class SeedBag : public eng::Behaviour {
  ENG_COMPONENT(SeedBag)
 public:
  static constexpr float kSettleWait = 0.5f;
  static constexpr float kTipSeconds = 0.5f;
  static constexpr float kPourSeconds = 2.0f;
  static constexpr float kStraightenSeconds = 0.5f;
  /// The tipped bag, about the point it was settled on.
  static constexpr float kTipAngle = -95;
  static inline const eng::Vec3 kTipPlace{-0.646f, 0.49f, 0};

  int numberOfBag = 0;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  /// The bag was released (its OnTouchEnded).
  void OnReleased();

  eng::SceneObject* mud() const { return Mud.get(); }

 private:
  eng::Sequence AfterRelease();
  void Pour();
  void Sown();

  eng::Ref<Interactable> Bag;
  eng::Ref<eng::SceneObject> Mud;
};

}  // namespace game
