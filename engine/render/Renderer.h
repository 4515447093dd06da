#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

/// Base of everything the RenderSystem draws from the scene (SpriteRenderer, LineRenderer):
/// a sorting layer by name and a sorting order. Not usable on its own.
class Renderer : public Component {
  ENG_ABSTRACT_COMPONENT(Renderer)
 public:
  /// One of "Default", "Character_Layer", "Drag_Layer"; an unknown name sorts as "Default".
  std::string sortingLayerName = "Default";
  /// Order inside the layer; higher draws on top.
  int sortingOrder = 0;

  /// Registers sortingLayerName and sortingOrder; derived classes call it from their Fields.
  void Fields(FieldVisitor& v) override;
  /// Index of sortingLayerName, back to front (0 for unknown names, warned once per name).
  int sortingLayerIndex() const;
  /// World-space axis-aligned box of what the renderer draws.
  virtual Bounds bounds() const = 0;
  /// Appends this frame's items with `key` to `list` (nothing when there is nothing to draw).
  virtual void Emit(DrawList& list, const SortKey& key) const = 0;

 private:
  // Sorting-layer lookups are cached on the name, so the per-frame cost is one string compare.
  mutable std::string cachedLayerName_;
  mutable int cachedLayerIndex_ = -1;
};

}  // namespace eng
