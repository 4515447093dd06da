/*
 * Every frame puts the first child back at the local origin, overriding whatever else moved it;
 * later children stay untouched.
 */
#include "game/placement/ForSettingClothesInCenter.h"

#include "engine/core/SceneObject.h"

namespace game {

ENG_REGISTER_COMPONENT(ForSettingClothesInCenter);

void ForSettingClothesInCenter::Fields(eng::FieldVisitor&) {}

void ForSettingClothesInCenter::Update() {
  if (eng::SceneObject* first = gameObject()->GetChild(0)) first->SetLocalPosition({0, 0, 0});
}

}  // namespace game
