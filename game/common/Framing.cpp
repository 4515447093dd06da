/*
 * Works out from camera and object data what a camera shows and where UI elements fall, for a
 * screen size passed in as a parameter. ToScreen builds on ViewOn, while ScreenRectOn walks up the
 * parents and lays the rectangles out on the way back down. Tap points come from a process-wide
 * list that AddTapPoints fills and TapPointsUnder reads, so a lister counts only in calls made
 * after it was added.
 */
#include "game/common/Framing.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace game::framing {

std::string Screen::Describe() const {
  return std::string("a ") + name + " screen (" + std::to_string(w) + "x" + std::to_string(h) + ")";
}

// orthographicSize is half the view's height and the width follows from the aspect: size 3 on
// 1024x768 gives halfW 4, a view 8 wide and 6 high.
eng::Bounds ViewOn(const eng::Camera& cam, const Screen& s) {
  const eng::Vec3 c = cam.gameObject()->position();
  const float halfH = cam.orthographicSize, halfW = halfH * s.aspect();
  return {{c.x - halfW, c.y - halfH}, {c.x + halfW, c.y + halfH}};
}

eng::Vec2 ToScreen(const eng::Camera& cam, const eng::Vec3& p, const Screen& s) {
  const eng::Bounds view = ViewOn(cam, s);
  const eng::Vec2 size = view.size();
  // An empty view would make the divisions below divide by zero, so the screen's centre is
  // returned instead.
  if (size.x <= 0 || size.y <= 0) return {s.w * 0.5f, s.h * 0.5f};
  return {(p.x - view.min.x) / size.x * static_cast<float>(s.w),
          (p.y - view.min.y) / size.y * static_cast<float>(s.h)};
}

namespace {
std::vector<TapPointLister>& Listers() {
  static std::vector<TapPointLister> listers;
  return listers;
}

// What Canvas::scaleFactor gives on the screen `s`.
float ScaleOn(const eng::Canvas& c, const Screen& s) {
  const bool byHeight = c.match == eng::CanvasMatch::height;
  const float ref = byHeight ? c.referenceResolution.y : c.referenceResolution.x;
  // Written as a negation so that NaN also ends up here, not only zero and negative sizes.
  if (!(ref > 0)) return 1;
  return static_cast<float>(byHeight ? s.h : s.w) / ref;
}
}  // namespace

eng::Bounds ScreenRectOn(const eng::SceneObject* o, const Screen& s) {
  if (!o || o->GetComponent<eng::Canvas>())
    return {{0, 0}, {static_cast<float>(s.w), static_cast<float>(s.h)}};
  const eng::Bounds parent = ScreenRectOn(o->parent(), s);
  if (const auto* r = o->GetComponent<eng::UIRect>()) {
    const auto* c = o->GetComponentInParent<eng::Canvas>(true);
    return r->Place(parent, c ? ScaleOn(*c, s) : 1.0f);
  }
  return parent;
}

bool SwitchedOn(const eng::SceneObject& o) {
  for (const eng::SceneObject* p = &o; p; p = p->parent())
    if (!p->activeSelf()) return false;
  return true;
}

float CanvasScaleOn(const eng::SceneObject* o, const Screen& s) {
  const auto* c = o ? o->GetComponentInParent<eng::Canvas>(true) : nullptr;
  return c ? ScaleOn(*c, s) : 1.0f;
}

void AddTapPoints(TapPointLister lister) { Listers().push_back(std::move(lister)); }

std::vector<TapPoint> TapPointsUnder(const std::vector<const eng::SceneObject*>& roots) {
  std::vector<TapPoint> all;
  for (const TapPointLister& list : Listers()) list(roots, all);
  // Filtered once after the listers ran, so a lister need not leave out null or switched-off
  // objects itself.
  std::erase_if(all, [](const TapPoint& t) { return !t.object || !SwitchedOn(*t.object); });
  return all;
}

const eng::Camera* MainCameraUnder(const std::vector<const eng::SceneObject*>& roots) {
  for (const eng::SceneObject* r : roots)
    for (const eng::Camera* cam : r->GetComponentsInChildren<eng::Camera>(true))
      if (cam->gameObject()->CompareTag("MainCamera")) return cam;
  return nullptr;
}

}  // namespace game::framing
