#include "engine/ui/UIButton.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(UIButton);

namespace {
// Never freed: components held by other process-wide objects may outlive any static here.
std::vector<UIButton*>& Registry() {
  static auto* all = new std::vector<UIButton*>;
  return *all;
}
}  // namespace

UIButton::UIButton() { Registry().push_back(this); }
// Written out (not defaulted) to register the copy; keep in step with the fields in the header.
UIButton::UIButton(const UIButton& o)
    : Component(o),
      onClick(o.onClick),
      interactable(o.interactable),
      targetImage(o.targetImage),
      normalColor(o.normalColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor) {
  Registry().push_back(this);
}
UIButton::~UIButton() { std::erase(Registry(), this); }
const std::vector<UIButton*>& UIButton::Instances() { return Registry(); }

void UIButton::Fields(FieldVisitor& v) {
  v.Field("interactable", interactable);
  v.Field("targetImage", targetImage);
  v.Field("normalColor", normalColor);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
}

UIImage* UIButton::image() const {
  if (UIImage* i = targetImage.get()) return i;
  return GetComponent<UIImage>();
}

}  // namespace eng
