#include "platform/sdl/GameRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/StateDump.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "platform/sdl/AudioOutput.h"
#include "platform/sdl/DesktopSystem.h"
#include "platform/sdl/InputPump.h"
#include "platform/sdl/InputRecording.h"
#include "platform/sdl/SceneTextures.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Window.h"

namespace eng::sdl {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
// A window frame longer than this (a drag of the window, a breakpoint) counts as this long, so
// the game never jumps.
constexpr float kMaxFrame = 0.1f;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

/// What one run holds from Start to Finish, in the order it is made (and so goes in reverse).
struct GameRunner::Session {
  Clock::time_point t0 = Clock::now();
  std::optional<InputRecording> replay;
  std::unique_ptr<Window> window;
  bool fixedSteps = false;
  std::unique_ptr<Engine> engine;
  RecordingSystem* system = nullptr;
  std::unique_ptr<AudioOutput> audio;
  std::future<std::unique_ptr<AudioOutput>> audioOpening;
  std::string audioProblem;  // written by the opening thread, read after it is done
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<TextCache> text;
  std::unique_ptr<DrawListRenderer> renderer;
  InputPump pump;
  bool sceneTexturesDue = true;
  int sceneLoadedToken = -1;
  InputRecording recording;
  bool recordOn = false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> live{nullptr,
                                                       [](std::FILE* f) { return f ? std::fclose(f) : 0; }};
  size_t liveWritten = 0;
  float recordedDt = kFixedFrame;  // the dt the recording holds (its start value is 1/60)
  float replayDt = kFixedFrame;
  size_t replayAt = 0;
  std::vector<InputEvent> events;
  Clock::time_point last = Clock::now();
  long planned = -1;
  long frame = 0;
  bool shotFailed = false;
  int hookCode = 0;
  bool draw = true;
  int startCode = 0;  // the exit code of a run that could not start
  Clock::time_point frameStart;
};

GameRunner::GameRunner(AppOptions options, GameHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)) {}

GameRunner::~GameRunner() = default;

Engine* GameRunner::engine() const { return s_ ? s_->engine.get() : nullptr; }

int GameRunner::Run() {
  if (Start()) {
    while (Frame()) {
      if (s_->window->headless()) continue;
      // Without vsync (software renderers) the loop would spin; hold it near 60 frames a second.
      double spent = std::chrono::duration<double>(Clock::now() - s_->frameStart).count();
      if (spent < kFixedFrame) SDL_Delay(static_cast<Uint32>((kFixedFrame - spent) * 1000.0));
    }
  }
  return Finish();
}

bool GameRunner::Start() {
  s_ = std::make_unique<Session>();
  Session& s = *s_;
  framesRun_ = 0;
  startupMs_ = 0;
  fellBack_ = false;

  // A replay is read first: a malformed one is refused before anything opens.
  if (!options_.replay.empty()) {
    std::string error;
    s.replay = InputRecording::Load(options_.replay, error);
    if (!s.replay) {
      Log::Error("Replay refused: " + error);
      s.startCode = 2;
      return false;
    }
  }
  int width = options_.width, height = options_.height;
  if (s.replay && !options_.sizeGiven) {
    // The recorded screen size shapes the run (the camera's width follows it): start with it.
    for (const auto& e : s.replay->entries()) {
      if (e.frame > 0) break;
      if (e.kind == InputRecording::Entry::Kind::size) {
        width = e.width;
        height = e.height;
      }
    }
  }

  WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.fullscreen = options_.fullscreen;
  wo.headless = options_.headless;
  // Where the window's software target can be made before the window, SDL's video starts on a
  // worker while the engine, the first scene and its pictures get ready here; the window opens
  // once they are (FinishOpening below).
  s.window = Window::Begin(wo);
  if (!s.window) {
    s.startCode = 1;
    return false;
  }
  Window* window = s.window.get();

  EngineConfig config;
  config.dataDir = options_.dataDir;
  // The game's random numbers (the gate's questions, the cheers, the retry jitter) start from a
  // fresh seed of the system's in every run; a replay takes the seed its recording kept (one made
  // before seeds were kept ran on the engine's fixed seed), --seed fixes one for a test.
  config.randomSeed = s.replay             ? s.replay->seed().value_or(EngineConfig{}.randomSeed)
                      : options_.seedGiven ? options_.seed
                                           : std::random_device{}();
  config.screenWidth = window->pixelWidth();
  config.screenHeight = window->pixelHeight();
  s.engine = std::make_unique<Engine>(config);
  Engine& engine = *s.engine;
  // The system calls of this desktop (web pages, quit, screen saver); Quit ends the loop.
  std::unique_ptr<RecordingSystem> ownSystem = hooks_.makeSystem
                                                   ? hooks_.makeSystem(window->headless())
                                                   : std::make_unique<DesktopSystem>(window->headless());
  s.system = ownSystem.get();
  Services::SetSystem(std::move(ownSystem));

  s.textures = std::make_unique<TextureCache>(window->renderer(), AssetDatabase::BuildDir());
  s.text = std::make_unique<TextCache>(window->renderer(), PLAYHOUSE_FONT_FILE);
  s.renderer = std::make_unique<DrawListRenderer>(window->renderer(), *s.textures);
  s.renderer->SetTextCache(s.text.get());
  // Frames draw and show only what changed since the last one (a room at rest: a few percent).
  s.renderer->SetRedrawChangesOnly(true);
  // A scene's textures are decoded when it loads (the start scene's before the first frame
  // draws), so no play frame waits for a picture the first time it shows.
  s.sceneLoadedToken = engine.scenes().sceneLoaded.Add([&s](const Scene&) { s.sceneTexturesDue = true; });

  if (!hooks_.startScene || !hooks_.startScene(engine, options_.scene)) {
    Log::Error("No scene to play" +
               (options_.scene.empty() ? std::string() : " (\"" + options_.scene + "\")"));
    s.startCode = 1;
    return false;
  }
  if (window->opening() && !options_.noDraw) {
    // The first scene's pictures are read while the window's video starts (see Begin above).
    ReadyTexturesForNewScene(*s.textures, engine, engine.render().BuildDrawList(), window->pixelHeight());
    s.sceneTexturesDue = false;
  }
  window->FinishOpening();
  fellBack_ = !options_.headless && window->headless();
  s.fixedSteps = window->headless() || s.replay.has_value();
  if (fellBack_) {
    std::unique_ptr<RecordingSystem> headlessSystem =
        hooks_.makeSystem ? hooks_.makeSystem(true) : std::make_unique<DesktopSystem>(true);
    s.system = headlessSystem.get();
    Services::SetSystem(std::move(headlessSystem));
  }
  if (window->pixelWidth() != engine.screenWidth() || window->pixelHeight() != engine.screenHeight()) {
    // The window came out at another size than asked (a full screen, a window manager's choice).
    engine.SetScreenSize(window->pixelWidth(), window->pixelHeight());
    s.sceneTexturesDue = true;
  }
  // The sound device opens beside the start (finding none can take tens of milliseconds of
  // probing); the game takes it after its first frame is on screen. Sounds of that frame wait
  // in the mixer meanwhile. A page has no threads: there it opens here (the browser starts it
  // at the first tap). It starts after the video has: SDL's start of a subsystem is not to be
  // run on two threads at once.
  if (!window->headless()) {
#ifdef __EMSCRIPTEN__
    s.audio = AudioOutput::Open();
#else
    s.audioOpening = std::async(std::launch::async, [&s] { return AudioOutput::Open(s.audioProblem); });
#endif
  }

  s.recordOn = !options_.record.empty();
  if (s.recordOn) {
    s.recording.AddSeed(config.randomSeed);
    s.recording.AddSize(0, engine.screenWidth(), engine.screenHeight());
  }
  if (s.recordOn) s.live.reset(std::fopen(options_.record.c_str(), "wb"));
  if (s.live) std::fputs(InputRecording::HeaderText().c_str(), s.live.get());
  s.last = Clock::now();

  // Frames this run lasts: --frames, else a replay's own length, else until the window closes.
  s.planned = options_.frames > 0 ? options_.frames
              : s.replay          ? static_cast<long>(s.replay->framesToRun())
                                  : -1;
  // A headless run may skip drawing altogether (long soak runs: only the simulation is tested).
  s.draw = !(options_.noDraw && window->headless());
  return true;
}

bool GameRunner::Frame() {
  Session& s = *s_;
  Window* window = s.window.get();
  Engine& engine = *s.engine;
  TextureCache& textures = *s.textures;
  DrawListRenderer& renderer = *s.renderer;
  const long frame = s.frame;
  if (s.planned >= 0 && frame >= s.planned) return false;
  const Clock::time_point frameStart = Clock::now();
  s.frameStart = frameStart;
  if (hooks_.beforeFrame) hooks_.beforeFrame(engine, frame);

  // --- events ---
  std::vector<InputEvent>& events = s.events;
  events.clear();
  PixelMapping map{window->pixelWidth(), window->pixelHeight(), window->pixelScaleX(), window->pixelScaleY()};
  PumpResult asked = s.pump.Poll(map, events);
  if (asked.quit) return false;
  if (asked.toggleFullscreen) window->ToggleFullscreen();
  int screenW = engine.screenWidth(), screenH = engine.screenHeight();
  if ((asked.resized || asked.toggleFullscreen) && window->RefreshSize()) {
    screenW = window->pixelWidth();
    screenH = window->pixelHeight();
  }
  float dt = kFixedFrame;
  if (s.replay) {
    events.clear();  // a replay owns the input; the real mouse and keys are ignored
    const auto& entries = s.replay->entries();
    for (; s.replayAt < entries.size() && entries[s.replayAt].frame <= frame; ++s.replayAt) {
      const auto& e = entries[s.replayAt];
      if (e.kind == InputRecording::Entry::Kind::event)
        events.push_back(e.event);
      else if (e.kind == InputRecording::Entry::Kind::dt)
        s.replayDt = e.dt;
      else if (e.kind == InputRecording::Entry::Kind::size) {
        screenW = e.width;
        screenH = e.height;
      }
    }
    dt = s.replayDt;
  } else if (!s.fixedSteps && frame > 0) {
    dt = std::clamp(std::chrono::duration<float>(frameStart - s.last).count(), 0.0f, kMaxFrame);
  }
  s.last = frameStart;
  if (screenW != engine.screenWidth() || screenH != engine.screenHeight()) {
    engine.SetScreenSize(screenW, screenH);
    if (s.recordOn) s.recording.AddSize(frame, screenW, screenH);
  }
  if (s.recordOn && dt != s.recordedDt) {
    s.recording.AddDt(frame, dt);
    s.recordedDt = dt;
  }
  if (hooks_.makeInput) hooks_.makeInput(engine, frame, events);
  // The input's maker may turn the screen too (the restless child): kept like a window's resize,
  // and a real window takes the new size (its resize event follows as a user's would).
  if (engine.screenWidth() != screenW || engine.screenHeight() != screenH) {
    if (s.recordOn) s.recording.AddSize(frame, engine.screenWidth(), engine.screenHeight());
    if (!window->headless() && !s.replay)
      SDL_SetWindowSize(window->sdlWindow(), engine.screenWidth(), engine.screenHeight());
  }
  for (const InputEvent& e : events) {
    engine.input().Push(e);
    if (s.recordOn) s.recording.AddEvent(frame, e);
  }
  // A crash must not take the recording with it: every frame's lines reach the file at once
  // (the whole file, with its end line, is written again when the run ends).
  if (s.live && s.recording.entries().size() > s.liveWritten) {
    const std::string lines = s.recording.LinesFrom(s.liveWritten);
    std::fwrite(lines.data(), 1, lines.size(), s.live.get());
    std::fflush(s.live.get());
    s.liveWritten = s.recording.entries().size();
  }

  // --- simulate, draw, sound ---
  engine.Step(dt);
  const bool lastFrame = s.planned >= 0 && frame + 1 >= s.planned;
  if (hooks_.afterStep) {
    s.hookCode = hooks_.afterStep(engine, frame, lastFrame);
    if (s.hookCode != 0) {
      framesRun_ = frame + 1;
      return false;
    }
  }
  if (s.draw) {
    const DrawList& list = engine.render().BuildDrawList();
    if (s.sceneTexturesDue) {
      s.sceneTexturesDue = false;
      ReadyTexturesForNewScene(textures, engine, list, window->pixelHeight());
    }
    renderer.SetSoftwareTarget(window->softwareTarget(), window->targetAge());
    renderer.Draw(list, window->pixelWidth(), window->pixelHeight(), engine.ui().texts());
    lastStats_ = renderer.stats();
  }
  if (frame == 0) startupMs_ = MsSince(s.t0);
  if (s.audioOpening.valid() &&
      (frame > 0 || s.audioOpening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
    s.audio = s.audioOpening.get();
    if (!s.audio) Log::Warning(s.audioProblem);
  }
  if (s.audio) s.audio->Feed(engine.audio());
  // Textures of a scene about to come (the loading screen asks) load a few a frame, so the
  // frame that swaps the scene in does not wait for them.
  if (s.draw) textures.Warm(engine.render(), kWarmBudgetMs);
  // And the pictures of the scene left behind go, a few a frame.
  if (s.draw) textures.LetGoSome(kLetGoBudgetMs);
  if (lastFrame && !options_.screenshot.empty()) s.shotFailed = !window->SaveScreenshot(options_.screenshot);
  if (s.draw) window->Present(&renderer.changed());
  // The heap freed by a scene left behind goes back once its pictures have gone: after the frame
  // is shown, in the wait for the next one.
  if (s.draw) textures.TrimIfDue();
  framesRun_ = frame + 1;
  ++s.frame;
  return !s.system->quitRequested;
}

int GameRunner::Finish() {
  if (!s_) return 1;
  Session& s = *s_;
  if (!s.engine || s.startCode != 0) {
    const int code = s.startCode != 0 ? s.startCode : 1;
    s_.reset();
    return code;
  }
  Engine& engine = *s.engine;
  Window* window = s.window.get();
  engine.scenes().sceneLoaded.Remove(s.sceneLoadedToken);
  int code = s.hookCode != 0 ? s.hookCode : s.shotFailed ? 1 : 0;
  const bool stoppedEarly = !(s.planned >= 0 && framesRun_ >= s.planned);
  if (!options_.screenshot.empty() && stoppedEarly && s.draw && s.hookCode == 0) {
    // The window closed before the last planned frame: draw the last state again, whole (the
    // target may be the other of two pictures), and keep that.
    s.renderer->SetSoftwareTarget(window->softwareTarget(), window->targetAge());
    s.renderer->Invalidate();
    if (framesRun_ == 0) {
      code = 1;
    } else {
      s.renderer->Draw(engine.render().BuildDrawList(), window->pixelWidth(), window->pixelHeight(),
                       engine.ui().texts());
      if (!window->SaveScreenshot(options_.screenshot)) code = 1;
    }
  }
  std::string error;
  s.live.reset();
  if (s.recordOn) s.recording.AddEnd(framesRun_);
  if (s.recordOn && !s.recording.Save(options_.record, error)) {
    Log::Error("Recording not saved: " + error);
    code = 1;
  }
  if (!options_.dumpState.empty() && !StateDump::Write(engine, options_.dumpState, error)) {
    Log::Error("State dump not written: " + error);
    code = 1;
  }
  s_.reset();
  return code;
}

}  // namespace eng::sdl
