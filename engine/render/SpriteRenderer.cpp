#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::Fields(FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("color", color);
  v.Field("flipX", flipX);
  v.Field("flipY", flipY);
  v.Field("drawMode", drawMode);
  v.Field("size", size);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
}

Bounds SpriteRenderer::bounds() const {
  // Placeholder until the renderer lands: a point at the position.
  Vec3 p = gameObject()->position();
  return {{p.x, p.y}, {p.x, p.y}};
}

}  // namespace eng
