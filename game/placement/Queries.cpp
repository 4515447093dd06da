/*
 * Answers where the ground is, under a point or straight below it, and fits a box collider to its
 * sprite. Both ground searches share QueryMask, which leaves out the ignored layer, and accept
 * only objects with the ground tag.
 */
#include "game/placement/Queries.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/placement/Names.h"

namespace game {

eng::LayerMask QueryMask() {
  int ignore = eng::Layers::NameToLayer("Ignore Raycast");
  eng::LayerMask m;
  // An undefined layer comes back negative, and shifting by a negative count is undefined
  // behaviour.
  if (ignore >= 0) m.bits &= ~(1 << ignore);
  return m;
}

eng::SceneObject* GroundRightHere(const eng::Vec3& at) {
  for (eng::Collider2D* hit : eng::Physics2D::OverlapCircleAll(Vec2Of(at), kFingerRadius, QueryMask()))
    if (hit->gameObject()->CompareTag(names::kGroundTag)) return hit->gameObject();
  return nullptr;
}

eng::SceneObject* NearestGroundBelow(const eng::Vec3& from) {
  eng::SceneObject* best = nullptr;
  // Starting from the limit rather than infinity means ground at kGroundTooFar or beyond is never
  // returned.
  float bestDistance = kGroundTooFar;
  for (const auto& hit : eng::Physics2D::RaycastAll(Vec2Of(from), {0, -1}, std::numeric_limits<float>::infinity(),
                                                     QueryMask())) {
    eng::SceneObject* o = hit.collider->gameObject();
    if (!o->CompareTag(names::kGroundTag)) continue;
    float d = glm::distance(o->position(), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  return best;
}

void FitBoxToSprite(eng::BoxCollider2D& box) {
  auto* sr = box.gameObject()->GetComponent<eng::SpriteRenderer>();
  if (!sr || !sr->sprite) return;
  const eng::Sprite& s = *sr->sprite;
  eng::Vec2 size = sr->drawMode == eng::SpriteDrawMode::sliced ? sr->size : s.size;
  // The box is centred on the picture, not the pivot: a pivot.y of 0 and a height of 2 give an
  // offset of 1 upwards.
  box.offset = {(0.5f - s.pivot.x) * size.x, (0.5f - s.pivot.y) * size.y};
  box.size = {std::max(size.x, kMinTouchSide), std::max(size.y, kMinTouchSide)};
}

}  // namespace game
