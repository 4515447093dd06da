#include "engine/core/TwoJointArm.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

float Wrap180(float deg) {
  deg = std::fmod(deg + 180.0f, 360.0f);
  if (deg < 0) deg += 360.0f;
  return deg - 180.0f;
}

// The shoulder angle that points the hand, for a fixed elbow, straight at `target`.
float AimShoulder(const TwoJointArm& arm, Vec2 target, float elbowDeg) {
  float e = elbowDeg * kDeg2Rad;
  float hx = arm.upperLength + arm.lowerLength * std::cos(e);
  float hy = arm.lowerLength * std::sin(e);
  return (std::atan2(target.y, target.x) - std::atan2(hy, hx)) * kRad2Deg;
}

// The shoulder clamped into its range, by the shortest way round.
float ClampShoulder(const TwoJointArm& arm, float deg) {
  float lo = std::min(arm.shoulderMin, arm.shoulderMax), hi = std::max(arm.shoulderMin, arm.shoulderMax);
  if (hi - lo >= 360.0f) return Wrap180(deg);
  // Bring the angle to the turn nearest the middle of the range, then clamp.
  float mid = (lo + hi) * 0.5f;
  float d = mid + Wrap180(deg - mid);
  return std::clamp(d, lo, hi);
}

}  // namespace

TwoJointPose PoseOf(const TwoJointArm& arm, float shoulder, float elbow) {
  TwoJointPose p;
  p.shoulder = shoulder;
  p.elbow = elbow;
  float s = shoulder * kDeg2Rad, t = (shoulder + elbow) * kDeg2Rad;
  p.elbowAt = {arm.upperLength * std::cos(s), arm.upperLength * std::sin(s)};
  p.end = p.elbowAt + Vec2{arm.lowerLength * std::cos(t), arm.lowerLength * std::sin(t)};
  return p;
}

TwoJointPose SolveTwoJoint(const TwoJointArm& given, Vec2 target, float previousShoulder) {
  TwoJointArm arm = given;
  arm.upperLength = std::max(arm.upperLength, 0.001f);
  arm.lowerLength = std::max(arm.lowerLength, 0.001f);
  const float l1 = arm.upperLength, l2 = arm.lowerLength;
  const float eLo = std::min(arm.elbowMin, arm.elbowMax), eHi = std::max(arm.elbowMin, arm.elbowMax);
  // The bend side: the side with more room. Fixed per arm, so the pose never mirrors.
  const float side = std::fabs(eHi) >= std::fabs(eLo) ? 1.0f : -1.0f;

  float d = std::sqrt(target.x * target.x + target.y * target.y);
  if (d < 1e-6f) {
    // Nothing to aim at: fold as far as allowed, keeping the shoulder where it was.
    float elbow = side > 0 ? eHi : eLo;
    TwoJointPose p = PoseOf(arm, ClampShoulder(arm, previousShoulder), elbow);
    p.reached = glm::length(p.end - target) < 1e-3f;
    return p;
  }

  // The elbow from the law of cosines, for the distance clamped to what the arm can span.
  float reach = std::clamp(d, std::fabs(l1 - l2), l1 + l2);
  float c = std::clamp((reach * reach - l1 * l1 - l2 * l2) / (2 * l1 * l2), -1.0f, 1.0f);
  float elbow = side * std::acos(c) * kRad2Deg;
  elbow = std::clamp(elbow, eLo, eHi);
  float shoulder = ClampShoulder(arm, AimShoulder(arm, target, elbow));

  // With the shoulder at its limit, the elbow alone may still bring the hand nearer: try the
  // elbow's range in small steps and keep the nearest (a few dozen evaluations, no allocation).
  TwoJointPose best = PoseOf(arm, shoulder, elbow);
  float bestDist = glm::length(best.end - target);
  if (bestDist > 1e-3f) {
    // Only the bend side's part of the range: the arm never mirrors to reach.
    const float sLo = side > 0 ? std::max(eLo, 0.0f) : eLo, sHi = side > 0 ? eHi : std::min(eHi, 0.0f);
    const int steps = 36;
    for (int i = 0; i <= steps; ++i) {
      float e = sLo + (sHi - sLo) * static_cast<float>(i) / steps;
      float s = ClampShoulder(arm, AimShoulder(arm, target, e));
      TwoJointPose p = PoseOf(arm, s, e);
      float dist = glm::length(p.end - target);
      if (dist < bestDist - 1e-5f) {
        best = p;
        bestDist = dist;
      }
    }
  }
  best.reached = bestDist < 1e-3f;
  return best;
}

}  // namespace eng
