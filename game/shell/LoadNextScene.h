#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIButton.h"

namespace game {

/// Analytics of a scene button going to build index `index`: 3 is the kitchen's way forward,
/// 2 the bedroom's way back; other indices report nothing.
void ReportSceneButton(int index);

/// A UI button that goes to a fixed build index through the loading screen.
class LoadNextScene : public eng::Behaviour {
  ENG_COMPONENT(LoadNextScene)
 public:
  int SceneToLoad = 0;
  /// The button on this object, found when the object first becomes active.
  eng::Ref<eng::UIButton> Button;
  /// Also record SceneToLoad as the selected level.
  bool IsSetting = false;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  /// The click: ignored while a popup or a mini-game owns the screen.
  void OnClick();

 private:
  int clickToken_ = 0;
};

}  // namespace game
