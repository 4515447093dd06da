#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

namespace eng {

ENG_REGISTER_COMPONENT(Camera);

void Camera::Fields(FieldVisitor& v) {
  v.Field("orthographicSize", orthographicSize);
  v.Field("backgroundColor", backgroundColor);
}

Camera* Camera::main() {
  Engine& e = Engine::Get();
  Camera* first = nullptr;
  for (Camera* c : e.FindComponents<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const {
  Engine& e = Engine::Get();
  return static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  Engine& e = Engine::Get();
  float h = orthographicSize * 2, w = h * aspect();
  Vec3 c = gameObject()->position();
  return {c.x + (s.x / e.screenWidth() - 0.5f) * w, c.y + (s.y / e.screenHeight() - 0.5f) * h, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p) const {
  Engine& e = Engine::Get();
  float h = orthographicSize * 2, w = h * aspect();
  Vec3 c = gameObject()->position();
  return {((p.x - c.x) / w + 0.5f) * e.screenWidth(), ((p.y - c.y) / h + 0.5f) * e.screenHeight(), 0};
}

Bounds Camera::ViewBounds() const {
  float h = orthographicSize, w = h * aspect();
  Vec3 c = gameObject()->position();
  return {{c.x - w, c.y - h}, {c.x + w, c.y + h}};
}

}  // namespace eng
