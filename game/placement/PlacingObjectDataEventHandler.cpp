#include "game/placement/PlacingObjectDataEventHandler.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/SceneObject.h"

namespace game {

ENG_REGISTER_COMPONENT(PlacingObjectDataEventHandler);

void PlacingObjectDataEventHandler::Fields(eng::FieldVisitor& v) { v.Field("character", character); }

void PlacingObjectDataEventHandler::Update() {
  eng::SceneObject* point = gameObject()->GetChild(0);
  if (!point) return;
  eng::AnimationPlayer* anim = character ? character->GetComponent<eng::AnimationPlayer>() : nullptr;
  if (point->childCount() == 0) {
    if (!check) {
      check = true;
      if (anim) anim->Play("Ideal Position");
    }
    return;
  }
  const std::string& name = point->GetChild(0)->name;
  if (name == "Guitar") {
    if (anim) anim->Play("PlayGuitar");
    check = false;
  } else if (name == "Baja") {
    if (anim) anim->Play("PlayBaja");
    check = false;
  }
}

}  // namespace game
