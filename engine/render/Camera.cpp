#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

ENG_REGISTER_COMPONENT(Camera);

namespace {
// Every camera that exists (templates and inactive ones too), in creation order.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> all;
  return all;
}
// A window being created or minimised can report 0; treat that as 1 pixel rather than divide by 0.
float ScreenW() { return static_cast<float>(std::max(World::Get().screenWidth(), 1)); }
float ScreenH() { return static_cast<float>(std::max(World::Get().screenHeight(), 1)); }
}  // namespace

Camera::Camera() { Registry().push_back(this); }
// Written out (not defaulted) to register the copy; keep in step with the fields.
Camera::Camera(const Camera& o)
    : Component(o), orthographicSize(o.orthographicSize), backgroundColor(o.backgroundColor) {
  Registry().push_back(this);
}
Camera::~Camera() { std::erase(Registry(), this); }

void Camera::Fields(FieldVisitor& v) {
  v.Field("orthographicSize", orthographicSize);
  v.Field("backgroundColor", backgroundColor);
}

Camera* Camera::main() {
  // Usually one camera qualifies, and then the scene's order does not matter.
  Camera* only = nullptr;
  int qualifying = 0;
  for (Camera* c : Registry()) {
    const SceneObject* o = c->gameObject();
    if (!o || !c->enabled() || !o->inWorld() || !o->activeInHierarchy()) continue;
    only = c;
    if (++qualifying > 1) break;
  }
  if (qualifying <= 1) return only;
  World& e = World::Get();
  Camera* first = nullptr;
  for (Camera* c : e.FindComponents<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const { return ScreenW() / ScreenH(); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  float h = orthographicSize * 2, w = h * aspect();
  Vec3 c = gameObject()->position();
  return {c.x + (s.x / ScreenW() - 0.5f) * w, c.y + (s.y / ScreenH() - 0.5f) * h, c.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p) const {
  float h = orthographicSize * 2, w = h * aspect();
  Vec3 c = gameObject()->position();
  // A zero-size view maps everything to the screen centre instead of dividing by zero.
  float sx = w != 0 ? (p.x - c.x) / w : 0.0f, sy = h != 0 ? (p.y - c.y) / h : 0.0f;
  return {(sx + 0.5f) * ScreenW(), (sy + 0.5f) * ScreenH(), p.z - c.z};
}

Bounds Camera::ViewBounds() const {
  float h = orthographicSize, w = h * aspect();
  Vec3 c = gameObject()->position();
  return {{c.x - w, c.y - h}, {c.x + w, c.y + h}};
}

}  // namespace eng
