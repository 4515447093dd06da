#pragma once
// A shipped scene playing headless, for the benchmarks that time the game's own behaviours in the
// rooms a child plays (the garden's watering, the car's pour, the kite, the vending machine): a
// fresh engine with the game installed, the scene loaded the way the game loads it and left to
// settle, a finger at a world point, and the load of a scene timed with a warm or a cold asset
// cache. (The whole-frame and arrival benchmarks drive the front end instead and keep their own
// set-up.)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/BuildList.h"

namespace bench {

struct BenchScene {
  /// One frame of the fixed 60 Hz step.
  static constexpr float kFrame = 1.0f / 60;
  /// Frames a scene is left after its load: the curtain opens and the character bar tucks away.
  static constexpr int kSettleFrames = 90;

  /// A fresh engine with a screen of `width` x `height` pixels, the game installed and the log
  /// cleared; nothing loaded yet.
  explicit BenchScene(int width = eng::EngineConfig{}.screenWidth,
                      int height = eng::EngineConfig{}.screenHeight) {
    eng::EngineConfig config;
    config.screenWidth = width;
    config.screenHeight = height;
    engine = std::make_unique<eng::Engine>(config);
    eng::Log::Clear();
    game::InstallGame(*engine);
  }

  /// Loads the shipped scene `name` and runs `settleFrames` frames; false when it does not load.
  bool Load(const std::string& name, int settleFrames = kSettleFrames) {
    if (!engine->scenes().LoadSceneNow(name)) return false;
    Step(settleFrames);
    return true;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(kFrame);
  }

  /// A finger event (`id` 0) at the world point `world`, seen through the main camera.
  void Touch(eng::InputEvent::Type type, eng::Vec3 world) {
    const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
    TouchScreen(type, {s.x, s.y});
  }
  /// A finger event (`id` 0) at the screen point `at` (pixels, origin at the bottom left).
  void TouchScreen(eng::InputEvent::Type type, eng::Vec2 at) {
    eng::InputEvent e;
    e.type = type;
    e.id = 0;
    e.position = at;
    engine->input().Push(e);
  }

  eng::SceneObject* At(const std::string& path) const { return engine->FindByPath(path); }

  std::unique_ptr<eng::Engine> engine;
};

/// Times the load of the shipped scene `name`, again and again in one engine: with `cold` the
/// asset cache is emptied before each load (outside the timing), as on the first visit; without,
/// the pictures, clips and sounds are already cached, as on a later one. With `firstFrame` each
/// load is followed by its first frame (every Start runs). Returns the engine for counters, or
/// null when the scene does not load (the benchmark is then marked skipped).
inline std::unique_ptr<BenchScene> TimeSceneLoads(benchmark::State& state, const std::string& name, bool cold,
                                                  bool firstFrame = false,
                                                  int width = eng::EngineConfig{}.screenWidth,
                                                  int height = eng::EngineConfig{}.screenHeight) {
  auto scene = std::make_unique<BenchScene>(width, height);
  if (!scene->Load(name, 0)) {
    state.SkipWithError((name + " does not load").c_str());
    return nullptr;
  }
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      eng::AssetDatabase::ClearCache();
      state.ResumeTiming();
    }
    if (!scene->Load(name, firstFrame ? 1 : 0)) {
      state.SkipWithError((name + " does not load").c_str());
      return nullptr;
    }
  }
  return scene;
}

}  // namespace bench
