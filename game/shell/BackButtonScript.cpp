#include "game/shell/BackButtonScript.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/Loading.h"
#include "game/shell/OpenPopup.h"
#include "game/shell/SplashController.h"

namespace game {

ENG_REGISTER_COMPONENT(BackButtonScript);

void BackButtonScript::Fields(eng::FieldVisitor& v) {
  v.Field("goToSceneName", goToSceneName);
  v.Field("stop", stop);
}

void BackButtonScript::Update() {
  if (stop || !eng::Input::GetKeyDown(eng::KeyCode::Back)) return;
  // With a popup open the key closes it, as its cross does; only with none open does it leave.
  if (CloseTopPopup(eng::Engine::Get())) return;
  stop = true;
  SplashController::CloseCurtain();
  staging_ = Loading::StageDirect(goToSceneName);
  StartSequence(Leave());
}

eng::Sequence BackButtonScript::Leave() {
  const SplashController* curtain = SplashController::instance.get();
  const eng::Until due{Loading::ArrivalDue(staging_, curtain ? curtain->closingSeconds() : 0.0f)};
  co_await due;
  if (staging_->isDone()) {
    // Refused (the scene manager said why) or replaced by another change: no scene to go to.
    if (Loading::ReopenIfRefused(*staging_)) stop = false;
    co_return;
  }
  staging_->allowSceneActivation = true;
}

}  // namespace game
