#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TwoJointArm.h"

namespace game {

/// A two-joint arm (a desk lamp's arm) that follows its target within its limits: every late step
/// it turns `upperArm` (the shoulder, at the arm's base) and `foreArm` (the elbow, a child of the
/// upper arm at `upperLength` along its x axis) so that the arm's end, `upperLength + lowerLength`
/// at full stretch, comes as near to `target` as the joints allow. A target left out of reach is
/// brought back to the arm's end, so the next pull starts from where the arm is.
class JointedArm : public eng::Behaviour {
  ENG_COMPONENT(JointedArm)
 public:
  eng::Ref<eng::SceneObject> target;
  eng::Ref<eng::SceneObject> upperArm;
  eng::Ref<eng::SceneObject> foreArm;
  float upperLength = 1;
  float lowerLength = 1;
  /// Degrees, counter-clockwise from the base's x axis.
  float shoulderMin = 10, shoulderMax = 170;
  /// Degrees, the fore arm's turn from the upper arm; the arm bends towards the larger end.
  float elbowMin = -150, elbowMax = -10;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

  /// Solves once for the target's current position (what the late step does).
  void Follow();
  const eng::TwoJointPose& pose() const { return pose_; }

 private:
  eng::TwoJointArm Arm() const;
  eng::TwoJointPose pose_;
};

}  // namespace game
