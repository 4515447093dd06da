#pragma once

namespace game {

/// Names of layers and tags shared by the placement, input and character behaviours.
namespace names {
inline constexpr const char* kInteractableLayer = "InteractableObject";
inline constexpr int kInteractableLayerIndex = 8;
inline constexpr const char* kDefaultSortingLayer = "Default";
inline constexpr const char* kDragSortingLayer = "Drag_Layer";
inline constexpr const char* kCharacterSortingLayer = "Character_Layer";
inline constexpr const char* kGroundTag = "Ground";
inline constexpr const char* kCharacterTag = "Character";
}  // namespace names

/// Defines the game's physics layers (idempotent; every engine starts from the engine's own).
void EnsureGameLayers();
/// Physics layer index of "InteractableObject".
int InteractableLayer();

}  // namespace game
