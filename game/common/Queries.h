#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace eng {
class SceneObject;
class BoxCollider2D;
}  // namespace eng

namespace game {

/// Radius of the circle looked at under the finger (pick-up, drop and ground search).
inline constexpr float kFingerRadius = 0.1f;
inline constexpr float kTravelToPoint = 0.25f;
inline constexpr float kShrinkBeforeReset = 0.25f;
inline constexpr float kSlideIntoArea = 0.5f;
inline constexpr float kFallToGround = 0.5f;
/// Ground farther than this from an object is never chosen.
inline constexpr float kGroundTooFar = 100.0f;

inline eng::Vec2 Vec2Of(const eng::Vec3& v) { return {v.x, v.y}; }
/// Every layer except the one that ignores queries.
eng::LayerMask QueryMask();
/// The first ground strip (tag "Ground") under the finger-sized circle at `at`, or nullptr.
eng::SceneObject* GroundRightHere(const eng::Vec3& at);
/// The ground strip (tag "Ground") below `from` whose own position is nearest, or nullptr.
eng::SceneObject* NearestGroundBelow(const eng::Vec3& from);
/// A finger is wider than the point a touch reports: a prop smaller than this on a side (world
/// units: 56 px on a 1280 x 800 tablet, 9 mm on an 8-inch one) takes a tap on a box grown to this
/// size around it, as the drag's circle under the finger already reaches past a small thing.
/// Props at least this big keep their own box, so neighbours never share a tap.
inline constexpr float kMinTapSide = 0.7f;
/// The box a tap on the target with box `b` counts on.
inline eng::Bounds TapArea(const eng::Bounds& b) {
  eng::Vec2 grow = glm::max(eng::Vec2(kMinTapSide, kMinTapSide) - b.size(), eng::Vec2(0, 0)) * 0.5f;
  return {b.min - grow, b.max + grow};
}
/// Whether a tap at `p` is on the target whose box is `b`.
inline bool TapHits(const eng::Bounds& b, eng::Vec2 p) { return TapArea(b).Contains(p); }
/// How far (world units) a finger may move between down and up and still be a tap, not a swipe.
inline constexpr float kTapSlop = 0.3f;
/// Smallest side of a draggable's touch box: small fingers must be able to hit thin things
/// (slippers, a plate) without hunting for them.
inline constexpr float kMinTouchSide = 0.6f;
/// Sizes a box collider to the sprite of its own object (a fresh collider fits the current sprite),
/// centred on the picture and never thinner than kMinTouchSide.
void FitBoxToSprite(eng::BoxCollider2D& box);

/// The room: the bounds of the scene's background sprite. False when the scene has none.
bool RoomBounds(eng::Bounds& room);
/// The world bounds of everything `object` draws (itself and its active descendants: a character
/// with its hands and what they hold); false when it draws nothing.
bool DrawnBounds(const eng::SceneObject& object, eng::Bounds& out);
/// Where `object` may stand when it is put at `wanted` so that it stays inside the room: its
/// position never leaves the room, and what it draws stays inside sideways and at the top (an
/// object wider than the room is centred). `wanted` itself when the scene has no background.
eng::Vec3 InsideRoom(const eng::SceneObject& object, eng::Vec3 wanted);

}  // namespace game
