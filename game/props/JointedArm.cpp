/*
 * Poses a two-part arm towards a target. Start repairs the lengths and reads the first shoulder
 * angle, then Follow solves and writes the pose, there and in every LateUpdate; pose_ hands each
 * solve the previous shoulder angle.
 */
#include "game/props/JointedArm.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

ENG_REGISTER_COMPONENT(JointedArm);

void JointedArm::Fields(eng::FieldVisitor& v) {
  v.Field("target", target);
  v.Field("upperArm", upperArm);
  v.Field("foreArm", foreArm);
  v.Field("upperLength", upperLength);
  v.Field("lowerLength", lowerLength);
  v.Field("shoulderMin", shoulderMin);
  v.Field("shoulderMax", shoulderMax);
  v.Field("elbowMin", elbowMin);
  v.Field("elbowMax", elbowMax);
}

eng::TwoJointArm JointedArm::Arm() const {
  eng::TwoJointArm a;
  a.upperLength = upperLength;
  a.lowerLength = lowerLength;
  a.shoulderMin = shoulderMin;
  a.shoulderMax = shoulderMax;
  a.elbowMin = elbowMin;
  a.elbowMax = elbowMax;
  return a;
}

void JointedArm::Start() {
  if (upperLength <= 0 || lowerLength <= 0) {
    eng::Log::Warning("JointedArm on " + gameObject()->name +
                      ": segment lengths must be above 0; 1 is used for a bad one");
    if (upperLength <= 0) upperLength = 1;
    if (lowerLength <= 0) lowerLength = 1;
  }
  pose_.shoulder = upperArm ? upperArm->localEulerAngles().z : 90;
  // Brings the angle into the signed form the limits use: 350 becomes -10.
  if (pose_.shoulder > 180) pose_.shoulder -= 360;
  Follow();
}

void JointedArm::LateUpdate() { Follow(); }

void JointedArm::Follow() {
  if (!target || !upperArm || !foreArm) return;
  eng::Vec3 base = upperArm->position();
  eng::Vec3 t = target->position();
  pose_ = eng::SolveTwoJoint(Arm(), {t.x - base.x, t.y - base.y}, pose_.shoulder);
  upperArm->SetLocalEulerAngles({0, 0, pose_.shoulder});
  // Written on every solve, so the elbow stays at the upper arm's end even if upperLength changes.
  foreArm->SetLocalPosition({upperLength, 0, 0});
  foreArm->SetLocalEulerAngles({0, 0, pose_.elbow});
  // The end is relative to the shoulder: base (2, 1) and end (1.5, 0.5) put the target at (3.5,
  // 1.5). Its own z is kept.
  if (!pose_.reached) target->SetPosition({base.x + pose_.end.x, base.y + pose_.end.y, t.z});
}

}  // namespace game
