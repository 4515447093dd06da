#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIButton.h"

namespace game {

/// A popup of promotion icons: Open shows it and switches the promotion fetcher's popup
/// placement on; its close button (or Close) hides it and switches the placement off again.
class IconPopup : public eng::Behaviour {
  ENG_COMPONENT(IconPopup)
 public:
  /// The button that closes the popup.
  eng::Ref<eng::UIButton> closeButton;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void Open();
  void Close();
  /// True when one of its slots has an icon ready to show (listed, active, its picture arrived):
  /// an empty popup is never opened over another one.
  bool HasIconToShow() const;
  bool isOpen() const;
};

}  // namespace game
