#pragma once
#include "engine/core/Component.h"

namespace game {

/// Instrument companion: while an instrument named "Guitar" or "Baja" sits on the first child point,
/// the character plays the matching state; when it leaves, "Ideal Position" is requested once.
class PlacingObjectDataEventHandler : public eng::Behaviour {
  ENG_COMPONENT(PlacingObjectDataEventHandler)
 public:
  eng::Ref<eng::SceneObject> character;

  void Fields(eng::FieldVisitor& v) override;
  void Update() override;
  bool checkState() const { return check; }

 private:
  bool check = true;
};

}  // namespace game
