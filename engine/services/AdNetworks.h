#pragma once
// The two ad networks the game's ad facade drives, behind small interfaces, and our own stand-ins
// for them: house ads drawn from our own prefabs (a banner strip and a full-screen placeholder
// with a close button), with configurable fill, delay and failure for tests. Everything runs on
// the main thread: a stand-in answers from Pump(), which the facade calls once per frame.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}

namespace eng::services {

// ---------------------------------------------------------------- common

enum class BannerPlace { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Centre };
enum class BannerShape { Strip, WideStrip, Rectangle };

/// How a stand-in answers. `failWith` non-empty: every load fails with that text. `noFill`:
/// ad unit or placement ids that never fill (their loads fail with "no fill").
struct StandInConfig {
  float loadDelay = 0.3f;  // seconds of real time before a load answers
  float initDelay = 0.1f;
  std::string failWith;
  std::set<std::string> noFill;
  bool supported = true;   // second network: runs on this device
  bool initFails = false;  // second network: initialisation fails
  bool drawAds = true;     // show the house art (tests may turn it off)
};

/// True when this build carries the stand-in networks (CMake PLAYHOUSE_ADS); without them every
/// load fails at once.
bool AdsBuiltIn();

// ---------------------------------------------------------------- first network

/// A banner view of the first network.
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void LoadAd() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual bool loaded() const = 0;
  virtual bool visible() const = 0;
  virtual const std::string& adUnitId() const = 0;
  /// Raised (main thread) when a load succeeded.
  std::function<void()> onLoaded;
};

/// A full-screen ad (interstitial or rewarded) of the first network.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool CanShow() const = 0;
  /// Shows it; `onReward` (rewarded ads) runs when the viewer has earned the reward.
  virtual void Show(std::function<void()> onReward = {}) = 0;
  virtual void Destroy() = 0;
  virtual bool showing() const = 0;
  virtual const std::string& description() const = 0;
  /// Raised (main thread) when the viewer closed the ad.
  std::function<void()> onClosed;
};

/// Load result: an ad, or an error text.
using FullScreenLoaded =
    std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<std::string> error)>;

class FirstAdNetwork {
 public:
  virtual ~FirstAdNetwork() = default;
  /// Makes the network deliver its events on the game's main thread.
  virtual void SetDeliverEventsOnMainThread(bool onMain) = 0;
  /// Starts the network; `onComplete` runs once it is ready.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, BannerShape size,
                                                 BannerPlace position) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId, FullScreenLoaded done) = 0;
  virtual void LoadRewarded(const std::string& adUnitId, FullScreenLoaded done) = 0;
};

// ---------------------------------------------------------------- second network

enum class ShowCompletion { Skipped, Completed, Unknown };

class SecondNetworkListener {
 public:
  virtual ~SecondNetworkListener() = default;
  virtual void OnReady() = 0;
  virtual void OnStartFailed(const std::string& error) = 0;
  virtual void OnLoaded(const std::string& placementId) = 0;
  virtual void OnLoadFailed(const std::string& placementId, const std::string& error) = 0;
  virtual void OnShowFailed(const std::string& placementId, const std::string& error) = 0;
  virtual void OnShowBegan(const std::string& placementId) = 0;
  virtual void OnShowTapped(const std::string& placementId) = 0;
  virtual void OnShowEnded(const std::string& placementId, ShowCompletion state) = 0;
};

class SecondAdNetwork {
 public:
  virtual ~SecondAdNetwork() = default;
  virtual bool isInitialized() const = 0;
  virtual bool isSupported() const = 0;
  /// The listener must outlive the network's answers (the facade lives for the whole run; a
  /// listener that goes away calls Forget first).
  virtual void Initialize(const std::string& gameId, bool testMode, SecondNetworkListener* listener) = 0;
  virtual void Load(const std::string& placementId, SecondNetworkListener* listener) = 0;
  virtual void Show(const std::string& placementId, SecondNetworkListener* listener) = 0;
  /// Drops every pending answer addressed to `listener`.
  virtual void Forget(SecondNetworkListener* listener) = 0;
};

// ---------------------------------------------------------------- the stand-ins

/// What a stand-in did, for tests and the debug log: "load interstitial house-interstitial-1", ...
struct AdCallLog {
  std::vector<std::string> calls;
  int Count(const std::string& call) const;
};

/// The process-wide ad networks the facade talks to. Replace them (tests) with Configure; every
/// new engine puts fresh stand-ins back.
class AdServices {
 public:
  static FirstAdNetwork& first();
  static SecondAdNetwork& second();
  /// Reconfigures both stand-ins (and forgets what they hold).
  static void Configure(const StandInConfig& firstConfig, const StandInConfig& secondConfig);
  static StandInConfig& firstConfig();
  static StandInConfig& secondConfig();
  /// Delivers every answer that is due (the facade calls this each frame, on the main thread).
  static void Pump();
  /// Closes the full-screen ad that shows, as its close button does (tests).
  static bool CloseShowingAd();
  /// The full-screen ad on screen, if any.
  static FullScreenAd* ShowingAd();
  static AdCallLog& calls();
  /// Sets everything back to fresh stand-ins with the default configuration.
  static void Reset();
};

/// The house art, as prefab paths (banner strip, medium rectangle, full-screen placeholder).
struct HouseAdArt {
  static constexpr const char* kBanner = "prefabs/ads/house_banner.json";
  static constexpr const char* kMediumRectangle = "prefabs/ads/house_rectangle.json";
  static constexpr const char* kInterstitial = "prefabs/ads/house_interstitial.json";
  /// Name of the close button inside the full-screen placeholder.
  static constexpr const char* kCloseButton = "CloseButton";
};

}  // namespace eng::services
