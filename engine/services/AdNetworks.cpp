/*
 * Imitates two ad networks inside the process, answering from a StandInConfig and drawing house
 * art in place of real ads. Starts, loads and closings do not answer at once: they put a callback
 * in a shared queue, and AdServices::Pump must be called regularly to run those that are due. Both
 * networks also share the pointer to the full-screen ad on screen, so one cannot show over the
 * other, and a log of the calls made. AdServices::Reset drops all of this and builds both networks
 * anew.
 */
#include "engine/services/AdNetworks.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"

#ifndef PLAYHOUSE_ADS_ENABLED
// Defining this as 0 for a build keeps the whole API callable, but loads then fail with kTurnedOff
// and banners stay empty.
#define PLAYHOUSE_ADS_ENABLED 1
#endif

namespace eng::services {

bool AdsBuiltIn() { return PLAYHOUSE_ADS_ENABLED != 0; }

// Matches whole entries, not prefixes. With "banner load a" logged twice and "banner load b" once,
// Count("banner load a") is 2 and Count("banner load") is 0.
int AdCallLog::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

namespace {

constexpr const char* kTurnedOff = "ads are turned off in this build";

// ---------------------------------------------------------------- answers due later

/// Answers waiting for their time; `alive` lets an answer die with what it belongs to.
struct Due {
  // A moment on the Time::unscaledTime() clock, the one Pump compares with.
  double at;
  std::shared_ptr<bool> alive;
  std::function<void()> fn;
};
std::vector<Due>& Queue() {
  static std::vector<Due> q;
  return q;
}
// A negative delay counts as zero. Even then `fn` waits for a Pump, so a caller never gets its
// answer from inside its own call. `fn` must not be empty, because Pump calls it untested.
void After(float seconds, std::shared_ptr<bool> alive, std::function<void()> fn) {
  Queue().push_back({Time::unscaledTime() + std::max(0.0f, seconds), std::move(alive), std::move(fn)});
}

AdCallLog& Calls() {
  static AdCallLog log;
  return log;
}

// ---------------------------------------------------------------- house art on screen

/// Places a copy of one of our house-ad prefabs, kept across scene loads; null when the art is
/// turned off or there is no engine (a test without one).
Ref<SceneObject> PlaceArt(const char* prefabPath, BannerPlace position, bool setPosition) {
  // Without art an ad still loads, shows and closes, so callers treat an empty Ref as normal.
  if (!World::Exists()) return {};
  std::string error;
  auto prefab = AssetDatabase::LoadPrefab(prefabPath, &error);
  if (!prefab || !prefab->root) {
    Log::Warning(std::string("house ad art ") + prefabPath + " cannot be placed: " + error);
    return {};
  }
  World& e = World::Get();
  SceneObject* o = e.Instantiate(*prefab->root);
  o->name = prefab->root->name;  // one at a time: found by its own name
  e.DontDestroyOnLoad(o);
  // The placement moves the root's first child, not the root itself; art without a child or
  // without a UIRect there stays where the prefab put it.
  if (setPosition && o->childCount() > 0) {
    if (auto* rect = o->GetChild(0)->GetComponent<UIRect>()) {
      // x goes from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top:
      // TopRight gives {1, 1}, Bottom {0.5, 0}. Centre keeps this starting value.
      Vec2 a{0.5f, 0.5f};
      switch (position) {
        case BannerPlace::Top:
          a = {0.5f, 1};
          break;
        case BannerPlace::Bottom:
          a = {0.5f, 0};
          break;
        case BannerPlace::TopLeft:
          a = {0, 1};
          break;
        case BannerPlace::TopRight:
          a = {1, 1};
          break;
        case BannerPlace::BottomLeft:
          a = {0, 0};
          break;
        case BannerPlace::BottomRight:
          a = {1, 0};
          break;
        case BannerPlace::Centre:
          break;
      }
      rect->anchorMin = rect->anchorMax = rect->pivot = a;
      rect->anchoredPosition = {0, 0};
    }
  }
  return Ref<SceneObject>(o);
}

// Can be called repeatedly: the reference is emptied each time, and an empty one destroys nothing.
void RemoveArt(Ref<SceneObject>& art) {
  if (art && World::Exists()) World::Get().Destroy(art.get());
  art = {};
}

// ---------------------------------------------------------------- first network

class HouseBanner : public BannerAd {
 public:
  HouseBanner(const StandInConfig& cfg, std::string unit, BannerShape size, BannerPlace position)
      : cfg_(cfg), unit_(std::move(unit)), size_(size), position_(position) {}
  ~HouseBanner() override { Destroy(); }

  void LoadAd() override {
    Calls().calls.push_back("banner load " + unit_);
    auto alive = alive_;
    // Whether the ad fills is settled when the load is asked for, so settings changed during the
    // delay do not alter this answer.
    bool fill = AdsBuiltIn() && cfg_.failWith.empty() && !cfg_.noFill.count(unit_);
    After(AdsBuiltIn() ? cfg_.loadDelay : 0.0f, alive, [this, fill] {
      if (!fill) return;  // a banner that finds no ad stays empty
      loaded_ = true;
      // Show may come before the load is done; it then only sets visible_, and the drawing happens
      // here.
      if (visible_) Draw();
      if (onLoaded) onLoaded();
    });
  }
  void Show() override {
    visible_ = true;
    if (loaded_) Draw();
  }
  // Leaves loaded_ alone, so a later Show draws again without a new load. A load that finishes
  // while hidden is remembered but not drawn.
  void Hide() override {
    visible_ = false;
    RemoveArt(art_);
  }
  void Destroy() override {
    *alive_ = false;
    // Queued answers hold the old flag, now false, and Pump skips them, which matters because they
    // capture `this`. The fresh flag lets the same banner load again.
    alive_ = std::make_shared<bool>(true);
    loaded_ = visible_ = false;
    RemoveArt(art_);
  }
  bool loaded() const override { return loaded_; }
  bool visible() const override { return visible_ && loaded_; }
  const std::string& adUnitId() const override { return unit_; }

 private:
  void Draw() {
    // A second Show, or a reload while visible, must not place a second copy over the first.
    if (art_ || !cfg_.drawAds) return;
    art_ = PlaceArt(size_ == BannerShape::Rectangle ? HouseAdArt::kMediumRectangle : HouseAdArt::kBanner,
                    position_, true);
  }
  const StandInConfig& cfg_;
  std::string unit_;
  BannerShape size_;
  BannerPlace position_;
  bool loaded_ = false, visible_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Ref<SceneObject> art_;
};

// The full-screen ad on screen from either network, or null. It does not own the ad, so whoever
// closes or destroys the ad has to clear it.
FullScreenAd*& Showing() {
  static FullScreenAd* showing = nullptr;
  return showing;
}

/// The house full-screen ad on screen, owned here: an ad on screen lives until it is closed, and a
/// reset of the services (every new engine) lets go of one never closed.
std::shared_ptr<FullScreenAd>& ShownHouseAd() {
  static std::shared_ptr<FullScreenAd> shown;
  return shown;
}

class HouseFullScreen : public FullScreenAd, public std::enable_shared_from_this<HouseFullScreen> {
 public:
  HouseFullScreen(const StandInConfig& cfg, std::string unit, bool rewarded)
      : cfg_(cfg), unit_(std::move(unit)), rewarded_(rewarded) {
    response_ = "house ad for " + unit_;
  }
  ~HouseFullScreen() override {
    if (Showing() == this) Showing() = nullptr;
    RemoveArt(art_);
  }
  // An ad shows once: used_ is never cleared, so another showing needs another load.
  bool CanShow() const override { return !used_ && !destroyed_ && !Showing(); }
  void Show(std::function<void()> onReward) override {
    if (!CanShow()) return;
    Calls().calls.push_back(std::string(rewarded_ ? "rewarded" : "interstitial") + " show " + unit_);
    used_ = true;
    showing_ = true;
    onReward_ = std::move(onReward);
    Showing() = this;
    // Shares ownership, so the caller may drop its pointer while the ad is up. shared_from_this
    // needs an ad already held by a shared_ptr, which Load provides through make_shared.
    ShownHouseAd() = shared_from_this();
    if (cfg_.drawAds) {
      art_ = PlaceArt(HouseAdArt::kInterstitial, BannerPlace::Centre, false);
      if (art_) {
        if (SceneObject* close = art_->Find(HouseAdArt::kCloseButton))
          if (auto* button = close->GetComponent<UIButton>()) button->onClick.Add([this] { Close(); });
      }
    }
  }
  void Destroy() override {
    destroyed_ = true;
    // An ad on screen keeps its art until Close, so the player can still press the close button.
    if (!showing_) RemoveArt(art_);
  }
  bool showing() const override { return showing_; }
  const std::string& description() const override { return response_; }

  /// The close button: the placeholder goes, the reward (rewarded ads) is earned, then the
  /// closed event. Answers go out on the next pump so the button's own click finishes first.
  void Close() {
    if (!showing_) return;
    showing_ = false;
    if (Showing() == this) Showing() = nullptr;
    RemoveArt(art_);
    // Must be taken before ShownHouseAd lets go, since that may be the last owner and the rest of
    // this method would run on a deleted ad.
    std::shared_ptr<HouseFullScreen> keep = shared_from_this();  // until the closed event is out
    if (ShownHouseAd().get() == this) ShownHouseAd().reset();
    // This flag belongs to no one else, so Forget on the network does not cancel the reward or the
    // closed event; only clearing the queue does.
    After(0, std::make_shared<bool>(true), [keep] {
      if (keep->rewarded_ && keep->onReward_) keep->onReward_();
      if (keep->onClosed) keep->onClosed();
    });
  }

 private:
  const StandInConfig& cfg_;
  std::string unit_, response_;
  bool rewarded_;
  bool used_ = false, destroyed_ = false, showing_ = false;
  std::function<void()> onReward_;
  Ref<SceneObject> art_;
};

class StandInFirst : public FirstAdNetwork {
 public:
  StandInConfig cfg;
  void SetDeliverEventsOnMainThread(bool onMain) override { mainThread_ = onMain; }
  void Initialize(std::function<void()> onComplete) override {
    Calls().calls.push_back("first initialize");
    After(AdsBuiltIn() ? cfg.initDelay : 0.0f, alive_, std::move(onComplete));
  }
  std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, BannerShape size,
                                         BannerPlace position) override {
    return std::make_unique<HouseBanner>(cfg, adUnitId, size, position);
  }
  void LoadInterstitial(const std::string& adUnitId, FullScreenLoaded done) override {
    Load(adUnitId, false, std::move(done));
  }
  void LoadRewarded(const std::string& adUnitId, FullScreenLoaded done) override {
    Load(adUnitId, true, std::move(done));
  }
  // Cancels the start and load answers still queued. Ads already handed out are not touched.
  void Forget() {
    *alive_ = false;
    alive_ = std::make_shared<bool>(true);
  }

 private:
  void Load(const std::string& unit, bool rewarded, FullScreenLoaded done) {
    Calls().calls.push_back(std::string(rewarded ? "rewarded" : "interstitial") + " load " + unit);
    // The first matching reason wins: a unit listed in noFill while failWith is "offline" reports
    // "offline". The text is fixed now and delivered after the delay.
    std::string error;
    if (!AdsBuiltIn())
      error = kTurnedOff;
    else if (!cfg.failWith.empty())
      error = cfg.failWith;
    else if (cfg.noFill.count(unit))
      error = "no fill";
    const StandInConfig& c = cfg;
    After(AdsBuiltIn() ? cfg.loadDelay : 0.0f, alive_, [&c, unit, rewarded, error, done] {
      if (!error.empty())
        done(nullptr, error);
      else
        done(std::make_shared<HouseFullScreen>(c, unit, rewarded), std::nullopt);
    });
  }
  bool mainThread_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---------------------------------------------------------------- second network

class SecondShowing : public FullScreenAd {
 public:
  bool CanShow() const override { return false; }
  void Show(std::function<void()>) override {}
  void Destroy() override {}
  bool showing() const override { return true; }
  const std::string& description() const override { return info; }
  std::string info = "house ad (second network)";
};

class StandInSecond : public SecondAdNetwork {
 public:
  StandInConfig cfg;
  bool isInitialized() const override { return initialized_; }
  bool isSupported() const override { return AdsBuiltIn() && cfg.supported; }
  void Initialize(const std::string& gameId, bool, SecondNetworkListener* listener) override {
    Calls().calls.push_back("second initialize " + gameId);
    // Unlike in Load, the settings are read when the answer is due, so initFails may still be
    // changed during the delay.
    After(cfg.initDelay, alive_, [this, listener] {
      if (cfg.initFails || !AdsBuiltIn()) {
        listener->OnStartFailed(cfg.initFails ? "initialisation failed" : kTurnedOff);
        return;
      }
      initialized_ = true;
      listener->OnReady();
    });
  }
  void Load(const std::string& placementId, SecondNetworkListener* listener) override {
    Calls().calls.push_back("second load " + placementId);
    std::string error;
    if (!AdsBuiltIn())
      error = kTurnedOff;
    else if (!initialized_)
      error = "not initialised";
    else if (!cfg.failWith.empty())
      error = cfg.failWith;
    else if (cfg.noFill.count(placementId))
      error = "no fill";
    After(AdsBuiltIn() ? cfg.loadDelay : 0.0f, alive_, [this, placementId, listener, error] {
      if (!error.empty()) {
        listener->OnLoadFailed(placementId, error);
        return;
      }
      // A set, so loading a placement twice before showing it still gives one showing.
      loaded_.insert(placementId);
      listener->OnLoaded(placementId);
    });
  }
  void Show(const std::string& placementId, SecondNetworkListener* listener) override {
    Calls().calls.push_back("second show " + placementId);
    // Not initialised, not loaded and screen taken all give the same answer. A load refused
    // because of another ad is kept for a later try.
    if (!initialized_ || !loaded_.count(placementId) || Showing()) {
      After(0, alive_, [placementId, listener] { listener->OnShowFailed(placementId, "nothing loaded"); });
      return;
    }
    loaded_.erase(placementId);
    showing_.info = "house ad for " + placementId;
    Showing() = &showing_;
    placement_ = placementId;
    listener_ = listener;
    // Called at once, not through the queue, and after the state above is set, so a listener that
    // asks for ShowingAd already finds this ad.
    listener->OnShowBegan(placementId);
    if (cfg.drawAds) {
      art_ = PlaceArt(HouseAdArt::kInterstitial, BannerPlace::Centre, false);
      if (art_)
        if (SceneObject* close = art_->Find(HouseAdArt::kCloseButton))
          if (auto* button = close->GetComponent<UIButton>()) button->onClick.Add([this] { Close(); });
    }
  }
  // Cancels every queued answer of this network, whichever listener it was for. An ad on screen
  // stays up, and closing it then reports to no one if its listener was the one forgotten.
  void Forget(SecondNetworkListener* listener) override {
    if (listener_ == listener) listener_ = nullptr;
    *alive_ = false;
    alive_ = std::make_shared<bool>(true);
  }
  // Returns false unless this network's own ad is on screen; CloseShowingAd relies on that to tell
  // the two networks apart.
  bool Close() {
    if (Showing() != &showing_) return false;
    Showing() = nullptr;
    RemoveArt(art_);
    After(0, alive_, [this] {
      if (listener_) listener_->OnShowEnded(placement_, ShowCompletion::Completed);
    });
    return true;
  }
  ~StandInSecond() override {
    // showing_ is a member, so the shared pointer would otherwise point into a destroyed object.
    if (Showing() == &showing_) Showing() = nullptr;
  }

 private:
  bool initialized_ = false;
  std::set<std::string> loaded_;
  SecondShowing showing_;
  std::string placement_;
  SecondNetworkListener* listener_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Ref<SceneObject> art_;
};

// Held by pointer so that Reset can swap in a new network. References from first(), second() and
// the config getters end with the old one and must be fetched again after Reset or Configure.
std::unique_ptr<StandInFirst>& First() {
  static std::unique_ptr<StandInFirst> f = std::make_unique<StandInFirst>();
  return f;
}
std::unique_ptr<StandInSecond>& Second() {
  static std::unique_ptr<StandInSecond> s = std::make_unique<StandInSecond>();
  return s;
}

OnReset g_reset([] { AdServices::Reset(); });

}  // namespace

FirstAdNetwork& AdServices::first() { return *First(); }
SecondAdNetwork& AdServices::second() { return *Second(); }
StandInConfig& AdServices::firstConfig() { return First()->cfg; }
StandInConfig& AdServices::secondConfig() { return Second()->cfg; }

void AdServices::Configure(const StandInConfig& firstConfig, const StandInConfig& secondConfig) {
  // Has to come first, as it replaces the networks together with their settings.
  Reset();
  First()->cfg = firstConfig;
  Second()->cfg = secondConfig;
}

void AdServices::Pump() {
  auto& q = Queue();
  if (q.empty()) return;
  double now = Time::unscaledTime();
  std::vector<Due> due;
  // Answers not yet due stay in front, in order. At time 10, one due at 10.5 stays and one due at
  // 10.0 goes out.
  auto split = std::stable_partition(q.begin(), q.end(), [now](const Due& d) { return d.at > now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(q.end()));
  q.erase(split, q.end());
  // The due answers have left the queue by now, so a callback may call After freely; what it adds
  // waits for the next Pump. They run in the order queued, not by due time, and the flag is tested
  // just before each call, so one answer can cancel a later one.
  for (Due& d : due)
    if (*d.alive) d.fn();
}

bool AdServices::CloseShowingAd() {
  FullScreenAd* ad = Showing();
  if (!ad) return false;
  if (Second()->Close()) return true;
  if (auto* house = dynamic_cast<HouseFullScreen*>(ad)) {
    house->Close();
    return true;
  }
  return false;
}

FullScreenAd* AdServices::ShowingAd() { return Showing(); }
AdCallLog& AdServices::calls() { return Calls(); }

void AdServices::Reset() {
  // Pending answers go before the networks, since they capture raw pointers to them.
  Queue().clear();
  Showing() = nullptr;
  ShownHouseAd().reset();
  First() = std::make_unique<StandInFirst>();
  Second() = std::make_unique<StandInSecond>();
  Calls().calls.clear();
}

}  // namespace eng::services
