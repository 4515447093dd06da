#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class JucierMachine;

/// The jug's pouring trigger: over a glass that is not full, with juice in the jug, the jug tips
/// and pours; the glass fills and the jug empties until one of them has had enough.
class CollisionForJuiceMachine : public eng::Behaviour {
  ENG_COMPONENT(CollisionForJuiceMachine)
 public:
  eng::Ref<JucierMachine> JM;

  void Fields(eng::FieldVisitor& v) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerStay2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;
};

}  // namespace game
