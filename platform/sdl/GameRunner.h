#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/services/SystemService.h"
#include "platform/sdl/AppOptions.h"
#include "platform/sdl/DrawListRenderer.h"

namespace eng {
class Engine;
}

namespace eng::sdl {

/// What the executable plugs into the loop.
struct GameHooks {
  /// Puts the named scene (empty: the build list's first) into the fresh engine; false, after
  /// logging why, when it cannot.
  std::function<bool(Engine& engine, const std::string& scene)> startScene;
  /// Optional: called at the start of every frame, before SDL's events are read (scripted play
  /// and tests push SDL events here, so they take the same road as a real mouse).
  std::function<void(Engine& engine, long frame)> beforeFrame;
  /// Optional: adds input of its own to a frame's events (after the real or replayed ones), so it
  /// is recorded with them.
  std::function<void(Engine& engine, long frame, std::vector<InputEvent>& events)> makeInput;
  /// Optional: called after each frame's step; a non-zero result ends the run with that exit code.
  std::function<int(Engine& engine, long frame, bool lastFrame)> afterStep;
  /// Optional: the system calls of the host (web pages, quit, screen awake); the desktop's
  /// DesktopSystem when not set. Its quitRequested ends the run.
  std::function<std::unique_ptr<RecordingSystem>(bool headless)> makeSystem;
};

/// The `game` main loop: makes the window (or the offscreen target), the engine, the renderer,
/// the sound device, and runs frames until the window closes or --frames is reached. Under
/// --headless, and while replaying, frames are fixed 1/60 s steps (or the recorded ones), so a run
/// is deterministic. Writes the screenshot, recording and state dump asked for at the end.
class GameRunner {
 public:
  /// Milliseconds a frame may spend uploading textures decoded ahead of their first draw (the
  /// decoding itself runs on a worker).
  static constexpr double kWarmBudgetMs = 3.0;
  /// Milliseconds a frame may spend letting go of the pictures of the scene left behind.
  static constexpr double kLetGoBudgetMs = 1.0;

  GameRunner(AppOptions options, GameHooks hooks);
  ~GameRunner();
  /// Runs the game; returns the process exit code (0 ok, 1 a failure at run time, 2 bad input).
  /// The same as Start, Frame until it returns false (each window frame held near 1/60 s), Finish.
  int Run();

  /// The loop in three steps, for a host that owns the loop (the browser runs one frame per
  /// animation frame). Start opens everything and starts the scene; false when the run cannot
  /// start (Finish then gives the exit code). Frame runs one frame; false once the run is over.
  /// Finish writes what was asked for at the end, closes everything and returns the exit code.
  bool Start();
  bool Frame();
  int Finish();
  /// The engine of the run between Start and Finish (nullptr otherwise).
  Engine* engine() const;

  /// Milliseconds from Run() to the first drawn frame (0 before it).
  double startupMs() const { return startupMs_; }
  /// Frames run by the last Run().
  long framesRun() const { return framesRun_; }
  /// The renderer's figures for the last frame.
  const RenderStats& lastStats() const { return lastStats_; }
  /// True when the last Run() fell back to headless because no display was available.
  bool fellBackToHeadless() const { return fellBack_; }

 private:
  AppOptions options_;
  GameHooks hooks_;
  double startupMs_ = 0;
  long framesRun_ = 0;
  RenderStats lastStats_;
  bool fellBack_ = false;
  struct Session;  // everything a run holds between Start and Finish
  std::unique_ptr<Session> s_;
};

}  // namespace eng::sdl
