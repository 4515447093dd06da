#include "game/placement/ButtonClearance.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/common/Queries.h"

namespace game {

namespace {
/// Screen pixels left between a button's edge and an object moved out from under it.
constexpr float kClearancePx = 12.0f;

/// The object's drawn bounds in screen pixels (its own sprites, without what it holds).
eng::Bounds ScreenBoundsOf(eng::SceneObject& o, const eng::Camera& cam) {
  eng::Bounds world;
  bool any = false;
  if (auto* sr = o.GetComponent<eng::SpriteRenderer>()) {
    world = sr->bounds();
    any = true;
  }
  if (!any) world = eng::Bounds{Vec2Of(o.position()), Vec2Of(o.position())};
  eng::Vec3 a = cam.WorldToScreenPoint({world.min.x, world.min.y, 0});
  eng::Vec3 b = cam.WorldToScreenPoint({world.max.x, world.max.y, 0});
  return eng::Bounds{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}
}  // namespace

bool KeepClearOfButtons(eng::SceneObject& object) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;
  eng::Engine& engine = eng::Engine::Get();
  eng::Bounds mine = ScreenBoundsOf(object, *cam);
  // Sample the object's outline and middle: a button over any of them covers it.
  const eng::Vec2 samples[] = {mine.center(),
                               {mine.min.x, mine.min.y},
                               {mine.max.x, mine.min.y},
                               {mine.min.x, mine.max.y},
                               {mine.max.x, mine.max.y},
                               {mine.center().x, mine.min.y},
                               {mine.center().x, mine.max.y}};
  for (const eng::Vec2& s : samples) {
    eng::SceneObject* hit = engine.ui().HitTest(s);
    if (!hit) continue;
    // The element hit may be the button's image or a label inside it.
    eng::SceneObject* button = hit;
    while (button && !button->GetComponent<eng::UIButton>()) button = button->parent();
    if (!button) continue;
    eng::Bounds r = eng::UIRect::ScreenRectOf(button);
    float toRight = r.max.x + kClearancePx - mine.min.x;  // shift that clears it on the right
    float toLeft = r.min.x - kClearancePx - mine.max.x;   // (negative) shift that clears it on the left
    float width = static_cast<float>(engine.screenWidth());
    bool rightFits = mine.max.x + toRight <= width;
    bool leftFits = mine.min.x + toLeft >= 0;
    float shift = (rightFits && (!leftFits || toRight <= -toLeft)) ? toRight : toLeft;
    eng::Vec3 here = cam->WorldToScreenPoint(object.position());
    eng::Vec3 to = cam->ScreenToWorldPoint({here.x + shift, here.y, here.z});
    eng::Tweens::Move(&object, eng::Vec3(to.x, object.position().y, object.position().z), kTravelToPoint);
    return true;
  }
  return false;
}

}  // namespace game
