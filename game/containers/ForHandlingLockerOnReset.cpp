/*
 * Polls its object's child count and, when it goes from empty to occupied, sets the first child's
 * isAllowToDrag once from the locker's state at that moment.
 */
#include "game/containers/ForHandlingLockerOnReset.h"

#include "engine/core/SceneObject.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(ForHandlingLockerOnReset);

void ForHandlingLockerOnReset::Fields(eng::FieldVisitor& v) { v.Field("myLocker", myLocker); }

void ForHandlingLockerOnReset::Update() {
  eng::SceneObject* self = gameObject();
  if (!hasChild && self->childCount() > 0) {
    hasChild = true;
    // With no myLocker set, the arriving item is locked.
    if (auto* item = self->GetChild(0)->GetComponent<Interactable>())
      item->isAllowToDrag = myLocker && myLocker->CurrentState() == lockerState::open;
  } else if (hasChild && self->childCount() == 0) {
    hasChild = false;
  }
}

}  // namespace game
