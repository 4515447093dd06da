#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}

namespace game {

/// The screen a running repair game takes for itself: the mini-game flag, the drag and camera
/// locks and, for a game that also keeps popups out, ForUI. One game holds it at a time; the game
/// gives it all back when it ends, when it is switched off or its scene is left, and the loading
/// screen's hand-over gives back whatever is still held (a scene never starts with a game's hold).
/// While a game holds the screen, the screen buttons that serve nobody then (the scene arrows, the
/// character bar's button, a door's go-in button: each refuses while a game runs) step aside: their
/// canvases are switched off, so they neither lie over the game's panel nor take a touch meant
/// for it, and they come back when the screen is given back. Canvases that serve during a game
/// (the gear, whose popup pauses it) say so with StaysDuringGames.
class MiniGameScreen {
 public:
  /// A game may start on this touch: no popup or other game owns the screen, nothing is in the
  /// hand and no drop is on its way to its place.
  static bool Free();
  /// `game` takes the screen (ForMiniGame, both locks; ForUI too with `popupsToo`).
  static void Take(const eng::Object& game, bool popupsToo);
  /// Gives back what `game` took; nothing when another game (or none) holds the screen.
  static void GiveBack(const eng::Object& game);
  /// Gives back whatever a game still holds, whoever it was (a scene change).
  static void GiveBackAll();
  /// True while `game` holds the screen.
  static bool HeldBy(const eng::Object& game);
  /// True while a live game holds the screen.
  static bool Held();
  /// True while the game that holds the screen also holds ForUI.
  static bool HoldsUI();
  /// True when the flag and the locks are held for a game that no longer exists (a fault: the
  /// game went without giving the screen back).
  static bool Orphaned();
  /// The game that holds the screen, or empty.
  static eng::Ref<eng::Component> Holder();
  /// The canvas on `canvasObject` (or holding it) stays on screen while a game runs.
  static void StaysDuringGames(const eng::SceneObject& canvasObject);
  /// True while the canvas on `canvasObject` is switched off for a running game.
  static bool SteppedAside(const eng::SceneObject& canvasObject);
  /// How many canvases are switched off for the running game (0 whenever no game holds the screen).
  static int CanvasesAside();
};

}  // namespace game
