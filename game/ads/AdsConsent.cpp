/*
 * Ties the start of ads to a stored consent value: Start either launches them at once or leaves
 * the panel up until PolicyButton calls Accept. Both paths clear PolicyWait::isPolicy once consent
 * is known.
 */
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
  // With no live network object this does nothing, though Accept has already stored the consent.
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->InitializeAds();
    ads->ShowBanner();
  }
}
}  // namespace

void AdsConsent::Fields(eng::FieldVisitor& v) { v.Field("PolicyButton", PolicyButton); }

void AdsConsent::Start() {
  eng::SettingsStore& settings = eng::Engine::Get().settings();
  settings.SetInt("ConsentSet", 1);
  // Added before the stored value is checked, so Remove in OnDestroy has a match on either path.
  if (PolicyButton) PolicyButton->onClick.Add(this, &AdsConsent::Accept);
  if (settings.GetInt("PolicyOff") == kAccepted) {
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
  settings.SetInt("PolicyOff", kAccepted);
  gameObject()->SetActive(false);
  PolicyWait::isPolicy = false;
  StartAds();
}

}  // namespace game
