#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/net/Http.h"
#include "game/ads/IconAd.h"

namespace game {

/// The promotion fetcher: a process-wide single instance that, once per run, fetches the list of
/// promoted apps, downloads each app's icon and keeps both in memory for the icon slots
/// (TSIconAds). It also switches the placements holding those slots on and off for the menu
/// (placements 0 and 1) and a popup (placement 2). Nothing is written to disk.
///
/// While the device has no network it waits 1, 2, ... 10, 10 ... seconds between tries; a server
/// that answers with an error, or with something that is not a list, is asked again after a
/// growing wait (1 s doubling to 60 s, with jitter). With no list address nothing is requested.
class ServerIconAD : public eng::Behaviour {
  ENG_COMPONENT(ServerIconAD)
 public:
  static inline eng::Ref<ServerIconAD> serverAdInstance;

  std::vector<IconAd> fetchedAds;
  /// The list has been received and parsed (set before the images arrive).
  bool adsFetched = false;
  /// Seconds to wait before the next try while there is no network; grows to at most 10.
  int waitTime = 1;
  /// Address of the promotion list; empty takes the process setting (ListAddress).
  std::string fetchURL;
  std::vector<eng::Ref<eng::SceneObject>> iconsPlacements;
  /// Slots that have started showing an icon.
  std::vector<eng::Ref<eng::SceneObject>> attachedObjects;

  /// Wait before the next try after a server error, in seconds (grows, see above).
  float serverErrorWait = 1;
  /// Limits for the list and the icons (tests shorten them).
  static inline eng::net::HttpLimits listLimits{};
  static inline eng::net::HttpLimits iconLimits{};
  static inline eng::net::ImageLimits imageLimits{};
  static constexpr float kFirstServerWait = 1, kLongestServerWait = 60;

  /// The process-wide list address: the build setting PLAYHOUSE_PROMO_URL unless the command
  /// line gave one (--promo-url). A scene's own fetchURL wins over it.
  static void SetListAddress(std::string url);
  static const std::string& ListAddress();

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void EnableMenuIconAd();
  void DisableMenuIconAd();
  void EnablePopupIconAd();
  void DisablePopupIconAd();

  /// Keeps watching a hit-link request so its failure shows in the debug log.
  void TrackHit(std::shared_ptr<eng::net::PendingGet> hit, std::string url);
  /// Hands a downloaded, checked icon to ad `index`: its texture, its sprite, ready. This is the
  /// main thread's whole share of an icon download (decoding ran on the network worker).
  bool AdoptIcon(size_t index, std::shared_ptr<const eng::net::Image> image);
  /// The list fetch sequence is running (or waiting between tries).
  bool fetching() const { return fetching_; }

 private:
  eng::Sequence FetchList(std::string url);
  eng::Sequence DownloadIcon(size_t index);
  void SetPlacements(size_t from, size_t to, bool active);
  float NextServerWait();

  bool fetching_ = false;
  struct Hit {
    std::shared_ptr<eng::net::PendingGet> pending;
    std::string url;
  };
  std::vector<Hit> hits_;
};

}  // namespace game
