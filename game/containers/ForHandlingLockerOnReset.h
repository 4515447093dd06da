#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/containers/LockerObject.h"

namespace game {

/// The reset guard on a placing point (or area) inside a locker: whenever an object comes to lie
/// on it (a drop, or a reset that sends the object home), the object is free to drag exactly when
/// the locker is open. An object put back into a closed locker is thus locked like the rest.
class ForHandlingLockerOnReset : public eng::Behaviour {
  ENG_COMPONENT(ForHandlingLockerOnReset)
 public:
  eng::Ref<LockerObject> myLocker;

  void Fields(eng::FieldVisitor& v) override;
  void Update() override;

 private:
  bool hasChild = false;
};

}  // namespace game
