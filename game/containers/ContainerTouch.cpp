/*
 * Turns pictures into touch boxes and locks or frees what containers hold. TouchBounds answers a
 * missing picture or component with an inverted box, so callers can test a point without a null
 * check. SetAreasContentsFree applies one flag to the items, then to the area's collider and, on
 * request, to its visibility.
 */
#include "game/containers/ContainerTouch.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

namespace game {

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
  // Falls back to a sprite further down, inactive ones included, so a hidden picture still has an
  // area.
  if (const auto* sr = picture->GetComponentInChildren<eng::SpriteRenderer>(true)) return sr->bounds();
  return Nowhere();
}

bool PictureTouchable(const eng::SceneObject* picture) {
  const auto* c = picture ? picture->GetComponent<eng::Collider2D>() : nullptr;
  return c && c->isActiveAndEnabled();
}

void SetAreasContentsFree(const std::vector<eng::Ref<eng::Collider2D>>& areas, bool free, bool hide,
                          bool nestedToo) {
  for (const auto& entry : areas) {
    eng::Collider2D* collider = entry.get();
    if (!collider) continue;
    eng::SceneObject* areaObject = collider->gameObject();
    if (auto* area = areaObject->GetComponent<PlacingObjectData>()) {
      if (!area->arrayOfPoints.empty()) {
        // What lies on the points, found through the child lists (also while the area is hidden).
        for (size_t k = 0; k < area->arrayOfPoints.size(); ++k) {
          // Points are taken by child index, so they must be the area's first children, in order.
          eng::SceneObject* point = areaObject->GetChild(k);
          if (!point || point->childCount() == 0) continue;
          if (auto* item = point->GetChild(0)->GetComponent<Interactable>()) item->isAllowToDrag = free;
        }
      } else {
        for (const auto& child : areaObject->children())
          if (auto* item = child->GetComponent<Interactable>()) item->isAllowToDrag = free;
      }
      // Looks only at active objects, so it has to run before the area is hidden below; when a
      // hidden area is being freed, items under it are reached by the child lists above.
      if (nestedToo)
        for (auto* item : areaObject->GetComponentsInChildren<Interactable>(false))
          item->isAllowToDrag = free;
    }
    collider->SetEnabled(free);
    if (hide) areaObject->SetActive(free);
  }
}

}  // namespace game
