#include "game/common/RoomRules.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneRules.h"
#include "game/common/Names.h"

namespace game {

namespace {
std::function<bool(const eng::SceneObject&)>& BarTest() {
  static std::function<bool(const eng::SceneObject&)> test;
  return test;
}
}  // namespace

void SetCharacterBarTest(std::function<bool(const eng::SceneObject&)> isBar) { BarTest() = std::move(isBar); }

std::vector<const eng::SceneObject*> CharactersInRoom(const std::vector<const eng::SceneObject*>& roots) {
  std::vector<const eng::SceneObject*> out;
  for (const eng::BoxCollider2D* box : eng::ComponentsUnder<eng::BoxCollider2D>(roots)) {
    const eng::SceneObject* o = box->gameObject();
    if (!o->CompareTag(names::kCharacterTag)) continue;
    bool inBar = false;
    for (const eng::SceneObject* a = o->parent(); a && !inBar; a = a->parent())
      inBar = BarTest() && BarTest()(*a);
    if (!inBar) out.push_back(o);
  }
  return out;
}

bool StandsInFrontOf(const eng::SceneObject& character, const eng::Bounds& area, float footY) {
  const auto* box = character.GetComponent<eng::BoxCollider2D>();
  // The shape as it will stand (a checked scene is not running, so its colliders are not live).
  if (!box || !box->worldShape().bounds().Intersects(area)) return false;
  return character.position().y < footY;
}

}  // namespace game
