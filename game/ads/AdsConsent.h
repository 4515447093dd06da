#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIButton.h"

namespace game {

/// The first-run privacy-policy overlay of the main menu: it stays up until its button accepts
/// the policy (stored as "PolicyOff" = 100 for every later run), then starts the ads and shows
/// the banner. While it waits, `_1MainMenu::isPolicy` keeps the menu's back key and promotion icons quiet.
class AdsConsent : public eng::Behaviour {
  ENG_COMPONENT(AdsConsent)
 public:
  /// The UI button that accepts the policy.
  eng::Ref<eng::UIButton> PolicyButton;
  /// Stored value of "PolicyOff" once the policy was accepted.
  static constexpr int kAccepted = 100;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;
  /// The accept button: ignored unless "PolicyOff" is still 0.
  void Accept();
};

}  // namespace game
