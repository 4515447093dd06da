#pragma once
#include <string>

namespace eng {
class Engine;
}

namespace game {

/// The shell's rules for a scene the finger has left alone for a while: game time runs (time
/// scale 1) whenever no popup is open, no screen button stays stepped aside with no mini-game
/// running, and the curtain is open once the scene has settled (unless a door is closing it to
/// leave). The first rule that does not hold, or empty.
std::string ShellSettledCheck(eng::Engine& engine);

/// The sound rules that hold on every frame: while the game is paused every looping source of the
/// scene is silent (the background music aside), with the music switch off the music loops and the
/// background music are silent, with the sound-effects switch off the effect loops are. The first
/// source that sounds against them, or empty.
std::string LoopSoundCheck(eng::Engine& engine);

}  // namespace game
