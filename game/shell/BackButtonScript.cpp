#include "game/shell/BackButtonScript.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/OpenPopup.h"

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
  eng::Engine::Get().scenes().LoadSceneAsync(goToSceneName);
}

}  // namespace game
