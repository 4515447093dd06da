#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"

namespace game {

class WaterCan;

/// The watering can's spout: a trigger that starts the watering when it comes over a mud patch,
/// grows the patch's flower while the can pours there, and stops the watering when it leaves any
/// collider.
class CollisionForWater : public eng::Behaviour {
  ENG_COMPONENT(CollisionForWater)
 public:
  /// The spout is over a patch and the watering was started.
  bool isTriggered = false;
  eng::Ref<WaterCan> WC;

  void Fields(eng::FieldVisitor& v) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerStay2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;
};

}  // namespace game
