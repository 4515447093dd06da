#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/services/AdNetworks.h"

namespace game {

enum class BannerStatus { Show = 0, Hide = 1 };
enum class AdSizes { Banner = 0, SmartBanner = 1 };
/// The seven screen positions of a banner.
enum class BannerPlace { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Centre };
}  // namespace game

template <>
struct eng::EnumNames<game::BannerStatus> {
  static constexpr const char* names[] = {"Show", "Hide"};
};
template <>
struct eng::EnumNames<game::AdSizes> {
  static constexpr const char* names[] = {"Banner", "SmartBanner"};
};
template <>
struct eng::EnumNames<game::BannerPlace> {
  static constexpr const char* names[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                          "BottomLeft", "BottomRight", "Centre"};
};

namespace game {

/// The one place where the game talks to advertising: a process-wide single instance made in the
/// main menu that survives scene loads (later copies destroy themselves). It drives the first ad
/// network (standard banner, custom banner, three interstitial slots, a rewarded ad) and falls
/// back to the second network (one interstitial and one rewarded placement) when the first has
/// nothing ready. Consent is asked before the first network starts. Every network answer arrives
/// on the main thread (the facade pumps the networks each frame).
class MobAdsNetwork : public eng::Behaviour, public eng::services::SecondNetworkListener {
  ENG_COMPONENT(MobAdsNetwork)
 public:
  using AdHandle = std::shared_ptr<eng::services::FullScreenAd>;

  static inline eng::Ref<MobAdsNetwork> instance;

  AdHandle interstitial1, interstitial2, interstitial3;
  std::unique_ptr<eng::services::BannerAd> bannerView;
  std::unique_ptr<eng::services::BannerAd> customBannerView;
  AdHandle rewardedAd;
  /// Store package id used by RateUs.
  std::string PackageName;
  bool TestMode = false;
  std::string AltIdAndroid = "house-alt-game";
  std::string AltIdIOS = "house-alt-game-ios";
  std::string _gameId;
  std::string RewardedPlacementId = "house-alt-rewarded";
  std::string InterstitialPlacementId = "house-alt-interstitial";
  AdSizes _bannerType = AdSizes::Banner;
  BannerPlace _bannerPosition = BannerPlace::Bottom;
  /// What the standard banner should do once it has loaded (a wish: it may be set before a view exists).
  BannerStatus statusOfBanner = BannerStatus::Show;
  std::string Primary_Banner = "house-banner";
  BannerPlace _customBannerPosition = BannerPlace::Centre;
  BannerStatus statusOfCustomBanner = BannerStatus::Hide;
  std::string Primary_Custom_Banner = "house-rectangle";
  std::string Primary_Interstitial1 = "house-interstitial-1";
  std::string Primary_Interstitial2 = "house-interstitial-2";
  std::string Primary_Interstitial3 = "house-interstitial-3";
  std::string Primary_Rewarded = "house-rewarded";
  /// Set once the first network has finished initialising.
  bool initialized = false;
  bool isRewardedAdLoaded = false;
  std::function<void()> successAction, failAction;

  MobAdsNetwork() = default;
  MobAdsNetwork(const MobAdsNetwork& o);
  ~MobAdsNetwork() override;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// The grown-up ticked the policy card (AdsConsent): only from now on does the facade gather
  /// consent and start the networks (once per facade). Before it, no ad and no banner is requested.
  void PolicyAccepted();
  /// True once the policy card was ticked (in this run or an earlier one).
  static bool PolicyTicked();
  /// The facade asked the consent controller (after the tick).
  bool consentAsked() const { return consentAsked_; }

  void InitializeAds();
  void RequestBanner();
  void RequestCustomBanner();
  void ShowBanner();
  void HideBanner();
  void RemoveBanner();
  void ShowCustomBanner();
  void HideCustomBanner();
  /// Loads interstitial slot `slot` (1, 2 or 3) afresh.
  void RequestInterstitial(int slot);
  void ShowInterstitial();
  void LoadAltInterstitial();
  void LoadAltRewarded();
  void ShowAltInterstitial();
  void ShowAltRewarded();
  void CreateAndLoadRewardedAd();
  void ShowRewardedAd();
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
  /// Opens the game's own store page (after the adult gate).
  void RateUs();

  /// The ad in slot 1, 2 or 3.
  AdHandle& Slot(int slot);

  // second network listener
  void OnReady() override;
  void OnStartFailed(const std::string& error) override;
  void OnLoaded(const std::string& placementId) override;
  void OnLoadFailed(const std::string& placementId, const std::string& error) override;
  void OnShowFailed(const std::string& placementId, const std::string& error) override;
  void OnShowBegan(const std::string& placementId) override;
  void OnShowTapped(const std::string& placementId) override;
  void OnShowEnded(const std::string& placementId, eng::services::ShowCompletion state) override;

 private:
  eng::Sequence CompleteInitialisation();
  void OnBannerLoaded();
  void OnCustomBannerLoaded();
  bool consentAsked_ = false;
};

}  // namespace game
