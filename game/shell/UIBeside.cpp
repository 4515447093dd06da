/*
 * Places a UI element over a world object's screen position, once per call, and leaves it
 * untouched if something needed is absent.
 */
#include "game/shell/UIBeside.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace game {

void KeepUIBeside(eng::SceneObject& ui, const eng::SceneObject& anchor) {
  auto* rect = ui.GetComponent<eng::UIRect>();
  auto* canvas = ui.GetComponentInParent<eng::Canvas>(true);
  eng::Camera* cam = eng::Camera::main();
  if (!rect || !canvas || !cam) return;
  float scale = canvas->scaleFactor();
  if (scale <= 0) return;
  eng::Vec3 screen = cam->WorldToScreenPoint(anchor.position());
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0.5f, 0.5f};
  // Screen pixels become canvas units: at scale 2, pixel (800, 600) gives (400, 300).
  rect->anchoredPosition = {screen.x / scale, screen.y / scale};
}

}  // namespace game
