#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace game {

/// Pieces the scene rules of several folders share about who stands where in a checked scene.

/// The characters (tag "Character") standing in the room: every one not waiting in the character bar.
std::vector<const eng::SceneObject*> CharactersInRoom(const std::vector<const eng::SceneObject*>& roots);
/// How CharactersInRoom tells the character bar (an object that holds waiting characters); the
/// characters' folder installs it. Without it no object counts as the bar.
void SetCharacterBarTest(std::function<bool(const eng::SceneObject&)> isBar);

/// Whether `character` stands in front of something drawn over `area` whose foot is at `footY`:
/// its body box overlaps the area and it stands nearer (lower on the screen), so it covers the
/// thing and takes the touches meant for it.
bool StandsInFrontOf(const eng::SceneObject& character, const eng::Bounds& area, float footY);

}  // namespace game
