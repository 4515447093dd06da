#include "game/garden/CollisionForWater.h"

#include "engine/core/SceneObject.h"
#include "game/garden/MudDigging.h"
#include "game/garden/WaterCan.h"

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
  if (!other || !other->gameObject()->CompareTag(kMudAreaTag)) return;
  if (!WC || !WC->IsEmpty || !isTriggered) return;
  if (auto* patch = other->gameObject()->GetComponent<MudDigging>()) patch->FlowerGrowing();
}

void CollisionForWater::OnTriggerExit2D(eng::Collider2D*) {
  if (WC) WC->StopWatering();
  isTriggered = false;
}

}  // namespace game
