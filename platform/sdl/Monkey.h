#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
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
};

/// A seeded restless child: taps anywhere and on everything that takes a touch (UI buttons,
/// objects with colliders), quick and long drags, drags to and past the screen's edges, swipes,
/// cancelled touches, a second finger, the back key (often while a popup is open, which it must
/// close as the popup's cross does). Every so often, after every scene change and
/// before the run ends it lifts every finger and stays still; once the input has been quiet for
/// `kQuietSeconds` the game's checks run. A problem in the log fails the run at the frame it
/// appears. The same seed, scene and screen size make the same events (the runner records them,
/// so a failure replays exactly); with `generate` off the monkey only watches (a replay feeds the
/// input) and checks at the same quiet moments.
class Monkey {
 public:
  static constexpr float kQuietSeconds = 2.0f;

  Monkey(uint64_t seed, long plannedFrames, bool generate, MonkeyChecks checks);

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
  int closeTries_ = 0;
  long closeNext_ = 0;  // the next close attempt waits for the last one to show  // taps and back keys spent
                        // on closing popups in this settle
  int scenes_ = 0;
};

}  // namespace eng::sdl
