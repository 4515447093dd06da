#include "game/containers/ContainerTouch.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"

namespace game {

eng::Vec2 TouchToWorld(eng::Vec3 screenPosition) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return {screenPosition.x, screenPosition.y};
  eng::Vec3 w = cam->ScreenToWorldPoint(screenPosition);
  return {w.x, w.y};
}

namespace {
/// A box that contains no point.
eng::Bounds Nowhere() { return {{1e30f, 1e30f}, {-1e30f, -1e30f}}; }
}  // namespace

eng::Bounds TouchBounds(const eng::SceneObject* picture, bool colliderBased) {
  if (!picture) return Nowhere();
  if (colliderBased) {
    if (const auto* c = picture->GetComponent<eng::Collider2D>()) return c->bounds();
    return Nowhere();
  }
  if (const auto* sr = picture->GetComponent<eng::SpriteRenderer>()) return sr->bounds();
  if (const auto* sr = picture->GetComponentInChildren<eng::SpriteRenderer>(true)) return sr->bounds();
  return Nowhere();
}

bool PictureTouchable(const eng::SceneObject* picture) {
  const auto* c = picture ? picture->GetComponent<eng::Collider2D>() : nullptr;
  return c && c->isActiveAndEnabled();
}

void ReleaseTouchLocks(bool dragLockToo) {
  CameraController::stop = false;
  if (dragLockToo) ItemMover::stop = false;
}

}  // namespace game
