#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/services/RatingPrompt.h"
#include "engine/ui/UIButton.h"

namespace game {

/// The game's own rating popup, shown by the rating prompt (eng::Services::Rating) while it
/// exists: five stars and two answers. The star button closes it and, past the adult gate, opens
/// the game's store page (and the prompt never asks again); the cross closes it. While it is up it
/// owns the screen (ForUI), and gives ForUI back as it found it before the prompt's closed
/// notification runs.
class RatePopup : public eng::Behaviour {
  ENG_COMPONENT(RatePopup)
 public:
  eng::Ref<eng::SceneObject> Panel;
  eng::Ref<eng::UIButton> RateButton;
  eng::Ref<eng::UIButton> LaterButton;
  /// The game's store page (a setting of the game; opened only past the adult gate).
  std::string storePageUrl = "https://playhouse.example/store/playhouse";

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  /// Shows the popup; `closed` runs once when it closes.
  void Present(eng::RatingPrompt::Closed closed);
  void PressRate();
  void PressLater();
  bool isOpen() const { return open_; }

 private:
  void Close();
  eng::RatingPrompt::Closed closed_;
  bool open_ = false;
  bool forUIBefore_ = false;
};

}  // namespace game
