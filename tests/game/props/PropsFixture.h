#pragma once
// The small play scene of the behaviour tests plus a tap with one finger.
#include "engine/fx/ParticleSystem.h"
#include "engine/store/SettingsStore.h"
#include "game/common/GameManager.h"
#include "game/input/CameraController.h"
#include "tests/game/PlayFixture.h"

namespace game::test {

class PropsFixture : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    GameManager::Instance().ForUI = false;
    GameManager::Instance().ForMiniGame = false;
    SetCameraLock(false);
  }
  void TearDown() override {
    GameManager::Instance().ForUI = false;
    GameManager::Instance().ForMiniGame = false;
    PlayFixture::TearDown();
  }

  /// Finger down at `at` for one frame (the press), then up for one frame (the release).
  void Tap(Vec3 at) {
    Press(at);
    Lift(at);
  }
  void Press(Vec3 at) {
    eng::test::TouchDownWorld(at);
    Frames(1);
  }
  void Lift(Vec3 at) {
    eng::test::TouchUpWorld(at);
    Frames(1);
  }

  eng::ParticleSystem* MakeEffect(const std::string& name, float duration = 1.0f, bool looping = true) {
    SceneObject* o = Make(name);
    o->SetActive(false);  // configured before it wakes, or it would play on awake
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = duration;
    ps->looping = looping;
    o->SetActive(true);
    return ps;
  }

  void SetMusic(int v) { E().settings().SetInt("Music", v); }
};

}  // namespace game::test
