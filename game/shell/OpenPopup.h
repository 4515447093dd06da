#pragma once
#include "engine/ui/UIButton.h"

namespace eng {
class Engine;
}

namespace game {

/// The button that closes the topmost popup open now (a full-screen ad's cross, the adult gate's
/// cross, the rating popup's "later", the settings' close, the menu's "no" and "OK"), or nullptr
/// when no popup is open.
/// What a child taps to get back to play; the restless-child run uses it before it falls still.
eng::UIButton* OpenPopupCloseButton(eng::Engine& engine);

/// The back key with a popup open: presses the topmost popup's closing button, as a finger on its
/// cross would (its click sound, everything it gives back). False when no popup is open.
bool CloseTopPopup(eng::Engine& engine);

}  // namespace game
