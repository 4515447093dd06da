#pragma once
#include "engine/core/Math.h"

namespace eng {

/// A two-joint arm in the plane: a shoulder at the origin, an upper segment, an elbow, a lower
/// segment and the hand at its end. Angles are in degrees, counter-clockwise; the shoulder angle
/// is the upper segment's direction, the elbow angle the lower segment's turn from the upper one.
struct TwoJointArm {
  float upperLength = 1;
  float lowerLength = 1;
  float shoulderMin = -180, shoulderMax = 180;
  /// The elbow's range. The arm bends to the side of the range's larger end, and keeps that side:
  /// it never flips to the mirrored pose, also when the target passes through full stretch.
  float elbowMin = -170, elbowMax = 170;
};

struct TwoJointPose {
  float shoulder = 0;    ///< degrees
  float elbow = 0;       ///< degrees, relative to the upper segment
  Vec2 elbowAt{0, 0};    ///< the elbow, relative to the shoulder
  Vec2 end{0, 0};        ///< the hand, relative to the shoulder
  bool reached = false;  ///< the hand is on the target (within 1e-3 units)
};

/// The pose whose hand comes nearest to `target` (relative to the shoulder) within the arm's
/// limits. A target beyond reach stretches the arm towards it; a target at the shoulder itself
/// keeps `previousShoulder`. Lengths of zero or less are taken as 0.001.
TwoJointPose SolveTwoJoint(const TwoJointArm& arm, Vec2 target, float previousShoulder = 0);

/// Where the hand and elbow of `arm` are for the given joint angles.
TwoJointPose PoseOf(const TwoJointArm& arm, float shoulder, float elbow);

}  // namespace eng
