#include "engine/Engine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Reset.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {
Engine* g_current = nullptr;

template <class T>
void Slot(T* mine, bool set) {
  if (set) {
    T::SetCurrent(mine);
  } else if (T::Current() == mine) {
    T::SetCurrent(nullptr);
  }
}
}  // namespace

Engine::Engine(EngineConfig config)
    : World(config.randomSeed, config.screenWidth, config.screenHeight), config_(std::move(config)) {
  g_current = this;
  ResetRegistry::RunAll();
  // Each subsystem's slot is filled as soon as it exists, so a later one may reach an earlier one
  // while it is made.
  input_ = std::make_unique<InputSystem>(*this);
  InputSystem::SetCurrent(input_.get());
  ui_ = std::make_unique<UISystem>(*this);
  UISystem::SetCurrent(ui_.get());
  physics_ = std::make_unique<Physics2D>(*this);
  Physics2D::SetCurrent(physics_.get());
  tweens_ = std::make_unique<TweenManager>(*this);
  TweenManager::SetCurrent(tweens_.get());
  audio_ = std::make_unique<AudioMixer>(*this);
  AudioMixer::SetCurrent(audio_.get());
  scenes_ = std::make_unique<SceneManager>(*this);
  SceneManager::SetCurrent(scenes_.get());
  render_ = std::make_unique<RenderSystem>(*this);
  RenderSystem::SetCurrent(render_.get());
  settings_ = std::make_unique<SettingsStore>(config_.dataDir);
  SettingsStore::SetCurrent(settings_.get());
}

void Engine::FillSlots(bool set) {
  Slot<InputSystem>(input_.get(), set);
  Slot<UISystem>(ui_.get(), set);
  Slot<Physics2D>(physics_.get(), set);
  Slot<TweenManager>(tweens_.get(), set);
  Slot<AudioMixer>(audio_.get(), set);
  Slot<SceneManager>(scenes_.get(), set);
  Slot<RenderSystem>(render_.get(), set);
  Slot<SettingsStore>(settings_.get(), set);
  Slot<World>(this, set);
}

Engine::~Engine() {
  // The scene goes first, while every subsystem still stands (OnDisable / OnDestroy may use them).
  TearDown();
  TweenManager::SetCurrent(nullptr);
  tweens_.reset();
  sequences().Clear();
  // The subsystems go after this body: by then no slot points at them any more.
  FillSlots(false);
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Get() {
  if (!g_current) {
    // A programming error (a behaviour used with no engine): say so plainly rather than crash later.
    std::fprintf(stderr, "fatal: engine used before one was made\n");
    std::abort();
  }
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Step(float dt) {
  dt = AdvanceClock(dt);
  input_->BeginFrame();                              // 1
  ui_->ProcessEvents();                              // 2
  RunStarts();                                       // 3
  RunFixedSteps([this] { physics_->FixedStep(); });  // 4
  physics_->DispatchPointer();                       // 5
  RunUpdate();                                       // 6
  sequences().ResumeAll();                           // 7
  tweens_->Advance(Time::deltaTime(), dt);           // 8
  RunLateUpdate();                                   // 9
  ProcessDestroys();                                 // 10
  scenes_->ProcessPendingLoad();
  CompactComponents();
  audio_->Update(dt);  // 11 (the draw list is pulled by the backend)
}

}  // namespace eng
