#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Engine;
class AudioSource;
}  // namespace eng

namespace game {

/// The shell's rules for a scene the finger has left alone for a while: the scene is one the game
/// ships, game time runs (time scale 1) whenever no popup is open, no screen button stays stepped
/// aside with no mini-game running, and the curtain is open once the scene has settled (unless a
/// door is closing it to leave). The first rule that does not hold, or empty.
std::string ShellSettledCheck(eng::Engine& engine);

/// The rule of every frame for the shell's own popups: while one is on screen (the settings, the
/// grown-ups' gate, the rating popup, the menu's exit and privacy popups) it owns the screen
/// (ForUI), so no touch reaches the scene beneath it. The first popup shown without it, or empty.
std::string PopupOwnsScreenCheck(eng::Engine& engine);

/// Loops that outlive their scene: a looping sound still heard after the scene it played in was
/// left (only the background music goes on from scene to scene). Fed every frame.
class LeftBehindLoops {
 public:
  /// The first loop heard across a scene change that is not the background music, or empty.
  std::string Check(eng::Engine& engine);

 private:
  std::string scene_;
  std::vector<eng::Ref<eng::AudioSource>> heard_;  // audible loops of the last frame
};

/// Where a restless child's finger should land more often than chance brings it: the settings
/// gear, home in the open settings popup, the start markers of the mini-games on screen (screen
/// points, appended to `out`).
void RestlessFavourites(eng::Engine& engine, std::vector<eng::Vec2>& out);

/// The sound rules that hold on every frame: while the game is paused every looping source of the
/// scene is silent (the background music aside), with the music switch off the music loops and the
/// background music are silent, with the sound-effects switch off the effect loops are. The first
/// source that sounds against them, or empty.
std::string LoopSoundCheck(eng::Engine& engine);

}  // namespace game
