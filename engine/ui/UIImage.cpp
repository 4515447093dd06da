/*
 * Hands an image's saved values to a field visitor; tint is left out because UISystem rewrites it.
 */
#include "engine/ui/UIImage.h"

#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(UIImage);

void UIImage::Fields(FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("color", color);
  v.Field("fillAmount", fillAmount);
  v.Field("raycastTarget", raycastTarget);
}

}  // namespace eng
