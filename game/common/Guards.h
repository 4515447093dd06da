#pragma once
#include "game/common/GameManager.h"
#include "game/common/Locks.h"

namespace game {

/// The "may this touch start" checks every touch consumer of a play scene asks first.

/// A popup, a menu or a mini-game owns the screen: no scene consumer reacts at all.
inline bool TouchOwnedElsewhere() { return GameManager::Instance().TouchBlocked(); }

/// A prop may start something on this touch: nothing owns the screen and nothing is in the hand
/// (a carried object passing over a prop does not work it). The touch order (MainScript.h) asks
/// this before each prop's turn at a touch's begin, together with "no one took this touch yet".
inline bool PropMayTakeTouch() { return !TouchOwnedElsewhere() && !DragLock::Dragging(); }

}  // namespace game
