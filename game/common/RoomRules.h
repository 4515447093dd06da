#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace game {

/// Pieces the scene rules of several folders share about who stands where in a checked scene.

/// The characters (tag "Character") standing in the room: every one not waiting in the character bar;
/// with `switchedOnOnly`, only those active at the start (they and every parent switched on).
std::vector<const eng::SceneObject*> CharactersInRoom(const std::vector<const eng::SceneObject*>& roots,
                                                      bool switchedOnOnly = false);
/// How CharactersInRoom tells a character that waits in the character bar (parked under the bar, or
/// marked as waiting there); the characters' folder installs it. Without it every character stands
/// in the room.
void SetWaitsInBarTest(std::function<bool(const eng::SceneObject& character)> waitsInBar);

/// Whether `character` stands in front of something drawn over `area` whose foot is at `footY`:
/// its body box overlaps the area and it stands nearer (lower on the screen), so it covers the
/// thing and takes the touches meant for it.
bool StandsInFrontOf(const eng::SceneObject& character, const eng::Bounds& area, float footY);

}  // namespace game
