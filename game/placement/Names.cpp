/*
 * Makes sure the interactable layer is defined, at its fixed index, before its number is looked up
 * and returned.
 */
#include "game/placement/Names.h"

#include "engine/physics/Layers.h"

namespace game {

void EnsureGameLayers() {
  if (eng::Layers::NameToLayer(names::kInteractableLayer) < 0)
    eng::Layers::Define(names::kInteractableLayerIndex, names::kInteractableLayer);
}

int InteractableLayer() {
  EnsureGameLayers();
  return eng::Layers::NameToLayer(names::kInteractableLayer);
}

}  // namespace game
