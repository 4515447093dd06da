#include "engine/ui/UIButton.h"

#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(UIButton);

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
