#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/placement/Interactable.h"

namespace game {

class ThreadRenderer;

/// A draggable object on a thread (a kite, a balloon): the thread runs from a fixed point
/// (`startingStaticPoint`) through the thread's middle points to a point on the object
/// (`endingMovingPoint`), drawn by a copy of `ThreadTemplate` with its line renderer. However it
/// is dragged the object stays within `threadLength` of the fixed point (0: no limit). Its drop
/// settles on an accepted area under it, else it flies back home; either way the drag lock is
/// given back when it arrives.
class AttacherObjects : public Interactable {
  ENG_COMPONENT(AttacherObjects)
 public:
  /// Seconds of the slide to a point or back home.
  static constexpr float kSettleSeconds = 0.25f;

  eng::Ref<eng::SceneObject> startingStaticPoint;
  eng::Ref<eng::SceneObject> endingMovingPoint;
  /// Inactive template with a ThreadRenderer, its line renderer and its points.
  eng::Ref<eng::SceneObject> ThreadTemplate;
  eng::Color threadColor{0.24f, 0.17f, 0.31f, 1};
  float threadWidth = 0.05f;
  eng::Ref<ThreadRenderer> threadUsing;
  eng::Ref<eng::SceneObject> endPoint;
  eng::Vec3 initialPosition{0, 0, 0};
  /// The longest the thread gets: the carried end is held within it of the fixed point.
  float threadLength = 0;

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

  /// The object's own drop (replaces the common one).
  void InteractedWith() override;
  /// Home again: its start order, parent, scale and rotation, sliding to its first position.
  void ResetAttacherObject();
  /// Where the object may be when it wants to be at `wanted` (within the thread's length).
  eng::Vec3 OnThread(eng::Vec3 wanted) const;

 private:
  void DropThread();
  void FollowEnds();
};

}  // namespace game
