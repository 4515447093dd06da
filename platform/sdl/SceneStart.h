#pragma once
#include <string>

namespace eng {
class Engine;
}

namespace eng::sdl {

/// Puts the first scene of a run into a fresh engine through its scene manager: `name`, or the
/// build list's first entry when `name` is empty. A scene file that is not there yet or is
/// refused gives one warning and `fallback` (a scene the manager can build in code) instead, so
/// the game always shows something. False, with a log error, only for a name the manager does not
/// know at all, or when even the fallback cannot load. With `fallbackForBroken` off (a headless
/// run: nobody watches, a script wants the truth), a scene that is there but cannot load gives a
/// log error naming the reason and false instead of the fallback; so does a scene asked for by
/// name whose file is not there.
bool StartScene(Engine& engine, const std::string& name, const std::string& fallback,
                bool fallbackForBroken = true);

}  // namespace eng::sdl
