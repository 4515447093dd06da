/*
 * Turns the press of a button into a scene change. Awake hooks OnClick to the button on the same
 * object, and OnClick records the level if asked, reports the move, plays the click and hands the
 * index to Loading.
 */
#include "game/shell/LoadNextScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/common/GameManager.h"
#include "game/common/SoundManager.h"
#include "game/shell/AnalyticsReporter.h"
#include "game/shell/Loading.h"

namespace game {

ENG_REGISTER_COMPONENT(LoadNextScene);

void ReportSceneButton(int index) {
  if (index == 3)
    AnalyticsReporter::EventReport(analyticsScenes::KitchenScene, analyticsGameEvents::MovedToNextScene);
  if (index == 2)
    AnalyticsReporter::EventReport(analyticsScenes::BedRoom, analyticsGameEvents::MovedToBackScene);
}

void LoadNextScene::Fields(eng::FieldVisitor& v) {
  v.Field("SceneToLoad", SceneToLoad);
  v.Field("IsSetting", IsSetting);
}

void LoadNextScene::Awake() {
  Button = GetComponent<eng::UIButton>();
  if (!Button) {
    eng::Log::Warning("LoadNextScene on " + gameObject()->Path() + " has no UIButton on its object");
    // Leaving here keeps clickToken_ at 0, which OnDestroy reads as nothing to remove.
    return;
  }
  eng::Ref<LoadNextScene> self(this);
  clickToken_ = Button->onClick.Add([self] {
    if (self) self->OnClick();
  });
}

void LoadNextScene::OnDestroy() {
  if (Button && clickToken_) Button->onClick.Remove(clickToken_);
  clickToken_ = 0;
}

void LoadNextScene::OnClick() {
  GameManager& gm = GameManager::Instance();
  // Checked before any side effect, so a blocked press changes no level, reports nothing and makes
  // no sound.
  if (gm.ForMiniGame || gm.ForUI) return;
  if (IsSetting) gm.SelectedLevel = SceneToLoad;
  ReportSceneButton(SceneToLoad);
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->SelectClick);
  Loading::LoadingScene(SceneToLoad);
}

}  // namespace game
