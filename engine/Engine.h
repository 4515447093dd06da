#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace eng {

class InputSystem;
class UISystem;
class Physics2D;
class TweenManager;
class AudioMixer;
class SceneManager;
class RenderSystem;
class SettingsStore;

struct EngineConfig {
  /// Folder of the settings store; empty keeps settings in memory only.
  std::filesystem::path dataDir;
  /// Screen size in pixels (the backend updates it when the window changes).
  int screenWidth = 1920;
  int screenHeight = 1080;
  uint32_t randomSeed = 12345;
};

/// The headless engine, the top of the engine's layers: owns the core world and every subsystem,
/// fills each subsystem's `Current()` slot, and runs one frame at a time in this order:
///  1 input snapshot, 2 UI events, 3 Start of newly active components, 4 fixed steps (50 Hz:
///  FixedUpdate, then trigger enter / stay / exit), 5 collider press / drag / release, 6 Update,
///  7 timed sequences and scheduled calls, 8 tweens, 9 LateUpdate, 10 deferred destroys, then a
///  requested scene load, 11 the audio mixer advances by the frame's real time. The backend pulls
///  the draw list and the mixed samples after the frame.
/// One engine is current at a time; making a new one resets all process-wide state. Game code
/// (above the whole engine) reaches it through Engine::Get(); engine code below this level never
/// does (it uses the world's and the subsystems' slots).
class Engine : public World {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  ~Engine() override;
  /// The current engine (the last one made and not yet destroyed).
  static Engine& Get();
  static bool Exists();

  /// Runs one frame of `dt` real seconds.
  void Step(float dt);

  // --- subsystems ---
  InputSystem& input() { return *input_; }
  UISystem& ui() { return *ui_; }
  Physics2D& physics() { return *physics_; }
  TweenManager& tweens() { return *tweens_; }
  AudioMixer& audio() { return *audio_; }
  SceneManager& scenes() { return *scenes_; }
  RenderSystem& render() { return *render_; }
  SettingsStore& settings() { return *settings_; }
  const EngineConfig& config() const {
    config_.screenWidth = screenWidth();
    config_.screenHeight = screenHeight();
    return config_;
  }

 private:
  /// Points every subsystem slot at this engine's subsystems (or clears them).
  void FillSlots(bool set);

  mutable EngineConfig config_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<UISystem> ui_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<AudioMixer> audio_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<SettingsStore> settings_;
};

}  // namespace eng
