// The two-joint arm: the hand reaches what is in reach, stretches towards what is not, keeps its
// joints inside their limits and never mirrors its bend, also through full stretch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TwoJointArm.h"

namespace eng {
namespace {

TwoJointArm Arm() {
  TwoJointArm a;
  a.upperLength = 2;
  a.lowerLength = 1.5f;
  a.shoulderMin = -10;
  a.shoulderMax = 170;
  a.elbowMin = -5;
  a.elbowMax = 150;
  return a;
}

struct ReachCase {
  const char* name;
  Vec2 target;
  bool reached;
  float endDistance;  // expected distance of the hand from the shoulder
};

class TwoJointReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(TwoJointReach, HandGoesToTheTargetOrAsNearAsItCan) {
  const ReachCase& c = GetParam();
  TwoJointArm arm = Arm();
  TwoJointPose p = SolveTwoJoint(arm, c.target);
  EXPECT_EQ(p.reached, c.reached);
  EXPECT_NEAR(glm::length(p.end), c.endDistance, 2e-3f);
  if (c.reached) {
    EXPECT_NEAR(p.end.x, c.target.x, 1e-3f);
    EXPECT_NEAR(p.end.y, c.target.y, 1e-3f);
  }
  // The pose is what its angles say.
  TwoJointPose check = PoseOf(arm, p.shoulder, p.elbow);
  EXPECT_NEAR(check.end.x, p.end.x, 1e-4f);
  EXPECT_NEAR(check.end.y, p.end.y, 1e-4f);
  EXPECT_NEAR(glm::length(p.elbowAt), arm.upperLength, 1e-4f);
  EXPECT_NEAR(glm::length(p.end - p.elbowAt), arm.lowerLength, 1e-4f);
  // Joints inside their limits.
  EXPECT_GE(p.shoulder, arm.shoulderMin - 1e-3f);
  EXPECT_LE(p.shoulder, arm.shoulderMax + 1e-3f);
  EXPECT_GE(p.elbow, arm.elbowMin - 1e-3f);
  EXPECT_LE(p.elbow, arm.elbowMax + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoJointReach,
    ::testing::Values(ReachCase{"InReachUpRight", {1.5f, 2.0f}, true, 2.5f},
                      ReachCase{"InReachNear", {0.8f, 0.9f}, true, std::sqrt(0.64f + 0.81f)},
                      ReachCase{"FullStretch", {3.5f * 0.6f, 3.5f * 0.8f}, true, 3.5f},
                      // beyond reach: stretched out towards it
                      ReachCase{"BeyondReach", {6, 8}, false, 3.5f},
                      // nearer than the folded arm can come: as folded as the elbow allows
                      ReachCase{"InsideFoldLimit",
                                {0.3f, 0.3f},
                                false,
                                std::sqrt(4 + 2.25f + 2 * 2 * 1.5f * std::cos(150 * kDeg2Rad))},
                      // below the shoulder's lower limit: the shoulder stops there
                      ReachCase{"BelowShoulderLimit", {2, -3}, false, 3.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TwoJoint, StretchedTowardsAnUnreachableTargetAlongItsDirection) {
  TwoJointPose p = SolveTwoJoint(Arm(), {6, 8});
  EXPECT_NEAR(p.end.x, 3.5f * 0.6f, 2e-3f);
  EXPECT_NEAR(p.end.y, 3.5f * 0.8f, 2e-3f);
  EXPECT_NEAR(p.elbow, 0, 0.5f);
}

TEST(TwoJoint, NoFlipThroughFullStretch) {
  // The target walks straight out along one direction, through full stretch and back: the bend
  // stays on one side, and the elbow and the hand move on without a jump (a mirrored pose would
  // throw the elbow across the line to the target).
  TwoJointArm arm = Arm();
  Vec2 dir{0.6f, 0.8f};
  TwoJointPose last = SolveTwoJoint(arm, dir * 1.0f);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i <= 200; ++i) {
      float r = pass == 0 ? 1.0f + i * 0.02f : 5.0f - i * 0.02f;
      TwoJointPose p = SolveTwoJoint(arm, dir * r, last.shoulder);
      EXPECT_GE(p.elbow, -1e-3f) << "the elbow bends to its own side only, at r = " << r;
      // the elbow stays on the same side of the line from the shoulder to the target
      float cross = dir.x * p.elbowAt.y - dir.y * p.elbowAt.x;
      EXPECT_LE(cross, 1e-3f) << "at r = " << r;
      EXPECT_LT(glm::length(p.end - last.end), 0.05f) << "the hand moves on smoothly at r = " << r;
      EXPECT_LT(std::fabs(p.shoulder - last.shoulder), 8.0f) << "no jump at r = " << r;
      last = p;
    }
  }
}

TEST(TwoJoint, TargetOnTheShoulderKeepsThePreviousDirection) {
  TwoJointPose p = SolveTwoJoint(Arm(), {0, 0}, 40);
  EXPECT_FLOAT_EQ(p.shoulder, 40);
  EXPECT_FLOAT_EQ(p.elbow, 150);
}

TEST(TwoJoint, BadLengthsAreTakenAsTiny) {
  TwoJointArm arm = Arm();
  arm.upperLength = -1;
  arm.lowerLength = 0;
  TwoJointPose p = SolveTwoJoint(arm, {1, 1});
  EXPECT_TRUE(std::isfinite(p.end.x) && std::isfinite(p.end.y));
  EXPECT_LE(glm::length(p.end), 0.0021f);
}

}  // namespace
}  // namespace eng
