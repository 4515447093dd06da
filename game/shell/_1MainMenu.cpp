/*
 * Runs the main menu: Start wires the buttons and starts the animations, and Update handles the
 * back key. The play, policy, rating and exit paths share GameManager's ForUI as a lock: each
 * returns early while it is up, then raises it. The OK and No handlers, the rating callback or the
 * play sequence lower it again. WebsiteButton reaches the menu from outside, by looking it up at
 * each click.
 */
#include "game/shell/_1MainMenu.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITweens.h"
#include "game/ads/IconPopup.h"
#include "game/ads/ServerIconAD.h"
#include "game/common/AdultGate.h"
#include "game/common/GameManager.h"
#include "game/common/SoundManager.h"
#include "game/shell/AnalyticsReporter.h"
#include "game/shell/Loading.h"
#include "game/shell/OpenPopup.h"

namespace game {

ENG_REGISTER_COMPONENT(_1MainMenu);
ENG_REGISTER_COMPONENT(WebsiteButton);

namespace {
eng::OnReset g_reset([] { _1MainMenu::isPolicy = false; });

// Unset buttons are skipped, so a scene may leave some out. The callback resolves the reference at
// each click instead of holding a bare pointer, and does nothing once the reference is empty.
void Wire(const eng::Ref<eng::UIButton>& button, eng::Ref<_1MainMenu> self, void (_1MainMenu::*fn)()) {
  if (!button) return;
  button->onClick.Add([self, fn] {
    if (_1MainMenu* m = self.get()) (m->*fn)();
  });
}
}  // namespace

void _1MainMenu::Fields(eng::FieldVisitor& v) {
  v.Field("PlayBtn", PlayBtn);
  v.Field("PrivacyPopup", PrivacyPopup);
  v.Field("PolicyBtn", PolicyBtn);
  v.Field("PolicyOkBtn", PolicyOkBtn);
  v.Field("RateNow", RateNow);
  v.Field("ExitPopup", ExitPopup);
  v.Field("YesBtn", YesBtn);
  v.Field("NoBtn", NoBtn);
  v.Field("AdIcon", AdIcon);
  v.Field("PlayTune", PlayTune);
  v.Field("websiteUrl", websiteUrl);
  v.Field("policyUrl", policyUrl);
}

void _1MainMenu::Start() {
  GameManager& gm = GameManager::Instance();
  gm.ForUI = false;
  eng::Services::System().SetScreenAwake(true);
  eng::Input::SetMultiTouchEnabled(false);
  gm.SelectedLevel = 0;
  // An icon holder already registered is kept. ShowAdIcon switches the one GameManager holds, not
  // this menu's own field.
  if (!gm.AdIcon) gm.AdIcon = AdIcon;

  eng::Ref<_1MainMenu> self(this);
  Wire(PlayBtn, self, &_1MainMenu::PlayBtnPress);
  Wire(PolicyBtn, self, &_1MainMenu::PolicyBtnPress);
  Wire(PolicyOkBtn, self, &_1MainMenu::PolicyOkBtnPress);
  Wire(RateNow, self, &_1MainMenu::RateUsNow);
  Wire(YesBtn, self, &_1MainMenu::YesBtnPress);
  Wire(NoBtn, self, &_1MainMenu::NoBtnPress);

  if (NoBtn)
    eng::Tweens::Scale(NoBtn->gameObject(), {1.1f, 1.1f, 1.1f}, 0.5f)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
  // Everything below needs the play button, so a step that must run without it belongs above this
  // line.
  if (!PlayBtn) return;
  eng::Ref<eng::SceneObject> play(PlayBtn->gameObject());
  // The pulse waits for the one-second slide to end. The button may be gone by then, so it is held
  // by reference and tested, and isPolicy is read at that moment, not at Start.
  eng::UITweens::AnchorMove(play->GetComponent<eng::UIRect>(), kPlayRest, 1.0f).OnComplete([play] {
    if (play) eng::Tweens::Scale(play.get(), {0.6f, 0.6f, 1}, 0.8f).SetLoops(-1, eng::LoopType::Yoyo);
    if (!isPolicy) ShowAdIcon(true);
  });
}

void _1MainMenu::Update() {
  GameManager& gm = GameManager::Instance();
  if (!eng::Input::GetKeyUp(eng::KeyCode::Back)) return;
  // With a popup open (the exit popup too: "stay") the key closes the topmost one, as its cross
  // does; the exit popup opens only over the bare menu, never while the consent card waits.
  if (CloseTopPopup(eng::Engine::Get()) || gm.ForUI || isPolicy) return;
  // CloseTopPopup had to come before the ForUI test: an open popup keeps ForUI up, so the other
  // order would return before the key could close it.
  gm.ForUI = true;
  Click();
  ShowAdIcon(false);
  if (ExitPopup) ExitPopup->SetActive(true);
  // The exit popup brings the promoted apps along, beneath its card, when there is one to show.
  if (IconPopup* icons = eng::Engine::Get().FindComponent<IconPopup>(true); icons && icons->HasIconToShow())
    icons->Open();
}

void _1MainMenu::PlayBtnPress() {
  GameManager& gm = GameManager::Instance();
  if (gm.ForUI) return;
  // Stays up until PlaySequence lowers it a second later, so a second press cannot start another
  // sequence.
  gm.ForUI = true;
  leaving_ = true;
  if (SoundManager* sm = SoundManager::instance.get()) {
    sm->PlayEffect(sm->LetsPlay);
    if (PlayTune) sm->PlayEffect(PlayTune);
  }
  ShowAdIcon(false);
  StartSequence(PlaySequence());
}

eng::Sequence _1MainMenu::PlaySequence() {
  co_await eng::Seconds(1.0f);
  // The flag lives in GameManager rather than in the menu, so it is lowered before leaving or it
  // would outlast this scene still raised.
  GameManager::Instance().ForUI = false;
  // The button pulses loop without end and would not finish by themselves before the scene
  // changes.
  eng::Tweens::KillAll(false);
  AnalyticsReporter::EventReport(analyticsScenes::MainMenu, analyticsGameEvents::PlayButtonClicked);
  Loading::LoadingScene(1);
}

void _1MainMenu::PolicyBtnPress() {
  GameManager& gm = GameManager::Instance();
  if (gm.ForUI) return;
  gm.ForUI = true;
  Click();
  ShowAdIcon(false);
  if (PrivacyPopup) PrivacyPopup->SetActive(true);
}

void _1MainMenu::PolicyOkBtnPress() {
  GameManager::Instance().ForUI = false;
  Click();
  ShowAdIcon(true);
  if (PrivacyPopup) PrivacyPopup->SetActive(false);
}

void _1MainMenu::YesBtnPress() {
  Click();
  eng::Services::System().Quit();
}

// Undoes the back key's steps from Update: promoted apps, exit popup, ad icon and lock.
void _1MainMenu::NoBtnPress() {
  Click();
  if (IconPopup* icons = eng::Engine::Get().FindComponent<IconPopup>(true); icons && icons->isOpen())
    icons->Close();
  if (ExitPopup) ExitPopup->SetActive(false);
  ShowAdIcon(true);
  GameManager::Instance().ForUI = false;
}

void _1MainMenu::RateUsNow() {
  GameManager& gm = GameManager::Instance();
  if (gm.ForUI) return;
  gm.ForUI = true;
  AnalyticsReporter::EventReport(analyticsScenes::MainMenu, analyticsGameEvents::Rateus);
  Click();
  // The lock is held until the rating service calls back. The callback captures nothing, so it
  // does not depend on this menu.
  eng::Services::Rating().ShowNow([] { GameManager::Instance().ForUI = false; });
}

void _1MainMenu::VisitWebsite() {
  Click();
  // The address is copied into the callback, which then needs nothing from the menu when the gate
  // lets it run.
  const std::string url = policyUrl;
  AdultGate::Ask([url] { eng::Services::System().OpenUrl(url); });
}

void _1MainMenu::VisitWebsitePolicy() {
  Click();
  const std::string url = websiteUrl;
  AdultGate::Ask([url] { eng::Services::System().OpenUrl(url); });
}

void _1MainMenu::Click() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->buttonClick);
}

void _1MainMenu::ShowAdIcon(bool show) {
  if (eng::SceneObject* icon = GameManager::Instance().AdIcon.get()) icon->SetActive(show);
  // The promotion fetcher's menu placements follow the menu's icon holder.
  if (ServerIconAD* server = ServerIconAD::serverAdInstance.get()) {
    if (show)
      server->EnableMenuIconAd();
    else
      server->DisableMenuIconAd();
  }
}

// ---------------------------------------------------------------------------------------------

void WebsiteButton::Fields(eng::FieldVisitor& v) { v.Field("policyPage", policyPage); }

void WebsiteButton::Awake() {
  auto* button = GetComponent<eng::UIButton>();
  if (!button) return;  // the scene rule names it
  // Read once here, so changing policyPage after Awake does not alter what the button opens.
  const bool policy = policyPage;
  button->onClick.Add([policy] {
    auto* menu = eng::Engine::Get().FindComponent<_1MainMenu>();
    if (!menu) {
      eng::Log::Warning("WebsiteButton: no _1MainMenu in this scene");
      return;
    }
    if (policy)
      menu->VisitWebsite();
    else
      menu->VisitWebsitePolicy();
  });
}

}  // namespace game
