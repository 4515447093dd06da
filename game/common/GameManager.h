#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

/// The process-wide record of mode flags. Not a scene object: made on first use, it outlives every
/// scene. Every touch handler of the play scenes returns at once while ForUI or ForMiniGame is up.
class GameManager {
 public:
  /// The single record, made (all flags false) on first use.
  static GameManager& Instance();

  bool ForUI = false;        // a popup, menu or the handle mini-game owns the screen
  bool ForMiniGame = false;  // a repair mini-game runs
  bool HandlingInstrumentSounds = false;
  int SelectedLevel = 0;
  eng::Ref<eng::SceneObject> AdIcon;

  /// True while a popup or a mini-game owns the touch.
  bool TouchBlocked() const { return ForUI || ForMiniGame; }
};

}  // namespace game
