/*
 * Connects a panel to the engine's rating prompt. Awake registers a presenter, Present opens the
 * panel and keeps the prompt's closed callback, and both buttons end in Close, which restores
 * ForUI and runs that callback.
 */
#include "game/shell/RatePopup.h"

#include "engine/core/Reset.h"
#include "engine/services/Services.h"
#include "game/common/AdultGate.h"
#include "game/common/GameManager.h"
#include "game/common/SoundManager.h"

namespace game {

ENG_REGISTER_COMPONENT(RatePopup);

namespace {
eng::Ref<RatePopup> g_presenter;
eng::OnReset g_reset([] { g_presenter = {}; });

void Click() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->buttonClick);
}
}  // namespace

void RatePopup::Fields(eng::FieldVisitor& v) {
  v.Field("Panel", Panel);
  v.Field("RateButton", RateButton);
  v.Field("LaterButton", LaterButton);
  v.Field("storePageUrl", storePageUrl);
}

void RatePopup::Awake() {
  eng::Ref<RatePopup> self(this);
  g_presenter = self;
  eng::Services::Rating().SetPresenter([self](eng::RatingPrompt::Closed closed) {
    if (self)
      self->Present(std::move(closed));
    else if (closed)
      closed();
  });
  if (RateButton)
    RateButton->onClick.Add([self] {
      if (self) self->PressRate();
    });
  if (LaterButton)
    LaterButton->onClick.Add([self] {
      if (self) self->PressLater();
    });
  if (Panel) Panel->SetActive(false);
}

void RatePopup::OnDestroy() {
  // Destroyed while open, the popup still gives ForUI back and notifies the prompt.
  if (open_) Close();
  // Only the latest registered popup clears the presenter, so destroying an older one leaves its
  // successor's registration alone.
  if (g_presenter.get() == this) {
    g_presenter = {};
    eng::Services::Rating().SetPresenter({});
  }
}

void RatePopup::Present(eng::RatingPrompt::Closed closed) {
  if (open_) {
    // A second request is answered at once; storing it would overwrite the first caller's callback
    // and the saved ForUI.
    if (closed) closed();
    return;
  }
  open_ = true;
  closed_ = std::move(closed);
  GameManager& gm = GameManager::Instance();
  forUIBefore_ = gm.ForUI;
  gm.ForUI = true;
  if (Panel) Panel->SetActive(true);
}

void RatePopup::PressRate() {
  if (!open_) return;
  Click();
  Close();
  // The callback takes a copy of the address, so it does not need this popup to exist when the
  // gate is passed.
  const std::string url = storePageUrl;
  AdultGate::Ask([url] {
    eng::Services::Rating().MarkRated();
    eng::Services::System().OpenUrl(url);
  });
}

void RatePopup::PressLater() {
  if (!open_) return;
  Click();
  Close();
}

void RatePopup::Close() {
  open_ = false;
  if (Panel) Panel->SetActive(false);
  GameManager::Instance().ForUI = forUIBefore_;
  // Moved out before the call, so a callback that presents again finds the popup closed and its
  // new callback is not wiped.
  eng::RatingPrompt::Closed closed = std::move(closed_);
  closed_ = {};
  if (closed) closed();
}

}  // namespace game
