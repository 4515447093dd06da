/*
 * Sorts an object into a tween target kind by its runtime type; null gives none, and an object
 * matching neither class gives other.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace eng {

TweenTargetKind TweenTargetKindOf(const Object* o) {
  if (!o) return TweenTargetKind::none;
  if (dynamic_cast<const SceneObject*>(o)) return TweenTargetKind::sceneObject;
  if (dynamic_cast<const Component*>(o)) return TweenTargetKind::component;
  return TweenTargetKind::other;
}

}  // namespace eng
