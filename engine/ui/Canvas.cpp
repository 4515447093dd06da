#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENG_REGISTER_COMPONENT(Canvas);

namespace {
// Never freed: components held by other process-wide objects may outlive any static here.
std::vector<Canvas*>& Registry() {
  static auto* all = new std::vector<Canvas*>;
  return *all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }
// Written out (not defaulted) to register the copy; keep in step with the fields above.
Canvas::Canvas(const Canvas& o)
    : Component(o), referenceResolution(o.referenceResolution), match(o.match), sortingOrder(o.sortingOrder) {
  Registry().push_back(this);
}
Canvas::~Canvas() { std::erase(Registry(), this); }
const std::vector<Canvas*>& Canvas::Instances() { return Registry(); }

void Canvas::Fields(FieldVisitor& v) {
  v.Field("referenceResolution", referenceResolution);
  v.Field("match", match);
  v.Field("sortingOrder", sortingOrder);
}

void Canvas::OnEnable() { UISystem::Current()->EnsureContributor(); }

float Canvas::scaleFactor() const {
  const World& e = World::Get();
  float ref = match == CanvasMatch::height ? referenceResolution.y : referenceResolution.x;
  float screen = static_cast<float>(match == CanvasMatch::height ? e.screenHeight() : e.screenWidth());
  if (!(ref > 0)) return 1;
  return screen / ref;
}

}  // namespace eng
