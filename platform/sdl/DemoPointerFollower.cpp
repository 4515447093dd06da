/*
 * Moves its object towards the held pointer at a capped speed and turns it, scaling both by frame
 * time; presses are counted even without a camera.
 */
#include "platform/sdl/DemoPointerFollower.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace eng::sdl {

void DemoPointerFollower::Fields(FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("spin", spin);
  v.Field("presses", presses);
  v.Field("held", held);
}

void DemoPointerFollower::Update() {
  if (Input::GetMouseButtonDown(0)) ++presses;
  held = Input::GetMouseButton(0);
  if (!held) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  SceneObject* o = gameObject();
  Vec3 target = cam->ScreenToWorldPoint(Input::mousePosition());
  Vec3 pos = o->position();
  Vec3 to{target.x - pos.x, target.y - pos.y, 0};
  float dist = glm::length(to);
  float step = speed * Time::deltaTime();
  // Landing on the target when it is within one step prevents overshoot. At speed 6 and 1/60 s a
  // step is 0.1, so a distance of 3 is covered by a thirtieth. Depth stays unchanged.
  o->SetPosition(dist <= step || dist <= 0 ? Vec3{target.x, target.y, pos.z} : pos + to * (step / dist));
  Vec3 e = o->localEulerAngles();
  o->SetLocalEulerAngles({e.x, e.y + spin * Time::deltaTime(), e.z});
}

}  // namespace eng::sdl
