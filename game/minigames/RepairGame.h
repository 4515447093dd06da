#pragma once
#include <initializer_list>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

/// An open rectangle of local positions: a point exactly on a bound is outside.
struct Zone {
  float minX, maxX, minY, maxY;
  bool Contains(eng::Vec3 p) const { return p.x > minX && p.x < maxX && p.y > minY && p.y < maxY; }
};

/// What the guided repair games share. A game starts from its start marker, opens its panel,
/// takes the screen (the mini-game flag and the drag and camera locks: nothing else in the scene
/// answers a touch meanwhile) and reads the pointer itself every frame. While another popup is up
/// (the settings popup pauses the game) it leaves the pointer alone; a press on the UI is never
/// its own. Whatever ends it gives the screen back: its last step, and also being switched off or
/// its scene being left half way (the back key, the settings popup's home), which puts its pieces
/// back where they started.
class RepairGame : public eng::Behaviour {
  ENG_ABSTRACT_COMPONENT(RepairGame)
 public:
  /// Seconds of each glide, tilt, fade and return of the games' steps.
  static constexpr float kStepSeconds = 1.0f;
  /// Blinking grey of an item that waits to be taken.
  static constexpr eng::Color kBlinkGrey{0.5f, 0.5f, 0.5f, 1};

  /// True from the start of the game to its end.
  virtual bool Running() const = 0;
  /// True once the game has been played to its end in this scene.
  bool finished() const { return finished_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// This frame's pointer as the game reads it.
  struct Pointer {
    bool down = false;  // went down this frame, not on the UI
    bool held = false;
    bool up = false;
    eng::Vec3 world{0, 0, 0};  // z = 0
  };
  /// Reads the pointer; false while the game must leave it alone (another popup is up, the game
  /// is paused).
  bool ReadPointer(Pointer& p);
  /// True while another popup owns the screen or game time stands still.
  bool Paused() const;
  /// The start marker `circle` was pressed at `at` and the screen is free to take.
  static bool StartPressed(const eng::SceneObject* circle, eng::Vec3 at);
  /// True when `at` lies inside the bounds of the enabled box collider of active `o`.
  static bool Within(const eng::SceneObject* o, eng::Vec3 at);
  /// While a piece is pressed and not yet fixed, it follows the finger (`at`, world); once its
  /// local position stands in `zone` it is let go and fixed, and true is returned (once).
  static bool CarryIntoZone(eng::SceneObject* piece, bool& pressed, bool& fixed, eng::Vec3 at,
                            const Zone& zone);
  static eng::SpriteRenderer* RendererOf(const eng::SceneObject* o);
  /// Switches the animation player on `o` (if any) on or off.
  static void EnableAnimation(eng::SceneObject* o, bool on);
  /// The prop a finished game hands back to the room (a window's switch or cycler) answers taps
  /// again: it and its box collider are switched on.
  static void SwitchOnWithItsBox(eng::Behaviour* prop);

  /// The start marker pressed while the screen is free: the marker goes, the click sounds and the
  /// game starts (Starting). True when it did.
  bool StartOnMarker(const Pointer& p);
  /// The game's first step: it takes the screen and shows its panel.
  virtual void Starting() = 0;
  /// A piece taken by the finger: its attention effect (or a glide back) stops, it takes `scale`,
  /// `home` keeps where it stood, it is `pressed` and the click sounds.
  void Press(eng::SceneObject* piece, bool& pressed, eng::Vec3& home, eng::Vec3 scale = {1, 1, 1});
  /// The finger lifted from a `pressed` piece that is not yet `fixed`: it glides back `home`.
  void LetGo(eng::SceneObject* piece, bool& pressed, bool fixed, eng::Vec3 home,
             eng::Ease ease = eng::Ease::OutQuad);
  /// A piece whose turn it is pulses (grows to `scale` and back) until it is taken.
  void Pulse(eng::SceneObject* piece, float scale);

  /// The shared click of the scene's sound manager.
  void Click();
  /// The cheer once the repair is done.
  void Cheer();
  /// Takes the screen (ForUI too with `popupsToo`) / gives back what this game took.
  void TakeScreen(bool popupsToo);
  void GiveScreenBack();
  /// Marks the game as played to its end.
  void MarkFinished() { finished_ = true; }

  /// The game's own looped sound (a pouring, the watering), on its own audio source so that no
  /// other loop can cut it; silent while sounds are switched off, muted while the game is paused.
  void StartLoop(const eng::AssetRef<eng::AudioClip>& clip);
  void StopLoop();
  eng::AudioSource* loopSource() const { return loop_.get(); }

  /// Remembers where `objects` stand (local pose, colour, sorting order, active flag), to put
  /// them back if the game is abandoned half way.
  void RememberHome(std::initializer_list<eng::SceneObject*> objects);
  /// The game stopped half way while its scene stays: subclasses set their flags back to those of
  /// a game not yet started (the pieces are put back and the marker shown again by the base).
  virtual void ResetFlags() = 0;
  /// The start marker and the panel of the game.
  virtual eng::SceneObject* marker() const = 0;
  virtual eng::SceneObject* panel() const = 0;

  /// Per-frame duty of the base: the loop's mute follows the pause.
  void UpdateLoopMute();
  /// Per-frame duty of the base: the start marker is not drawn while another game holds the
  /// screen (it could not start then, and would show beside that game's panel on a wide screen).
  void UpdateMarkerLook();

 private:
  /// The game's turn in the touch order (game/common/MainScript.h): the screen's owner, first,
  /// sees every phase; the game reads what came in its own Update (ReadPointer).
  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchMoved();
  void OnTouchEnded();
  bool pressed_ = false;   // a touch began (not on the UI) since the game last read the pointer
  bool released_ = false;  // ... and ended
  bool holding_ = false;   // a touch that began is still down
  struct Home {
    eng::Ref<eng::SceneObject> object;
    eng::Vec3 position, scale;
    eng::Quat rotation;
    eng::Color color;
    int order = 0;
    bool active = true;
  };
  /// True while the game's scene is being torn down (its objects are on their way out).
  bool Leaving() const;
  void Abandon();

  std::vector<Home> homes_;
  eng::Ref<eng::AudioSource> loop_;
  bool finished_ = false;
};

}  // namespace game
