#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIButton.h"
#include "game/common/PolicyWait.h"

namespace game {

/// The main menu (build index 0): the play button slides in and pulses, a privacy-policy popup, a
/// rate-us button, and on the back key an exit popup. Every button that opens something does
/// nothing while a popup owns the screen (GameManager.ForUI). Play says "Let's play!", waits a
/// second and goes to build index 1 through the loading screen.
/// `isPolicy` (from PolicyWait) is up while the first-run policy consent waits for an answer.
class _1MainMenu : public eng::Behaviour, public PolicyWait {
  ENG_COMPONENT(_1MainMenu)
 public:
  eng::Ref<eng::UIButton> PlayBtn;
  eng::Ref<eng::SceneObject> PrivacyPopup;
  eng::Ref<eng::UIButton> PolicyBtn;
  eng::Ref<eng::UIButton> PolicyOkBtn;
  eng::Ref<eng::UIButton> RateNow;
  eng::Ref<eng::SceneObject> ExitPopup;
  eng::Ref<eng::UIButton> YesBtn;
  eng::Ref<eng::UIButton> NoBtn;
  eng::Ref<eng::SceneObject> AdIcon;
  /// The tune's first notes, played with "Let's play!" as play is pressed.
  eng::AssetRef<eng::AudioClip> PlayTune;
  /// The maker's pages (settings of the game; opened only past the adult gate).
  std::string websiteUrl = "https://playhouse.example/";
  std::string policyUrl = "https://playhouse.example/privacy";

  /// Where the play button comes to rest, and how it pulses there.
  static constexpr eng::Vec2 kPlayRest{26, -240};

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void PlayBtnPress();
  void PolicyBtnPress();
  void PolicyOkBtnPress();
  void RateUsNow();
  void YesBtnPress();
  void NoBtnPress();
  /// Opens the maker's privacy-policy page (past the adult gate).
  void VisitWebsite();
  /// Opens the maker's home page (past the adult gate).
  void VisitWebsitePolicy();

  /// True once play was pressed (the one play sequence is running).
  bool leaving() const { return leaving_; }

 private:
  eng::Sequence PlaySequence();
  void Click();
  static void ShowAdIcon(bool show);
  bool leaving_ = false;
};

/// A menu control that opens one of the maker's pages through the menu: the privacy-policy page
/// (`policyPage`, through _1MainMenu::VisitWebsite) or the home page (VisitWebsitePolicy).
class WebsiteButton : public eng::Behaviour {
  ENG_COMPONENT(WebsiteButton)
 public:
  bool policyPage = true;
  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace game
