#include "game/ads/AdsConsent.h"

#include "engine/Engine.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/common/PolicyWait.h"

namespace game {

ENG_REGISTER_COMPONENT(AdsConsent);

namespace {
void StartAds() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->PolicyAccepted();
    ads->InitializeAds();
    ads->ShowBanner();
  }
}
}  // namespace

void AdsConsent::Fields(eng::FieldVisitor& v) { v.Field("PolicyButton", PolicyButton); }

void AdsConsent::Start() {
  eng::SettingsStore& settings = eng::Engine::Get().settings();
  if (PolicyButton) PolicyButton->onClick.Add(this, &AdsConsent::Accept);
  if (settings.GetInt("PolicyOff") == kAccepted) {
    settings.SetInt("ConsentSet", 1);
    gameObject()->SetActive(false);
    StartAds();
    PolicyWait::isPolicy = false;
  } else {
    PolicyWait::isPolicy = true;
  }
}

void AdsConsent::OnDestroy() {
  if (PolicyButton) PolicyButton->onClick.Remove(this, &AdsConsent::Accept);
}

void AdsConsent::Accept() {
  eng::SettingsStore& settings = eng::Engine::Get().settings();
  if (settings.GetInt("PolicyOff") != 0) return;
  // The tick is the grown-up's answer: only now is anything about consent kept, and only now
  // may the ad facade ask its networks for anything.
  settings.SetInt("PolicyOff", kAccepted);
  settings.SetInt("ConsentSet", 1);
  gameObject()->SetActive(false);
  PolicyWait::isPolicy = false;
  StartAds();
}

}  // namespace game
