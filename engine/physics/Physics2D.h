#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Current.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/BroadphaseGrid.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Shape2D.h"

namespace eng {

class Collider2D;
class Component;
class World;
class SceneObject;

/// Kinematic 2D queries, triggers and collider press (no dynamics). The top-level engine owns one.
///
/// Queries see every collider that is enabled, on an object active in the hierarchy, and on a
/// layer in the mask; triggers included. Overlap results come in collider creation order (a
/// copy made by Instantiate counts as made when copied); ray hits nearest first, equal distances
/// in creation order. Returned pointers are valid until the end of the frame at most: do not
/// store them (keep a Ref<Collider2D>). No callback runs from inside a query.
///
/// Triggers: each fixed step finds the overlapping pairs of colliders on different objects where
/// at least one is a trigger and at least one object has a trigger hook, compares them with the
/// last step's, and then, in this order, hands out exits, enters and stays (each in pair creation
/// order: the earlier collider's object first); a stay only to an object where a component
/// overrides OnTriggerStay2D, enters and exits to those overriding either of theirs.
/// A pair that ends because one side was disabled, deactivated or destroyed gets its exit on the
/// surviving side only; `other` is then nullptr if the other collider no longer exists.
/// Trigger and press hooks reach every component of the object that has run Awake and is not
/// being destroyed, enabled or not (so a disabled behaviour can re-enable itself on contact),
/// while the object is active in the hierarchy.
/// One live instance at a time, reached below the top-level engine through Current().
class Physics2D : public CurrentSlot<Physics2D> {
 public:
  explicit Physics2D(World& world);
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;
  ~Physics2D();

  // --- queries on the current engine's world ---
  /// First collider (creation order) containing `point`, or nullptr.
  static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = Layers::DefaultQueryMask());
  /// First collider (creation order) overlapping the circle, or nullptr.
  static Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask mask = Layers::DefaultQueryMask());
  /// Every collider overlapping the circle, in creation order. A negative radius counts as 0.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius,
                                                   LayerMask mask = Layers::DefaultQueryMask());
  /// Every collider the ray meets within `distance`, nearest first; a ray starting inside a
  /// collider hits it at distance 0. A zero direction or a negative distance hits nothing.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                              float distance = std::numeric_limits<float>::infinity(),
                                              LayerMask mask = Layers::DefaultQueryMask());
  /// Fills `out` (cleared first) with the colliders overlapping `collider`, itself excluded, in
  /// creation order; returns how many. 0 when `collider` is null, disabled or inactive.
  static int OverlapCollider(const Collider2D* collider, LayerMask mask, std::vector<Collider2D*>& out);
  /// As above with no filter (every layer).
  static int OverlapCollider(const Collider2D* collider, std::vector<Collider2D*>& out);

  // --- engine frame steps ---
  /// Frame step 4, once per fixed step: trigger enter / stay / exit.
  void FixedStep();
  /// Frame step 5: OnMouseDown on the pressed collider's object at pointer down (not over the
  /// UI), OnMouseDrag every later frame while button 0 is held, OnMouseUp at release, to the
  /// same object if it still lives and is active.
  void DispatchPointer();
  /// The object whose collider lies under the world point and which draws on top there: an object
  /// with a picture covering the point (the enabled sprite renderers on it and its active
  /// children) comes before one whose collider only reaches there; then the highest sorting layer,
  /// then sorting order, of those pictures (objects without one rank lowest); ties go to the one
  /// later in the hierarchy.
  /// Uses the default query mask. nullptr when no collider is there.
  SceneObject* PressTargetAt(Vec2 worldPoint);
  /// The object currently pressed (between its OnMouseDown and OnMouseUp), or nullptr.
  SceneObject* pressed() const;
  /// Number of colliders the world sees now.
  size_t colliderCount() const { return grid_.size(); }
  /// Overlapping pairs (at least one a trigger) the last fixed step found.
  size_t overlapCount() const { return pairs_.size(); }

 private:
  friend class Collider2D;
  struct Pair {
    uint64_t a = 0, b = 0;  // creation order, a < b
    Ref<Collider2D> first, second;
    int firstProxy = -1, secondProxy = -1;  // their grid ids when the pair was found
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  enum class Hook { Enter, Stay, Exit };
  struct TriggerEvent {
    Hook hook;
    Ref<Collider2D> self, other;
  };

  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  /// Brings every cached shape and grid cell up to date with the poses and fields. Skipped while
  /// no pose moved, no shape field was assigned and the frame is the same, unless forced.
  /// Poses: only the colliders of objects that moved (SceneObject::TakePoseChanges) are rebuilt;
  /// fields: every collider compares its own (a write such as `size.x = 2` leaves no other trace).
  /// Also marks for FindPairs the colliders whose shape or trigger flag changed.
  void Refresh(bool force = false);
  /// Rebuilds one collider's shape if needed and files a rebuilt one in the grid.
  void RefreshOne(Collider2D* c, bool checkPose);
  /// Colliders in the mask whose shape overlaps `shape` (skipping `skip`), in creation order.
  void Overlapping(const Shape2D& shape, LayerMask mask, const Collider2D* skip,
                   std::vector<Collider2D*>& out);
  /// This step's pairs from the last step's: a pair whose colliders were both left alone since
  /// (same shape, same trigger flag, still in the world) stands as it was; only the colliders
  /// marked changed look for their pairs again.
  void FindPairs(const std::vector<Pair>& last, std::vector<Pair>& out);
  /// Notes that the pairs of grid id `id` must be looked for again at the next step.
  void MarkChanged(int id);
  bool Visible(const Ref<Collider2D>& c) const;
  void Deliver(const TriggerEvent& e);
  static void SendToObject(SceneObject* o, void (Component::*hook)());

  [[maybe_unused]] World& world_;
  BroadphaseGrid grid_;
  std::vector<Collider2D*> slots_;  // by proxy id; null where free
  std::vector<int> freeSlots_;
  std::vector<int> scratch_;
  std::vector<uint8_t> changed_;     // by proxy id: shape, trigger flag or membership changed
  std::vector<int> changedIds_;      // the ids marked in changed_, each once
  std::vector<uint8_t> wasTrigger_;  // by proxy id: the trigger flag as last seen
  std::vector<ObjectId> moved_;      // scratch for the pose changes taken in Refresh
  bool rescanPoses_ = true;          // the next Refresh checks every pose (list incomplete)
  std::vector<Pair> pairs_, nextPairs_, freshPairs_;
  // The step's hand-out: exits and enters as events, then a stay each way for every pair that
  // lasted (kept as the pair's two handles). Kept so a step with many overlaps does not grow
  // them afresh.
  struct Batch {
    std::vector<TriggerEvent> events;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> stays;
  };
  std::vector<TriggerEvent> exits_, enters_;
  Batch batch_;
  Ref<SceneObject> pressed_;
  uint64_t seenPoseEpoch_ = 0, seenEdits_ = 0, seenHooksEpoch_ = 0;
  int64_t seenFrame_ = -1;
};

}  // namespace eng
