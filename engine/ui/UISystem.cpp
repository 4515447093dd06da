#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

namespace eng {

namespace {
bool Contains(const Bounds& b, Vec2 p) {
  return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// The components of `all` that World::FindComponents would return, in the same order: those on
/// active objects of this engine's scene and not being destroyed, depth first in hierarchy order,
/// then in component order on one object. A scene has few canvases and buttons, so ranking these
/// few is far cheaper than walking (and type-testing) every object of a big scene each frame.
template <class T>
std::vector<T*> InScene(const World& world, const std::vector<T*>& all) {
  struct Ranked {
    std::vector<size_t> path;  // sibling indices from the scene root down
    size_t slot;               // index among the object's components
    T* component;
  };
  std::vector<Ranked> found;
  for (T* c : all) {
    const SceneObject* o = c->gameObject();
    if (!o || c->pendingDestroy() || !o->inWorld() || !o->activeInHierarchy()) continue;
    const auto& comps = o->components();
    size_t slot = 0;
    while (slot < comps.size() && comps[slot].get() != c) ++slot;
    if (slot == comps.size()) continue;
    std::vector<size_t> path;
    bool inThisScene = false;
    for (const SceneObject* s = o; s; s = s->parent()) {
      const auto& siblings = s->parent() ? s->parent()->children() : world.roots();
      size_t i = 0;
      while (i < siblings.size() && siblings[i].get() != s) ++i;
      if (i == siblings.size()) break;
      path.push_back(i);
      inThisScene = s->parent() == nullptr;
    }
    if (!inThisScene) continue;  // another engine's scene
    std::reverse(path.begin(), path.end());
    found.push_back({std::move(path), slot, c});
  }
  // A parent's path is a prefix of its children's, so it sorts first: depth-first order.
  std::sort(found.begin(), found.end(), [](const Ranked& a, const Ranked& b) {
    return a.path != b.path ? a.path < b.path : a.slot < b.slot;
  });
  std::vector<T*> out;
  out.reserve(found.size());
  for (const Ranked& r : found) out.push_back(r.component);
  return out;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout

void UISystem::Collect() {
  elements_.clear();
  struct Root {
    Canvas* canvas;
    size_t order;
  };
  std::vector<Root> roots;
  for (Canvas* c : InScene(world_, Canvas::Instances())) {
    if (!c->isActiveAndEnabled()) continue;
    const SceneObject* p = c->gameObject()->parent();
    if (p && p->GetComponentInParent<Canvas>()) continue;  // nested: drawn with its outer canvas
    roots.push_back({c, roots.size()});
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  Bounds screen;
  screen.max = {static_cast<float>(world_.screenWidth()), static_cast<float>(world_.screenHeight())};
  for (const Root& r : roots) Walk(r.canvas->gameObject(), screen, r.canvas->scaleFactor());
}

namespace {
constexpr uint8_t kRect = 1, kCanvas = 2, kImage = 4, kText = 8;
}  // namespace

uint8_t UISystem::KindOf(const Component* c) {
  // A class that does not name itself inherits its base's name, and is then a kind of that base,
  // so the cached answer stays right for it.
  auto [it, inserted] = kinds_.try_emplace(c->TypeName(), uint8_t{0});
  if (inserted)
    it->second = static_cast<uint8_t>(
        (dynamic_cast<const UIRect*>(c) ? kRect : 0) | (dynamic_cast<const Canvas*>(c) ? kCanvas : 0) |
        (dynamic_cast<const UIImage*>(c) ? kImage : 0) | (dynamic_cast<const UIText*>(c) ? kText : 0));
  return it->second;
}

void UISystem::Walk(SceneObject* o, const Bounds& parent, float scale) {
  if (!o->activeInHierarchy()) return;
  // The first of each kind on the object (as GetComponent finds it), in one pass.
  UIRect* r = nullptr;
  UIImage* image = nullptr;
  UIText* text = nullptr;
  bool canvas = false;
  for (const auto& comp : o->components()) {
    Component* c = comp.get();
    if (c->pendingDestroy()) continue;
    const uint8_t kind = KindOf(c);
    if (!kind) continue;
    if ((kind & kRect) && !r) r = dynamic_cast<UIRect*>(c);
    if (kind & kCanvas) canvas = true;
    if ((kind & kImage) && !image) image = dynamic_cast<UIImage*>(c);
    if ((kind & kText) && !text) text = dynamic_cast<UIText*>(c);
  }
  Bounds rect = parent;
  if (r && !canvas) rect = r->Place(parent, scale);
  if (image && !image->enabled()) image = nullptr;
  if (text && !text->enabled()) text = nullptr;
  if (image || text) elements_.push_back({o, image, text, rect, scale});
  for (const auto& ch : o->children()) Walk(ch.get(), rect, scale);
}

// ---------------------------------------------------------------------------------------------
// Events

SceneObject* UISystem::HitTest(Vec2 p) {
  Collect();
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    bool takes = (it->image && it->image->raycastTarget) || (it->text && it->text->raycastTarget);
    if (takes && Contains(it->rect, p)) return it->object;
  }
  return nullptr;
}

UIButton* UISystem::ButtonOf(SceneObject* o) const {
  for (; o; o = o->parent()) {
    if (UIButton* b = o->GetComponent<UIButton>(); b && b->isActiveAndEnabled()) return b;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void UISystem::ProcessEvents() {
  EnsureContributor();
  Vec3 m = Input::mousePosition();
  SceneObject* hit = HitTest({m.x, m.y});
  over_ = hit != nullptr;
  UIButton* under = hit ? ButtonOf(hit) : nullptr;

  if (Input::GetMouseButtonDown(0)) {
    // A press on a button selects it; a press anywhere else (outside the UI or on plain UI)
    // clears the selection, before any behaviour sees the touch.
    if (under && under->interactable) {
      pressed_ = Ref<UIButton>(under);
      selected_ = Ref<SceneObject>(under->gameObject());
    } else {
      pressed_ = nullptr;
      selected_ = nullptr;
    }
  }
  UIButton* pressed = pressed_.get();
  pressedOver_ = pressed && under == pressed;
  bool clicked = false;
  if (Input::GetMouseButtonUp(0) && pressed) {
    bool cancelled = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Canceled;
    clicked = !cancelled && under == pressed && pressed->interactable && pressed->isActiveAndEnabled();
    pressed_ = nullptr;
    pressedOver_ = false;
  }
  UpdateTints();
  if (clicked) pressed->onClick.Invoke();  // last: a handler may change or destroy the UI
}

void UISystem::UpdateTints() {
  for (UIButton* b : InScene(world_, UIButton::Instances())) {
    UIImage* img = b->image();
    if (!img) continue;
    if (!b->interactable) {
      img->tint = b->disabledColor;
    } else if (b == pressed_.get() && pressedOver_) {
      img->tint = b->pressedColor;
    } else {
      img->tint = b->normalColor;
    }
  }
}

bool UISystem::IsPointerOverUI() const { return over_; }
SceneObject* UISystem::selected() const { return selected_.get(); }
void UISystem::SetSelected(SceneObject* object) { selected_ = Ref<SceneObject>(object); }
UIButton* UISystem::pressedButton() const { return pressed_.get(); }

// ---------------------------------------------------------------------------------------------
// Drawing

void UISystem::EnsureContributor() {
  if (contributing_) return;
  contributing_ = true;
  // The render system goes before this system when the engine is torn down, so the token is
  // never removed by hand.
  RenderSystem::Current()->AddContributor([this](DrawList& list) { Emit(list); });
}

void UISystem::Emit(DrawList& list) {
  Collect();
  texts_.clear();
  // Screen-space items keep their order into the final list, so counting them places each label.
  size_t screenItems = 0;
  for (const DrawItem& it : list)
    if (it.screenSpace) ++screenItems;
  for (const Element& e : elements_) {
    if (UIImage* img = e.image) {
      float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
      if (fill > 0) {
        const Bounds& r = e.rect;
        float right = r.min.x + (r.max.x - r.min.x) * fill;
        DrawItem& item = list.AddQuad(
            {Vec2{r.min.x, r.min.y}, Vec2{right, r.min.y}, Vec2{right, r.max.y}, Vec2{r.min.x, r.max.y}},
            Mul(img->color, img->tint), true);
        item.uv = {Vec2{0, 1}, Vec2{fill, 1}, Vec2{fill, 0}, Vec2{0, 0}};
        if (img->sprite) {
          item.texture = img->sprite->texture;
          item.textureId = img->sprite->textureId();
        }
        item.source = img;
        ++screenItems;
      }
    }
    if (UIText* t = e.text; t && !t->text.empty()) {
      texts_.push_back({t->text, e.rect, static_cast<float>(t->fontSize) * e.scale, t->color, t->alignment, t,
                        screenItems});
    }
  }
}

}  // namespace eng
