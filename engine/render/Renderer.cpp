/*
 * Registers the two sorting fields and resolves the layer name lazily, so sortingLayerName can be
 * assigned directly: the next index request notices the change.
 */
#include "engine/render/Renderer.h"

#include "engine/render/SortingLayers.h"

namespace eng {

void Renderer::Fields(FieldVisitor& v) {
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
}

int Renderer::sortingLayerIndex() const {
  if (cachedLayerIndex_ < 0 || cachedLayerName_ != sortingLayerName) {
    cachedLayerName_ = sortingLayerName;
    cachedLayerIndex_ = SortingLayers::IndexOf(sortingLayerName);
  }
  return cachedLayerIndex_;
}

}  // namespace eng
