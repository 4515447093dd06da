// The game's process-wide state in the state dump (`--dump-state`): what lives outside the scene
// and decides what a touch does next. Each entry is keyed by its owner and its field's own name
// (ItemMover.stop is `ItemMover::stop`), so a dump reads against the code; a lock's "holders" list
// who holds it now (each holder's object and what it holds the lock for). Read only: nothing here
// writes a lock, a flag or the selection.
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/StateSections.h"
#include "engine/services/AdNetworks.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/ads/ServerIconAD.h"
#include "game/characters/CharacterBarController.h"
#include "game/common/GameManager.h"
#include "game/common/MainScript.h"
#include "game/common/MiniGameScreen.h"
#include "game/common/SoundManager.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/input/TouchController.h"
#include "game/shell/AdultGatePopup.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/Loading.h"
#include "game/shell/SplashController.h"
#include "game/shell/_1MainMenu.h"

namespace game {
namespace {

using Json = nlohmann::json;

// An object reference as its path, null when empty (or gone).
Json PathOf(const eng::Ref<eng::SceneObject>& ref) {
  const eng::SceneObject* o = ref.get();
  return o ? Json(o->Path()) : Json(nullptr);
}

// A component reference (the single instances) as the path of its object, null when empty.
template <class T>
Json PathOf(const eng::Ref<T>& ref) {
  const T* c = ref.get();
  return c && c->gameObject() ? Json(c->gameObject()->Path()) : Json(nullptr);
}

// What the ad facade shows and holds right now (outside checks read this, not object names).
Json AdsState() {
  namespace svc = eng::services;
  const MobAdsNetwork* ads = MobAdsNetwork::instance.get();
  const svc::FullScreenAd* showing = svc::AdServices::ShowingAd();
  Json j = {{"instance", PathOf(MobAdsNetwork::instance)},
            {"adsBuiltIn", svc::AdsBuiltIn()},
            {"policyTicked", MobAdsNetwork::PolicyTicked()},
            {"showingFullScreenAd", showing ? Json(showing->description()) : Json(nullptr)}};
  if (!ads) return j;
  auto slot = [](const MobAdsNetwork::AdHandle& ad) {
    return Json{{"loaded", static_cast<bool>(ad)}, {"canShow", ad && ad->CanShow()}};
  };
  j["consentAsked"] = ads->consentAsked();
  j["initialized"] = ads->initialized;
  j["statusOfBanner"] = ads->statusOfBanner == BannerStatus::Show ? "Show" : "Hide";
  j["banner"] = {{"exists", static_cast<bool>(ads->bannerView)},
                 {"loaded", ads->bannerView && ads->bannerView->loaded()},
                 {"visible", ads->bannerView && ads->bannerView->visible()}};
  j["customBanner"] = {{"exists", static_cast<bool>(ads->customBannerView)},
                       {"visible", ads->customBannerView && ads->customBannerView->visible()}};
  j["interstitials"] =
      Json::array({slot(ads->interstitial1), slot(ads->interstitial2), slot(ads->interstitial3)});
  j["rewarded"] = slot(ads->rewardedAd);
  j["isRewardedAdLoaded"] = ads->isRewardedAdLoaded;
  return j;
}

Json GameSection() {
  const GameManager& gm = GameManager::Instance();
  const eng::Vec3 previous = ItemMover::previousPosition;
  return {
      {"ItemMover",
       {{"stop", ItemMover::stop},
        {"holders", ItemMover::DragLockHolders()},
        {"selectedItem", PathOf(ItemMover::selectedItem)},
        {"previousPosition", {previous.x, previous.y, previous.z}},
        {"instance", PathOf(ItemMover::instance)}}},
      {"CameraController",
       {{"stop", CameraController::stop},
        {"holders", CameraController::ViewHolders()},
        {"instance", PathOf(CameraController::instance)}}},
      {"TouchController",
       {{"IsStop", TouchController::IsStop},
        {"instance", PathOf(TouchController::instance)},
        {"selected", TouchController::instance && TouchController::instance->selected()
                         ? TouchController::instance->selected()->name
                         : std::string()},
        {"selecting", TouchController::instance && TouchController::instance->selecting()}}},
      {"GameManager",
       {{"ForUI", gm.ForUI},
        {"ForMiniGame", gm.ForMiniGame},
        {"HandlingInstrumentSounds", gm.HandlingInstrumentSounds},
        {"SelectedLevel", gm.SelectedLevel},
        {"AdIcon", PathOf(gm.AdIcon)}}},
      {"MiniGameScreen",
       {{"held", MiniGameScreen::Held()},
        {"holdsUI", MiniGameScreen::HoldsUI()},
        {"holder", PathOf(MiniGameScreen::Holder())},
        {"canvasesAside", MiniGameScreen::CanvasesAside()}}},
      {"MainScript",
       {{"maxHeightFromCenter", MainScript::maxHeightFromCenter},
        {"instance", PathOf(MainScript::instance)}}},
      {"Loading",
       {{"IsCount", Loading::IsCount},
        {"SceneToLoad", Loading::SceneToLoad},
        {"AdsDisplayed", Loading::AdsDisplayed}}},
      {"_1MainMenu", {{"isPolicy", _1MainMenu::isPolicy}}},
      {"SoundManager", {{"instance", PathOf(SoundManager::instance)}}},
      {"CharacterBarController", {{"instance", PathOf(CharacterBarController::instance)}}},
      {"BgSoundController", {{"instance", PathOf(BgSoundController::instance)}}},
      {"SplashController", {{"instance", PathOf(SplashController::instance)}}},
      {"AdultGatePopup", {{"current", PathOf(AdultGatePopup::current)}}},
      {"ServerIconAD", {{"serverAdInstance", PathOf(ServerIconAD::serverAdInstance)}}},
      {"MobAdsNetwork", AdsState()},
      {"LoopSources",
       {{"paused", LoopSources::paused()},
        {"sources",
         [] {
           Json list = Json::array();
           for (const auto& [source, kind] : LoopSources::All())
             list.push_back({{"path", source->gameObject()->Path()},
                             {"kind", kind == LoopKind::music ? "music" : "effect"},
                             {"mute", source->mute}});
           return list;
         }()}}},
  };
}

const eng::OnStateSection g_section("game", GameSection);

}  // namespace
}  // namespace game
