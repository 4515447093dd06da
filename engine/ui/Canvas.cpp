#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENG_REGISTER_COMPONENT(Canvas);

void Canvas::Fields(FieldVisitor& v) {
  v.Field("referenceResolution", referenceResolution);
  v.Field("match", match);
  v.Field("sortingOrder", sortingOrder);
}

void Canvas::OnEnable() { Engine::Get().ui().EnsureContributor(); }

float Canvas::scaleFactor() const {
  const Engine& e = Engine::Get();
  float ref = match == CanvasMatch::height ? referenceResolution.y : referenceResolution.x;
  float screen = static_cast<float>(match == CanvasMatch::height ? e.screenHeight() : e.screenWidth());
  if (!(ref > 0)) return 1;
  return screen / ref;
}

}  // namespace eng
