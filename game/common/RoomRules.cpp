/*
 * Walks scene object trees to collect the objects tagged as characters, and tests whether one of
 * them covers an area. The walk consults a replaceable predicate, so a caller that wants bar
 * characters left out must install it before collecting.
 */
#include "game/common/RoomRules.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneRules.h"
#include "game/common/Framing.h"
#include "game/common/Names.h"

namespace game {

namespace {
// A function-local static is built on the first call, so another file's static initialiser can
// install a test whatever the initialisation order.
std::function<bool(const eng::SceneObject&)>& WaitsInBar() {
  static std::function<bool(const eng::SceneObject&)> test;
  return test;
}

void AddCharacters(const eng::SceneObject& o, bool switchedOnOnly,
                   std::vector<const eng::SceneObject*>& out) {
  // An empty std::function would throw if called, so it is tested first. A rejected object still
  // has its children visited.
  if (o.CompareTag(names::kCharacterTag) && !(WaitsInBar() && WaitsInBar()(o)) &&
      !(switchedOnOnly && !framing::SwitchedOn(o)))
    out.push_back(&o);
  for (const auto& child : o.children()) AddCharacters(*child, switchedOnOnly, out);
}
}  // namespace

void SetWaitsInBarTest(std::function<bool(const eng::SceneObject&)> waitsInBar) {
  WaitsInBar() = std::move(waitsInBar);
}

std::vector<const eng::SceneObject*> CharactersInRoom(const std::vector<const eng::SceneObject*>& roots,
                                                      bool switchedOnOnly) {
  std::vector<const eng::SceneObject*> out;
  for (const eng::SceneObject* r : roots) AddCharacters(*r, switchedOnOnly, out);
  return out;
}

bool StandsInFrontOf(const eng::SceneObject& character, const eng::Bounds& area, float footY) {
  const auto* box = character.GetComponent<eng::BoxCollider2D>();
  // The shape as it will stand (a checked scene is not running, so its colliders are not live).
  if (!box || !box->worldShape().bounds().Intersects(area)) return false;
  // Strict comparison: with footY at -2, a character at -2.5 is in front and one at -2 is not.
  return character.position().y < footY;
}

}  // namespace game
