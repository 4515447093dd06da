#include "game/garden/CollisionForWater.h"

#include "engine/core/SceneObject.h"
#include "game/garden/MudDigging.h"
#include "game/garden/WaterCan.h"
#include "game/input/ItemMover.h"

namespace game {

ENG_REGISTER_COMPONENT(CollisionForWater);

void CollisionForWater::Fields(eng::FieldVisitor& v) {
  v.Field("isTriggered", isTriggered);
  v.Field("WC", WC);
}

void CollisionForWater::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag(kMudAreaTag)) return;
  if (!gameObject()->activeInHierarchy() || isTriggered || !WC) return;
  WC->WaterPlant();
  isTriggered = true;
}

void CollisionForWater::OnTriggerStay2D(eng::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag(kMudAreaTag) || !WC) return;
  if (!isTriggered) {
    // Still over a patch after some other collider (a ground strip, a prop) left the spout and
    // stopped the watering: the can in the child's hand starts again, as if it came over anew.
    if (gameObject()->activeInHierarchy() && ItemMover::selectedItem.get() == WC->gameObject()) {
      WC->WaterPlant();
      isTriggered = true;
    }
    return;
  }
  if (!WC->IsEmpty) return;
  if (auto* patch = other->gameObject()->GetComponent<MudDigging>()) patch->FlowerGrowing();
}

void CollisionForWater::OnTriggerExit2D(eng::Collider2D*) {
  if (WC) WC->StopWatering();
  isTriggered = false;
}

}  // namespace game
