#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {
class Engine;
}

namespace eng::sdl {

/// What a game checks once the input has been still for a while.
struct MonkeyChecks {
  /// A scene has just started: remember what it holds.
  std::function<void(Engine& engine)> sceneStarted;
  /// Input has been still for `kQuietSeconds`: the first broken rule, or empty when all hold.
  std::function<std::string(Engine& engine)> check;
  /// Optional: true while a popup or a mini-game owns the screen. Before it falls still the child
  /// closes what it opened (a button, the back key), as a child leaving a popup would.
  std::function<bool(Engine& engine)> screenTaken;
  /// Optional: the screen position of the open popup's closing button (its cross); false when the
  /// game names none. Closing tries tap it most of the time, else any button or the back key.
  std::function<bool(Engine& engine, Vec2& at)> closeButton;
  /// Optional: rules that hold on every frame, input or not (a sound that must be silent): the
  /// first broken one, or empty.
  std::function<std::string(Engine& engine)> everyFrame;
  /// Optional: screen points the game wants a finger on more often than chance brings it there
  /// (the settings gear, the popup's home button, a mini-game's start marker): appended to `out`.
  std::function<void(Engine& engine, std::vector<Vec2>& out)> favourites;
};

/// A seeded restless child: taps anywhere and on everything that takes a touch (UI buttons,
/// objects with colliders, the game's favourites: the gear, home, the mini-games' markers), quick
/// and long drags, drags to and past the screen's edges, swipes, cancelled touches, a second
/// finger that lands or drags along, the back key (often while a popup or a mini-game is open,
/// which it must close as the popup's cross does; in the middle of a drag; on the loading screen
/// and while a new scene arrives), and turns the screen between 4:3, 16:9 and 21:9 (a window
/// resized, a tablet turned); a quarter of the one-finger gestures come from a mouse instead (its
/// left button, now and then the right one). Every so often, after every scene change and
/// before the run ends it lifts every finger and stays still; once the input has been quiet for
/// `kQuietSeconds` the game's checks run. A problem in the log fails the run at the frame it
/// appears. The same seed, scene and screen size make the same events (the runner records them,
/// so a failure replays exactly); with `generate` off the monkey only watches (a replay feeds the
/// input) and checks at the same quiet moments.
class Monkey {
 public:
  static constexpr float kQuietSeconds = 2.0f;

  Monkey(uint64_t seed, long plannedFrames, bool generate, MonkeyChecks checks);

  /// The screen sizes a resize picks from (default: the start height at 4:3, 16:9 and 21:9,
  /// taken on the first frame). The runner records every change, so a replay resizes alike.
  void SetSizes(std::vector<std::pair<int, int>> sizes) { sizes_ = std::move(sizes); }
  /// Resizes made so far.
  int resizes() const { return resizes_; }

  /// Appends this frame's events (nothing while watching only).
  void MakeInput(Engine& engine, long frame, std::vector<InputEvent>& out);
  /// After the frame's step: false once a rule broke (see failure()).
  bool AfterStep(Engine& engine, long frame, bool lastFrame);

  /// "frame N: what broke", empty while everything holds.
  const std::string& failure() const { return failure_; }
  /// Input events made so far.
  long events() const { return events_; }
  /// Checks run so far, and scene changes seen.
  int checksRun() const { return checks_; }
  int scenesSeen() const { return scenes_; }

 private:
  struct Planned {
    long frame;
    InputEvent event;
  };
  void PlanGesture(Engine& engine, long frame);
  void Touch(long frame, InputEvent::Type type, int finger, Vec2 at);
  void Key(long frame, InputEvent::Type type, KeyCode key);
  void LiftEverything(long frame);
  void Settle(long frame);
  Vec2 RandomPoint(Engine& engine, float margin);
  bool RandomTarget(Engine& engine, Vec2& at);
  bool RandomButton(Engine& engine, Vec2& at);
  bool RandomFavourite(Engine& engine, Vec2& at);
  void Resize(Engine& engine);
  /// A new scene has come: now and then the child goes on pressing (the back key, a tap) while it
  /// arrives, before falling still.
  void RestlessArrival(Engine& engine, long frame);
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  bool Fail(long frame, const std::string& what);

  std::mt19937_64 rng_;
  long planned_;
  bool generate_;
  MonkeyChecks checks_fn_;
  std::vector<Planned> queue_;  // sorted by frame
  long busyUntil_ = 0;          // no new gesture before this frame
  long settleUntil_ = -1;       // still until this frame (a check is due once quiet)
  bool fingerDown_[2] = {false, false};
  bool byMouse_[2] = {false, false};  // the finger down is a mouse button (0 left, 1 right)
  bool mouseGesture_ = false;         // the gesture being planned is the mouse's
  bool backDown_ = false;             // the back key is held (it is let go with the fingers)
  Vec2 fingerAt_[2] = {{0, 0}, {0, 0}};
  float quiet_ = 0;            // seconds without input
  bool checkedQuiet_ = false;  // the current quiet stretch has been checked
  bool checkDue_ = true;       // a scene change or a settle asked for a check
  long nextSettle_ = 0;
  std::string sceneName_;
  bool started_ = false;
  size_t logSeen_ = 0;
  std::string failure_;
  long events_ = 0;
  int checks_ = 0;
  int closeTries_ = 0;  // taps and back keys spent on closing popups in this settle
  long closeNext_ = 0;  // the next close attempt waits for the last one to show
  int scenes_ = 0;
  int resizes_ = 0;
  int seenW_ = 0, seenH_ = 0;  // the screen size of the last frame
  std::vector<std::pair<int, int>> sizes_;
};

}  // namespace eng::sdl
