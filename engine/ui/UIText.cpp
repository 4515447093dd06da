/*
 * Exposes a label's values to field visitors by name; UISystem reads the same members when drawing
 * and hit testing.
 */
#include "engine/ui/UIText.h"

#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(UIText);

void UIText::Fields(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("fontSize", fontSize);
  v.Field("color", color);
  v.Field("alignment", alignment);
  v.Field("raycastTarget", raycastTarget);
}

}  // namespace eng
