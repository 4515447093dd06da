#include "engine/ui/UIRect.h"

#include "engine/anim/AnimationProperty.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace eng {

ENG_REGISTER_COMPONENT(UIRect);

namespace {

// Animation clips may move an element's anchors (fractions of its parent, the same on every
// screen): a drape that slides off to its side goes exactly its own width on any shape of screen.
template <Vec2 UIRect::*Anchor, int Axis>
void SetAnchor(SceneObject& o, SpriteRenderer*, float v) {
  if (UIRect* r = o.GetComponent<UIRect>()) (Axis == 0 ? (r->*Anchor).x : (r->*Anchor).y) = v;
}

[[maybe_unused]] const bool g_anchorTracks = [] {
  using K = AnimationProperty::Kind;
  bool ok = true;
  ok &= AnimationProperty::Add({"anchorMin.x", K::number, false, &SetAnchor<&UIRect::anchorMin, 0>});
  ok &= AnimationProperty::Add({"anchorMin.y", K::number, false, &SetAnchor<&UIRect::anchorMin, 1>});
  ok &= AnimationProperty::Add({"anchorMax.x", K::number, false, &SetAnchor<&UIRect::anchorMax, 0>});
  ok &= AnimationProperty::Add({"anchorMax.y", K::number, false, &SetAnchor<&UIRect::anchorMax, 1>});
  return ok;
}();

}  // namespace

void UIRect::Fields(FieldVisitor& v) {
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("pivot", pivot);
  v.Field("anchoredPosition", anchoredPosition);
  v.Field("size", size);
}

Bounds UIRect::Place(const Bounds& parent, float scale) const {
  Vec2 span = parent.size();
  Vec2 lo = parent.min + anchorMin * span;
  Vec2 hi = parent.min + anchorMax * span;
  Vec2 extent = (hi - lo) + size * scale;
  Vec2 at = lo + (hi - lo) * pivot + anchoredPosition * scale;
  // The object's local scale (x and y) grows or shrinks the rectangle about its pivot: a pulsing
  // button scales in place, and children anchored inside follow the scaled rectangle.
  if (const SceneObject* o = gameObject()) {
    const Vec3 s = o->localScale();
    extent = {extent.x * s.x, extent.y * s.y};
  }
  Bounds b;
  b.min = at - extent * pivot;
  b.max = b.min + extent;
  return b;
}

namespace {
Bounds Screen() {
  const World& e = World::Get();
  Bounds b;
  b.max = {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
  return b;
}
}  // namespace

Bounds UIRect::ScreenRectOf(const SceneObject* o) {
  if (!o || o->GetComponent<Canvas>()) return Screen();
  Bounds parent = ScreenRectOf(o->parent());
  if (const UIRect* r = o->GetComponent<UIRect>()) {
    const Canvas* c = o->GetComponentInParent<Canvas>(true);
    return r->Place(parent, c ? c->scaleFactor() : 1.0f);
  }
  return parent;
}

Bounds UIRect::screenRect() const { return ScreenRectOf(gameObject()); }

}  // namespace eng
