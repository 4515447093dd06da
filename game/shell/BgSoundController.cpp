/*
 * Keeps one music player across scene loads: Awake either claims the static instance or destroys
 * its own object.
 */
#include "game/shell/BgSoundController.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"

namespace game {

ENG_REGISTER_COMPONENT(BgSoundController);

namespace {
eng::OnReset g_reset([] { BgSoundController::instance = {}; });
}  // namespace

void BgSoundController::Awake() {
  if (instance && instance.get() != this) {
    // The return keeps a duplicate from taking over instance or starting a second music.
    eng::Engine::Get().Destroy(gameObject());
    return;
  }
  instance = eng::Ref<BgSoundController>(this);
  if (gameObject()->parent())
    eng::Log::Warning("BgSoundController on " + gameObject()->Path() +
                      " is not a root object: it cannot outlive its scene");
  else
    eng::Engine::Get().DontDestroyOnLoad(gameObject());
  // A source already playing is left alone, so the music does not restart.
  if (auto* source = GetComponent<eng::AudioSource>(); source && !source->isPlaying()) source->Play();
}

}  // namespace game
