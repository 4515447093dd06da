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

GameRunner::GameRunner(AppOptions options, GameHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)) {}

GameRunner::~GameRunner() = default;

int GameRunner::Run() {
  const Clock::time_point t0 = Clock::now();
  framesRun_ = 0;
  startupMs_ = 0;
  fellBack_ = false;

  // A replay is read first: a malformed one is refused before anything opens.
  std::optional<InputRecording> replay;
  if (!options_.replay.empty()) {
    std::string error;
    replay = InputRecording::Load(options_.replay, error);
    if (!replay) {
      Log::Error("Replay refused: " + error);
      return 2;
    }
  }
  int width = options_.width, height = options_.height;
  if (replay && !options_.sizeGiven) {
    // The recorded screen size shapes the run (the camera's width follows it): start with it.
    for (const auto& e : replay->entries()) {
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
  std::unique_ptr<Window> window = Window::Create(wo);
  if (!window) return 1;
  fellBack_ = !options_.headless && window->headless();
  const bool fixedSteps = window->headless() || replay.has_value();

  EngineConfig config;
  config.dataDir = options_.dataDir;
  // The game's random numbers (the gate's questions, the cheers, the retry jitter) start from a
  // fresh seed of the system's in every run; a replay takes the seed its recording kept (one made
  // before seeds were kept ran on the engine's fixed seed), --seed fixes one for a test.
  config.randomSeed = replay               ? replay->seed().value_or(EngineConfig{}.randomSeed)
                      : options_.seedGiven ? options_.seed
                                           : std::random_device{}();
  config.screenWidth = window->pixelWidth();
  config.screenHeight = window->pixelHeight();
  Engine engine(config);
  // The system calls of this desktop (web pages, quit, screen saver); Quit ends the loop below.
  auto ownSystem = std::make_unique<DesktopSystem>(window->headless());
  DesktopSystem* system = ownSystem.get();
  Services::SetSystem(std::move(ownSystem));

  // The sound device opens beside the start (finding none can take tens of milliseconds of
  // probing); the game takes it after its first frame is on screen. Sounds of that frame wait
  // in the mixer meanwhile.
  std::unique_ptr<AudioOutput> audio;
  std::future<std::unique_ptr<AudioOutput>> audioOpening;
  std::string audioProblem;  // written by the opening thread, read after it is done
  if (!window->headless())
    audioOpening =
        std::async(std::launch::async, [&audioProblem] { return AudioOutput::Open(audioProblem); });
  TextureCache textures(window->renderer(), AssetDatabase::BuildDir());
  TextCache text(window->renderer(), PLAYHOUSE_FONT_FILE);
  DrawListRenderer renderer(window->renderer(), textures);
  renderer.SetTextCache(&text);
  InputPump pump;
  // A scene's textures are decoded when it loads (the start scene's before the first frame
  // draws), so no play frame waits for a picture the first time it shows.
  bool sceneTexturesDue = true;
  const int sceneLoadedToken =
      engine.scenes().sceneLoaded.Add([&sceneTexturesDue](const Scene&) { sceneTexturesDue = true; });

  if (!hooks_.startScene || !hooks_.startScene(engine, options_.scene)) {
    Log::Error("No scene to play" +
               (options_.scene.empty() ? std::string() : " (\"" + options_.scene + "\")"));
    return 1;
  }

  InputRecording recording;
  const bool recordOn = !options_.record.empty();
  if (recordOn) {
    recording.AddSeed(config.randomSeed);
    recording.AddSize(0, engine.screenWidth(), engine.screenHeight());
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> live(
      recordOn ? std::fopen(options_.record.c_str(), "wb") : nullptr,
      [](std::FILE* f) { return f ? std::fclose(f) : 0; });
  size_t liveWritten = 0;
  if (live) std::fputs(InputRecording::HeaderText().c_str(), live.get());
  float recordedDt = kFixedFrame;  // the dt the recording holds (its start value is 1/60)
  float replayDt = kFixedFrame;
  size_t replayAt = 0;
  std::vector<InputEvent> events;
  Clock::time_point last = Clock::now();

  // Frames this run lasts: --frames, else a replay's own length, else until the window closes.
  const long planned = options_.frames > 0 ? options_.frames
                       : replay            ? static_cast<long>(replay->framesToRun())
                                           : -1;
  bool shotFailed = false;
  int hookCode = 0;
  // A headless run may skip drawing altogether (long soak runs: only the simulation is tested).
  const bool draw = !(options_.noDraw && window->headless());
  for (long frame = 0;; ++frame) {
    if (planned >= 0 && frame >= planned) break;
    const Clock::time_point frameStart = Clock::now();
    if (hooks_.beforeFrame) hooks_.beforeFrame(engine, frame);

    // --- events ---
    events.clear();
    PixelMapping map{window->pixelWidth(), window->pixelHeight(), window->pixelScaleX(),
                     window->pixelScaleY()};
    PumpResult asked = pump.Poll(map, events);
    if (asked.quit) break;
    if (asked.toggleFullscreen) window->ToggleFullscreen();
    int screenW = engine.screenWidth(), screenH = engine.screenHeight();
    if ((asked.resized || asked.toggleFullscreen) && window->RefreshSize()) {
      screenW = window->pixelWidth();
      screenH = window->pixelHeight();
    }
    float dt = kFixedFrame;
    if (replay) {
      events.clear();  // a replay owns the input; the real mouse and keys are ignored
      const auto& entries = replay->entries();
      for (; replayAt < entries.size() && entries[replayAt].frame <= frame; ++replayAt) {
        const auto& e = entries[replayAt];
        if (e.kind == InputRecording::Entry::Kind::event)
          events.push_back(e.event);
        else if (e.kind == InputRecording::Entry::Kind::dt)
          replayDt = e.dt;
        else if (e.kind == InputRecording::Entry::Kind::size) {
          screenW = e.width;
          screenH = e.height;
        }
      }
      dt = replayDt;
    } else if (!fixedSteps && frame > 0) {
      dt = std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.0f, kMaxFrame);
    }
    last = frameStart;
    if (screenW != engine.screenWidth() || screenH != engine.screenHeight()) {
      engine.SetScreenSize(screenW, screenH);
      if (recordOn) recording.AddSize(frame, screenW, screenH);
    }
    if (recordOn && dt != recordedDt) {
      recording.AddDt(frame, dt);
      recordedDt = dt;
    }
    if (hooks_.makeInput) hooks_.makeInput(engine, frame, events);
    for (const InputEvent& e : events) {
      engine.input().Push(e);
      if (recordOn) recording.AddEvent(frame, e);
    }
    // A crash must not take the recording with it: every frame's lines reach the file at once
    // (the whole file, with its end line, is written again when the run ends).
    if (live && recording.entries().size() > liveWritten) {
      const std::string lines = recording.LinesFrom(liveWritten);
      std::fwrite(lines.data(), 1, lines.size(), live.get());
      std::fflush(live.get());
      liveWritten = recording.entries().size();
    }

    // --- simulate, draw, sound ---
    engine.Step(dt);
    const bool lastFrame = planned >= 0 && frame + 1 >= planned;
    if (hooks_.afterStep) {
      hookCode = hooks_.afterStep(engine, frame, lastFrame);
      if (hookCode != 0) {
        framesRun_ = frame + 1;
        break;
      }
    }
    if (draw) {
      const DrawList& list = engine.render().BuildDrawList();
      if (sceneTexturesDue) {
        sceneTexturesDue = false;
        ReadyTexturesForNewScene(textures, engine, list, window->pixelHeight());
      }
      renderer.SetSoftwareTarget(window->softwareTarget());
      renderer.Draw(list, window->pixelWidth(), window->pixelHeight(), engine.ui().texts());
      lastStats_ = renderer.stats();
    }
    if (frame == 0) startupMs_ = MsSince(t0);
    if (audioOpening.valid() &&
        (frame > 0 || audioOpening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
      audio = audioOpening.get();
      if (!audio) Log::Warning(audioProblem);
    }
    if (audio) audio->Feed(engine.audio());
    // Textures of a scene about to come (the loading screen asks) load a few a frame, so the
    // frame that swaps the scene in does not wait for them.
    if (draw) textures.Warm(engine.render(), kWarmBudgetMs);
    if (lastFrame && !options_.screenshot.empty()) shotFailed = !window->SaveScreenshot(options_.screenshot);
    if (draw) window->Present();
    framesRun_ = frame + 1;
    if (system->quitRequested) break;

    if (!window->headless()) {
      // Without vsync (software renderers) the loop would spin; hold it near 60 frames a second.
      double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
      if (spent < kFixedFrame) SDL_Delay(static_cast<Uint32>((kFixedFrame - spent) * 1000.0));
    }
  }

  engine.scenes().sceneLoaded.Remove(sceneLoadedToken);
  int code = hookCode != 0 ? hookCode : shotFailed ? 1 : 0;
  const bool stoppedEarly = !(planned >= 0 && framesRun_ >= planned);
  if (!options_.screenshot.empty() && stoppedEarly && draw && hookCode == 0) {
    // The window closed before the last planned frame: draw the last list again and keep that.
    renderer.SetSoftwareTarget(window->softwareTarget());
    if (framesRun_ == 0 || !(renderer.Submit(), window->SaveScreenshot(options_.screenshot))) code = 1;
  }
  std::string error;
  live.reset();
  if (recordOn) recording.AddEnd(framesRun_);
  if (recordOn && !recording.Save(options_.record, error)) {
    Log::Error("Recording not saved: " + error);
    code = 1;
  }
  if (!options_.dumpState.empty() && !StateDump::Write(engine, options_.dumpState, error)) {
    Log::Error("State dump not written: " + error);
    code = 1;
  }
  return code;
}

}  // namespace eng::sdl
