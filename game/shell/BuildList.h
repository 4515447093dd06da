#pragma once
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace game {

/// The game's scenes by build index (0 the main menu, 1 the exterior, 2 the kitchen and living
/// room, 3 the bedroom, 4 free, 5 the garage), then those reached only by name ("Loading").
/// Paths are under assets/; a scene's name is its file name without ".json".
const std::vector<std::string>& BuildList();

/// Prepares a fresh engine for the game's scenes: the game's physics layers and the build list.
/// Call before loading any scene file (the files name the game's layers).
void InstallGame(eng::Engine& engine);

/// What a scene that ends gives back, whatever was open in it: the time scale 1, the shell's flags
/// (ForUI, ForMiniGame, HandlingInstrumentSounds) down, nothing in the hand, the drag and camera
/// locks free. InstallGame runs it each time a scene is left, before the next one wakes.
void GiveBackWhatTheSceneTook();

/// The first scene of a plain start: the first build-list scene whose file is shipped.
std::string FirstShippedScene();

/// Names of the build-list scenes whose files are shipped, in build order.
std::vector<std::string> ShippedScenes();
/// The shipped scenes a child plays in: all of them but the menu (build index 0) and "Loading".
std::vector<std::string> ShippedPlayScenes();

}  // namespace game
