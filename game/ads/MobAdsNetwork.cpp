#include "game/ads/MobAdsNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"

namespace game {

ENG_REGISTER_COMPONENT(MobAdsNetwork);

namespace {
eng::OnReset g_reset([] { MobAdsNetwork::instance = {}; });
}

void MobAdsNetwork::Fields(eng::FieldVisitor& v) { v.Field("statusOfBanner", statusOfBanner); }

void MobAdsNetwork::Awake() {
  eng::Engine& engine = eng::Engine::Get();
  if (instance && instance.get() != this) {
    engine.Destroy(gameObject());
    return;
  }
  engine.DontDestroyOnLoad(gameObject());
  instance = eng::Ref<MobAdsNetwork>(this);
}

void MobAdsNetwork::ShowBanner() { statusOfBanner = BannerStatus::Show; }

void MobAdsNetwork::HideBanner() { statusOfBanner = BannerStatus::Hide; }

void MobAdsNetwork::ShowInterstitial() {}

}  // namespace game
