#include "game/common/Names.h"

#include "engine/physics/Layers.h"

namespace game {

namespace {
// Scene files name the interactable layer, so every engine of the program knows it from the start.
const bool kProjectLayers = [] {
  eng::Layers::DefineForProject(names::kInteractableLayerIndex, names::kInteractableLayer);
  return true;
}();
}  // namespace

void EnsureGameLayers() {
  if (eng::Layers::NameToLayer(names::kInteractableLayer) < 0)
    eng::Layers::Define(names::kInteractableLayerIndex, names::kInteractableLayer);
}

int InteractableLayer() {
  EnsureGameLayers();
  return eng::Layers::NameToLayer(names::kInteractableLayer);
}

}  // namespace game
