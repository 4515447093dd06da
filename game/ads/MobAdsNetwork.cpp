/*
 * Runs the game's advertising from one scene object that outlives scene changes. Once the policy
 * is ticked, consent is asked and the networks are started; a frame after the first network
 * reports back, banners, interstitials and the rewarded ad are requested. Update pumps the
 * services so that their answers arrive, and those answers store ads, carry out the remembered
 * show or hide wish, or reload what was closed. Callbacks hold a Ref to the facade and test it,
 * because an answer may come after the object is gone.
 */
#include "game/ads/MobAdsNetwork.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/services/ConsentController.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdsConsent.h"
#include "game/ads/StorePage.h"
#include "game/common/AdultGate.h"

namespace game {

ENG_REGISTER_COMPONENT(MobAdsNetwork);

namespace svc = eng::services;

namespace {
// The static reference would otherwise carry over a reset, and the next facade's Awake could take
// itself for a duplicate.
eng::OnReset g_reset([] { MobAdsNetwork::instance = {}; });

// Converts by number, so both enums must list the positions in the same order; a position inserted
// in only one of them would shift the banners.
svc::BannerPlace ToService(BannerPlace p) { return static_cast<svc::BannerPlace>(static_cast<int>(p)); }

/// Runs `fn`, writing any exception's message to the debug log instead of letting it out.
template <class F>
void Guarded(F&& fn) {
  // An exception skips the rest of `fn`, but the caller carries on after the Guarded call. Types
  // not derived from std::exception still get out.
  try {
    fn();
  } catch (const std::exception& e) {
    eng::Debug::Log(e.what());
  }
}
}  // namespace

// Copies the settings that Fields lists and nothing of the running state: ads, banner views,
// callbacks and flags start at their defaults. The views are unique_ptr members, so a defaulted
// copy would not compile. A new setting has to be added here by hand as well as in Fields, or
// copies lose it.
MobAdsNetwork::MobAdsNetwork(const MobAdsNetwork& o)
    : eng::Component(o),
      eng::services::SecondNetworkListener(o),
      PackageName(o.PackageName),
      TestMode(o.TestMode),
      AltIdAndroid(o.AltIdAndroid),
      AltIdIOS(o.AltIdIOS),
      RewardedPlacementId(o.RewardedPlacementId),
      InterstitialPlacementId(o.InterstitialPlacementId),
      _bannerType(o._bannerType),
      _bannerPosition(o._bannerPosition),
      statusOfBanner(o.statusOfBanner),
      Primary_Banner(o.Primary_Banner),
      _customBannerPosition(o._customBannerPosition),
      statusOfCustomBanner(o.statusOfCustomBanner),
      Primary_Custom_Banner(o.Primary_Custom_Banner),
      Primary_Interstitial1(o.Primary_Interstitial1),
      Primary_Interstitial2(o.Primary_Interstitial2),
      Primary_Interstitial3(o.Primary_Interstitial3),
      Primary_Rewarded(o.Primary_Rewarded) {}

// Templates (prefab copies in the asset cache) never woke and gave the networks nothing to forget;
// a facade that woke tells them in OnDestroy.
MobAdsNetwork::~MobAdsNetwork() = default;

void MobAdsNetwork::Fields(eng::FieldVisitor& v) {
  v.Field("PackageName", PackageName);
  v.Field("TestMode", TestMode);
  v.Field("AltIdAndroid", AltIdAndroid);
  v.Field("AltIdIOS", AltIdIOS);
  v.Field("RewardedPlacementId", RewardedPlacementId);
  v.Field("InterstitialPlacementId", InterstitialPlacementId);
  v.Field("_bannerType", _bannerType);
  v.Field("_bannerPosition", _bannerPosition);
  v.Field("statusOfBanner", statusOfBanner);
  v.Field("Primary_Banner", Primary_Banner);
  v.Field("_customBannerPosition", _customBannerPosition);
  v.Field("statusOfCustomBanner", statusOfCustomBanner);
  v.Field("Primary_Custom_Banner", Primary_Custom_Banner);
  v.Field("Primary_Interstitial1", Primary_Interstitial1);
  v.Field("Primary_Interstitial2", Primary_Interstitial2);
  v.Field("Primary_Interstitial3", Primary_Interstitial3);
  v.Field("Primary_Rewarded", Primary_Rewarded);
}

// ---------------------------------------------------------------- life cycle

void MobAdsNetwork::Awake() {
  eng::Engine& engine = eng::Engine::Get();
  // The first facade to wake keeps the role. A later one leaves `instance` alone, and Start and
  // Update compare themselves with it so that a duplicate does nothing there either.
  if (instance && instance.get() != this) {
    engine.Destroy(gameObject());  // a copy from a later visit of the menu: it starts nothing
    return;
  }
  engine.DontDestroyOnLoad(gameObject());
  instance = eng::Ref<MobAdsNetwork>(this);
}

void MobAdsNetwork::Start() {
  if (instance.get() != this) return;
  // Nothing is asked of the networks or the consent controller before a grown-up has ticked the
  // policy card: in an earlier run (start at once), or later in this one (PolicyAccepted).
  if (PolicyTicked()) PolicyAccepted();
}

bool MobAdsNetwork::PolicyTicked() {
  // False while no engine exists. The stored value must equal kAccepted exactly: 100 counts, 1
  // does not.
  return eng::Engine::Exists() && eng::Engine::Get().settings().GetInt("PolicyOff") == AdsConsent::kAccepted;
}

void MobAdsNetwork::PolicyAccepted() {
  // Both Start and the policy overlay can lead here. The flag is set before asking, so the second
  // call returns at once and consent is asked once per facade.
  if (consentAsked_ || !PolicyTicked()) return;
  consentAsked_ = true;
  // Consent given in an earlier run: start at once; then ask again (the answer may change).
  if (svc::ConsentController::AdsAllowed()) InitializeAds();
  eng::Ref<MobAdsNetwork> self(this);
  svc::ConsentController::AskForConsent([self](std::optional<std::string> error) {
    if (!self) return;
    if (error) {
      eng::Debug::Log("Failed to gather consent with error: " + *error);
      eng::Engine::Get().settings().SetInt("Consent", 0);
    } else {
      eng::Debug::Log("Consent updated.");
    }
    // Checked whether or not the update failed, because consent stored earlier may still allow
    // ads. InitializeAds can therefore run a second time; the request methods cope by dropping
    // what they hold before loading again.
    if (svc::ConsentController::AdsAllowed()) self->InitializeAds();
  });
}

void MobAdsNetwork::Update() {
  if (instance.get() != this) return;
  svc::ConsentController::Pump();
  svc::AdServices::Pump();
}

void MobAdsNetwork::OnDestroy() {
  // The second network was given a plain `this` as its listener, unlike the callbacks that hold a
  // Ref, so it must be told before the object goes.
  svc::AdServices::second().Forget(this);
  if (instance.get() == this) instance = {};
}

// ---------------------------------------------------------------- start-up

void MobAdsNetwork::InitializeAds() {
  // Tested here as well as in PolicyAccepted, because the policy overlay also calls this method
  // directly.
  if (!PolicyTicked()) return;  // no ad is requested before the grown-up's tick
  svc::FirstAdNetwork& first = svc::AdServices::first();
  first.SetDeliverEventsOnMainThread(true);
  eng::Ref<MobAdsNetwork> self(this);
  first.Initialize([self] {
    // The completion runs on the main thread at the next frame.
    if (self) self->StartSequence(self->CompleteInitialisation());
  });
  _gameId = AltIdAndroid;
  svc::SecondAdNetwork& second = svc::AdServices::second();
  // The check for a running network keeps a repeated InitializeAds from starting it twice. Its
  // answers come back through the listener methods, beginning with OnReady.
  if (!second.isInitialized() && second.isSupported()) second.Initialize(_gameId, TestMode, this);
}

eng::Sequence MobAdsNetwork::CompleteInitialisation() {
  // Execution stops here until the next frame, so neither `initialized` nor any request is in
  // place when the sequence has just been started.
  co_await eng::NextFrame();
  initialized = true;
  RequestBanner();
  RequestCustomBanner();
  RequestInterstitial(1);
  RequestInterstitial(2);
  RequestInterstitial(3);
  CreateAndLoadRewardedAd();
}

// ---------------------------------------------------------------- banners

void MobAdsNetwork::RequestBanner() {
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  svc::BannerShape size =
      _bannerType == AdSizes::SmartBanner ? svc::BannerShape::WideStrip : svc::BannerShape::Strip;
  bannerView = svc::AdServices::first().CreateBanner(Primary_Banner, size, ToService(_bannerPosition));
  eng::Ref<MobAdsNetwork> self(this);
  // The handler is set before LoadAd so that even an immediate answer finds it.
  bannerView->onLoaded = [self] {
    if (self) self->OnBannerLoaded();
  };
  bannerView->LoadAd();
}

// Applies the latest wish, not the one at request time: if HideBanner is called while the banner
// loads, `statusOfBanner` is Hide by now and the new view is hidden.
void MobAdsNetwork::OnBannerLoaded() {
  if (statusOfBanner == BannerStatus::Hide) {
    if (bannerView) bannerView->Hide();
  } else {
    ShowBanner();
  }
}

void MobAdsNetwork::ShowBanner() {
  // The wish is recorded first, so that with no view yet the request below ends in OnBannerLoaded,
  // which calls back here and finds a view to show.
  statusOfBanner = BannerStatus::Show;
  if (bannerView) {
    Guarded([&] { bannerView->Show(); });
  } else if (PolicyTicked()) {
    RequestBanner();  // it shows itself once loaded
  }
}

void MobAdsNetwork::HideBanner() {
  statusOfBanner = BannerStatus::Hide;
  if (bannerView) Guarded([&] { bannerView->Hide(); });
}

void MobAdsNetwork::RemoveBanner() {
  if (!bannerView) return;
  Guarded([&] { bannerView->Destroy(); });
  // Outside the guard, so the view is let go even if Destroy throws. `statusOfBanner` is
  // untouched, and a banner requested later follows the same wish.
  bannerView.reset();
}

void MobAdsNetwork::RequestCustomBanner() {
  if (customBannerView) {
    customBannerView->Destroy();
    customBannerView.reset();
  }
  customBannerView = svc::AdServices::first().CreateBanner(Primary_Custom_Banner, svc::BannerShape::Rectangle,
                                                           ToService(_customBannerPosition));
  eng::Ref<MobAdsNetwork> self(this);
  customBannerView->onLoaded = [self] {
    if (self) self->OnCustomBannerLoaded();
  };
  customBannerView->LoadAd();
}

// With the default wish of Hide, the banner requested at start-up loads and stays hidden until
// ShowCustomBanner is called.
void MobAdsNetwork::OnCustomBannerLoaded() {
  if (statusOfCustomBanner == BannerStatus::Hide) {
    if (customBannerView) customBannerView->Hide();
  } else {
    ShowCustomBanner();
  }
}

void MobAdsNetwork::ShowCustomBanner() {
  statusOfCustomBanner = BannerStatus::Show;
  if (customBannerView) {
    Guarded([&] { customBannerView->Show(); });
  } else {
    RequestCustomBanner();
  }
}

void MobAdsNetwork::HideCustomBanner() {
  statusOfCustomBanner = BannerStatus::Hide;
  if (customBannerView) Guarded([&] { customBannerView->Hide(); });
}

// ---------------------------------------------------------------- interstitials

MobAdsNetwork::AdHandle& MobAdsNetwork::Slot(int slot) {
  // Any number other than 1 or 2 gives the third slot, so the range has to be checked before
  // calling, as RequestInterstitial does.
  return slot == 1 ? interstitial1 : slot == 2 ? interstitial2 : interstitial3;
}

void MobAdsNetwork::RequestInterstitial(int slot) {
  if (slot < 1 || slot > 3) return;
  AdHandle& ad = Slot(slot);
  if (ad) {
    ad->Destroy();
    ad.reset();
  }
  const std::string& unit = slot == 1   ? Primary_Interstitial1
                            : slot == 2 ? Primary_Interstitial2
                                        : Primary_Interstitial3;
  eng::Ref<MobAdsNetwork> self(this);
  svc::AdServices::first().LoadInterstitial(
      unit, [self, slot](AdHandle loaded, std::optional<std::string> error) {
        const std::string digit = std::to_string(slot);
        if (!loaded || error) {
          eng::Debug::Log("interstitial ad" + digit +
                          " failed to load an ad with error : " + error.value_or("no ad"));
          return;
        }
        // Without a facade nobody would hold the ad, so it is destroyed here instead of being
        // stored.
        if (!self) {
          loaded->Destroy();
          return;
        }
        eng::Debug::Log("Interstitial ad" + digit + " loaded with response : " + loaded->description());
        // The slot is looked up again through `self`, since a reference taken at request time
        // would dangle if the facade had gone.
        AdHandle& held = self->Slot(slot);
        if (held && held != loaded) held->Destroy();  // an older answer for the same slot
        held = loaded;
        // Captures the slot number, not the ad: an ad whose own handler held its shared_ptr would
        // never be freed. Closing an ad loads the next one into the same slot.
        loaded->onClosed = [self, slot] {
          eng::Debug::Log("Interstitial ad" + std::to_string(slot) + " full screen content closed.");
          if (self) self->RequestInterstitial(slot);
        };
      });
}

void MobAdsNetwork::ShowInterstitial() {
  if (!PolicyTicked()) return;
  Guarded([&] {
    for (int slot = 1; slot <= 3; ++slot) {
      AdHandle& ad = Slot(slot);
      // The first showable slot wins and the return leaves the lambda. If slot 1 is empty and slot
      // 2 is ready, slot 2 is shown and nothing is requested now; its close handler refills it.
      if (ad && ad->CanShow()) {
        ad->Show();
        return;
      }
    }
    svc::SecondAdNetwork& second = svc::AdServices::second();
    if (second.isInitialized()) {
      second.Show(InterstitialPlacementId, this);
    } else {
      LoadAltInterstitial();
    }
    // Reached only when none of the three slots could show, so all are loaded afresh for the next
    // call.
    RequestInterstitial(1);
    RequestInterstitial(2);
    RequestInterstitial(3);
  });
}

void MobAdsNetwork::ShowAltInterstitial() {
  Guarded([&] {
    svc::SecondAdNetwork& second = svc::AdServices::second();
    if (second.isInitialized()) second.Show(InterstitialPlacementId, this);
  });
}

void MobAdsNetwork::LoadAltInterstitial() { svc::AdServices::second().Load(InterstitialPlacementId, this); }
void MobAdsNetwork::LoadAltRewarded() { svc::AdServices::second().Load(RewardedPlacementId, this); }

// ---------------------------------------------------------------- rewarded

void MobAdsNetwork::CreateAndLoadRewardedAd() {
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  eng::Ref<MobAdsNetwork> self(this);
  svc::AdServices::first().LoadRewarded(
      Primary_Rewarded, [self](AdHandle loaded, std::optional<std::string> error) {
        if (!self) {
          if (loaded) loaded->Destroy();
          return;
        }
        if (!loaded || error) {
          eng::Debug::Log("Rewarded ad failed to load an ad with error : " + error.value_or("no ad"));
          self->isRewardedAdLoaded = false;
          return;
        }
        eng::Debug::Log("Rewarded ad loaded with response : " + loaded->description());
        if (self->rewardedAd && self->rewardedAd != loaded) self->rewardedAd->Destroy();
        self->rewardedAd = loaded;
        self->isRewardedAdLoaded = true;
        loaded->onClosed = [self] {
          if (self) self->CreateAndLoadRewardedAd();
          eng::Debug::Log("Rewarded ad full screen content closed.");
        };
      });
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
  Guarded([&] {
    // Kept as members because the outcome arrives in a later callback, from either network. Each
    // call replaces the previous pair.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (!isRewardedAdLoaded) {
      svc::SecondAdNetwork& second = svc::AdServices::second();
      if (second.isInitialized()) {
        second.Show(RewardedPlacementId, this);  // the reward comes with the show-complete answer
      } else {
        if (failAction) failAction();
        // Neither network can serve this call, so after reporting failure a new ad is requested
        // for the next attempt.
        CreateAndLoadRewardedAd();
      }
      return;
    }
    if (rewardedAd && rewardedAd->CanShow()) {
      eng::Ref<MobAdsNetwork> self(this);
      rewardedAd->Show([self] {
        if (self && self->successAction) self->successAction();
      });
    }
  });
}

void MobAdsNetwork::ShowRewardedAd() {
  Guarded([&] {
    if (rewardedAd && rewardedAd->CanShow()) {
      // This overload takes no callbacks, and the reward from the first network is dropped without
      // running `successAction`.
      rewardedAd->Show([] {});
    } else {
      CreateAndLoadRewardedAd();
    }
  });
}

// Takes the ordinary route with copies of the stored callbacks, so the second network is used only
// if no first-network ad is marked as loaded.
void MobAdsNetwork::ShowAltRewarded() { ShowRewardedAd(successAction, failAction); }

// ---------------------------------------------------------------- store page

void MobAdsNetwork::RateUs() {
  auto address = StorePage::AddressFor(PackageName);
  if (!address) return;
  // The address is copied into the callback, which keeps it valid however late the gate answers.
  AdultGate::Ask([url = *address] { StorePage::Open(url); });
}

// ---------------------------------------------------------------- second network answers

void MobAdsNetwork::OnReady() {
  eng::Debug::Log("Second network: OnReady");
  // Both placements are loaded as soon as the second network is up; OnShowEnded reloads each after
  // it was shown.
  LoadAltInterstitial();
  LoadAltRewarded();
}
void MobAdsNetwork::OnStartFailed(const std::string& error) {
  eng::Debug::Log("Second network: OnStartFailed " + error);
}
void MobAdsNetwork::OnLoaded(const std::string& placementId) {
  eng::Debug::Log("Second network: OnLoaded " + placementId);
}
void MobAdsNetwork::OnLoadFailed(const std::string& placementId, const std::string& error) {
  eng::Debug::Log("Second network: OnLoadFailed " + placementId + " " + error);
}
void MobAdsNetwork::OnShowFailed(const std::string& placementId, const std::string& error) {
  eng::Debug::Log("Second network: OnShowFailed " + placementId + " " + error);
}
void MobAdsNetwork::OnShowBegan(const std::string& placementId) {
  eng::Debug::Log("Second network: OnShowBegan " + placementId);
}
void MobAdsNetwork::OnShowTapped(const std::string& placementId) {
  eng::Debug::Log("Second network: OnShowTapped " + placementId);
}
void MobAdsNetwork::OnShowEnded(const std::string& placementId, svc::ShowCompletion) {
  eng::Debug::Log("Second network: OnShowEnded " + placementId);
  // Placements are told apart by id alone, so the two ids must differ; if they were equal, the
  // rewarded branch would never run. An unknown id is only logged.
  if (placementId == InterstitialPlacementId) {
    LoadAltInterstitial();
  } else if (placementId == RewardedPlacementId) {
    if (successAction) successAction();
    LoadAltRewarded();
  }
}

}  // namespace game
