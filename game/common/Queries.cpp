/*
 * Answers placement questions about the scene: which ground lies at or under a point, how far the
 * room and a drawing reach, and where an object may stand. The ground searches share QueryMask and
 * accept only objects with the ground tag. InsideRoom builds on RoomBounds and DrawnBounds, whose
 * output box counts only when they return true.
 */
#include "game/common/Queries.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"

namespace game {

eng::LayerMask QueryMask() {
  int ignore = eng::Layers::NameToLayer("Ignore Raycast");
  eng::LayerMask m;
  // A negative index means there is no such layer: the mask then stays as constructed, and the
  // shift is never negative.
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
  float bestDistance = kGroundTooFar;
  for (const auto& hit : eng::Physics2D::RaycastAll(Vec2Of(from), {0, -1},
                                                    std::numeric_limits<float>::infinity(), QueryMask())) {
    eng::SceneObject* o = hit.collider->gameObject();
    if (!o->CompareTag(names::kGroundTag)) continue;
    // Measured to the strip's own position, not to where the ray hit: from (0, 0, 0) a strip at
    // (3, -4, 0) is 5 away. The strict comparison below keeps the earlier of two equals and
    // refuses exactly 100.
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
  // Shifts the box from the pivot to the middle of the picture: pivot (0.5, 0) and size (2, 1)
  // give offset (0, 0.5).
  box.offset = {(0.5f - s.pivot.x) * size.x, (0.5f - s.pivot.y) * size.y};
  box.size = {std::max(size.x, kMinTouchSide), std::max(size.y, kMinTouchSide)};
}

// The room every object stays in ------------------------------------------------------------

bool RoomBounds(eng::Bounds& room) {
  MainScript* main = MainScript::instance.get();
  if (!main || !main->bgTransform) return false;
  auto* sr = main->bgTransform->GetComponent<eng::SpriteRenderer>();
  if (!sr || !sr->sprite) return false;
  room = sr->bounds();
  return room.size().x > 0 && room.size().y > 0;
}

bool DrawnBounds(const eng::SceneObject& object, eng::Bounds& out) {
  bool any = false;
  for (auto* r : object.GetComponentsInChildren<eng::SpriteRenderer>(false)) {
    if (!r->sprite || !r->enabled()) continue;
    eng::Bounds b = r->bounds();
    // The first box replaces whatever the caller left in `out`, which would otherwise stretch the
    // result.
    if (!any) {
      out = b;
      any = true;
    } else {
      out.min = glm::min(out.min, b.min);
      out.max = glm::max(out.max, b.max);
    }
  }
  return any;
}

eng::Vec3 InsideRoom(const eng::SceneObject& object, eng::Vec3 wanted) {
  eng::Bounds room;
  if (!RoomBounds(room)) return wanted;
  const eng::Vec3 now = object.position();
  // How far the drawing reaches from the object's position, measured where it stands now.
  eng::Vec2 below{0, 0}, above{0, 0};
  eng::Bounds drawn;
  if (DrawnBounds(object, drawn)) {
    below = glm::max(eng::Vec2(now.x, now.y) - drawn.min, eng::Vec2(0, 0));
    above = glm::max(drawn.max - eng::Vec2(now.x, now.y), eng::Vec2(0, 0));
  }
  auto clamp = [](float v, float lo, float hi) {
    // std::clamp needs lo <= hi. In a room from -10 to 10, reaches of 2 left and 3 right keep x in
    // [-8, 7]; reaches of 12 and 12 give lo 2 and hi -2, so x becomes 0.
    return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f;
  };
  wanted.x = clamp(wanted.x, room.min.x + below.x, room.max.x - above.x);
  // A lopsided wide drawing can push that middle outside the room: reaches of 25 and 0 give 12.5,
  // cut back to 10 here.
  wanted.x = std::clamp(wanted.x, room.min.x, room.max.x);
  wanted.y = clamp(wanted.y, room.min.y, room.max.y - above.y);
  wanted.y = std::clamp(wanted.y, room.min.y, room.max.y);
  return wanted;
}

}  // namespace game
