/*
 * Fetches the promotion list, turns its icons into sprites and switches the scene objects that
 * show them. Awake keeps the first object as the instance and starts FetchList, which retries
 * until a list is read and then starts one DownloadIcon per ad; a loaded icon goes to AdoptIcon,
 * which marks the ad ready. Downloads refer to ads by index, so fetchedAds must keep its order
 * while they run. Taps take a separate path: TrackHit queues their requests and Update drops them
 * once done.
 */
#include "game/ads/ServerIconAD.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/render/RuntimeTextures.h"

#ifndef PLAYHOUSE_PROMO_URL
#define PLAYHOUSE_PROMO_URL ""
#endif

namespace game {

ENG_REGISTER_COMPONENT(ServerIconAD);

namespace {
std::string& Address() {
  // A function-local static is built on first use, so the address can be set or read at any point
  // of start-up.
  static std::string a = PLAYHOUSE_PROMO_URL;
  return a;
}
// A fresh engine starts with no instance and the default limits; the list address is the
// process's (build setting or command line) and stays.
eng::OnReset g_reset([] {
  ServerIconAD::serverAdInstance = {};
  ServerIconAD::listLimits = {};
  ServerIconAD::iconLimits = {};
  ServerIconAD::imageLimits = {};
  eng::net::Http::CancelAll();
  eng::net::Reachability::Unpin();
});

constexpr const char* kLog = "ServerIconAD: ";

std::string Seconds1(float s) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", s);
  return b;
}
}  // namespace

void ServerIconAD::SetListAddress(std::string url) { Address() = std::move(url); }
const std::string& ServerIconAD::ListAddress() { return Address(); }

void ServerIconAD::Fields(eng::FieldVisitor& v) {
  v.Field("adsFetched", adsFetched);
  v.Field("waitTime", waitTime);
  v.Field("fetchURL", fetchURL);
  v.Field("iconsPlacements", iconsPlacements);
}

void ServerIconAD::Awake() {
  eng::Engine& engine = eng::Engine::Get();
  if (serverAdInstance && serverAdInstance.get() != this) {
    // A later scene's copy: the first keeps its list, and takes over this scene's placements
    // (the ones it had belonged to a scene that is gone).
    if (!iconsPlacements.empty()) serverAdInstance->iconsPlacements = iconsPlacements;
    engine.Destroy(gameObject());
    return;
  }
  serverAdInstance = eng::Ref<ServerIconAD>(this);
  engine.DontDestroyOnLoad(gameObject());
  // An address set on the component wins over the process-wide one. The chosen address is written
  // back to fetchURL below, once it has passed the check.
  std::string url = fetchURL.empty() ? ListAddress() : fetchURL;
  if (url.empty()) {
    eng::Debug::Log(std::string(kLog) + "no promotion list address set; no request made");
    return;
  }
  if (!eng::net::Http::IsHttpUrl(url)) {
    eng::Debug::Log(std::string(kLog) + "promotion list address is not http or https; no request made");
    return;
  }
  fetchURL = url;
  StartSequence(FetchList(url));
}

void ServerIconAD::OnDestroy() {
  if (serverAdInstance.get() == this) serverAdInstance = {};
}

float ServerIconAD::NextServerWait() {
  // The random spread applies to the returned wait only, and the stored base doubles without it.
  // From a base of 4 the wait lies between 3 and 5 seconds, and the next base is 8 or
  // kLongestServerWait, whichever is less.
  float wait = serverErrorWait * eng::Random::Range(0.75f, 1.25f);
  serverErrorWait = std::min(kLongestServerWait, serverErrorWait * 2);
  return wait;
}

eng::Sequence ServerIconAD::FetchList(std::string url) {
  fetching_ = true;
  for (;;) {
    if (!eng::net::Reachability::IsReachable(url)) {
      eng::Debug::Log(std::string(kLog) + "no network; next try in " + std::to_string(waitTime) + " s");
      co_await eng::RealSeconds{static_cast<float>(waitTime)};
      // Each offline try lengthens the wait by a second until it reaches 10: 9 becomes 10, and 10
      // stays. A larger value set in the scene is kept as it is.
      if (waitTime <= 9) ++waitTime;
      continue;
    }
    // The list is read on the network worker; the frame only picks the result up.
    auto parsed = std::make_shared<IconAdList>();
    // The worker's callback shares ownership of `parsed`, so the result stays alive even if this
    // sequence ends first. The frame reads it only after done().
    auto pending = eng::net::Http::Get(url, listLimits, [parsed](eng::net::HttpResponse& answer) {
      if (!answer.networkError && answer.responseCode == 200) *parsed = ParseIconAdList(answer.text);
    });
    while (!pending->done()) co_await eng::NextFrame();  // the answer is picked up between frames
    const eng::net::HttpResponse& r = pending->response();
    std::string failure;
    IconAdList& list = *parsed;
    // A network error or another status leaves `parsed` untouched and so not valid; testing them
    // first makes the log name the real cause.
    if (r.networkError) {
      failure = r.error;
    } else if (r.responseCode != 200) {
      failure = "HTTP status " + std::to_string(r.responseCode);
    } else if (!list.valid) {
      failure = list.error;
    }
    if (!failure.empty()) {
      float wait = NextServerWait();
      eng::Debug::Log(std::string(kLog) + "promotion list not read (" + failure + "); next try in " +
                      Seconds1(wait) + " s");
      co_await eng::RealSeconds{wait};
      continue;
    }
    for (const std::string& line : list.skipped) eng::Debug::Log(std::string(kLog) + line);
    // Stored before the downloads start, because DownloadIcon looks up its ad by index. An empty
    // list is a success too: no download starts and the loop ends.
    fetchedAds = std::move(list.ads);
    eng::Debug::Log(std::string(kLog) + "promotion list read: " + std::to_string(fetchedAds.size()) + " ads");
    for (size_t i = 0; i < fetchedAds.size(); ++i) StartSequence(DownloadIcon(i));
    // Tells that the list has been read, not that icons have arrived; for those, each ad has its
    // own `ready`.
    adsFetched = true;
    break;
  }
  fetching_ = false;
}

eng::Sequence ServerIconAD::DownloadIcon(size_t index) {
  // Link and id are copied before the first wait, so the log line after it does not depend on
  // fetchedAds.
  const std::string link = fetchedAds[index].image_link;
  const int id = fetchedAds[index].id;
  auto pending = eng::net::Http::GetImage(link, iconLimits, imageLimits);
  while (!pending->done()) co_await eng::NextFrame();
  const eng::net::ImageResponse& r = pending->response();
  if (!r.image) {
    // The ad stays not ready for the rest of the run; the others are not affected.
    eng::Debug::Log(std::string(kLog) + "icon of ad " + std::to_string(id) + " not loaded (" + r.error + ")");
    co_return;
  }
  AdoptIcon(index, r.image);
}

bool ServerIconAD::AdoptIcon(size_t index, std::shared_ptr<const eng::net::Image> image) {
  if (index >= fetchedAds.size() || !image) return false;
  IconAd& ad = fetchedAds[index];
  // A replaced icon gives its texture back before the new one is added, as both use the same name:
  // an ad with id 7 has promo/7 each time.
  if (ad.spriteRunTime) eng::RuntimeTextures::Remove(ad.spriteRunTime->texture);
  ad.myTexture = std::move(image);
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->name = "promo/" + std::to_string(ad.id);
  sprite->texture = eng::RuntimeTextures::Add(sprite->name, ad.myTexture);
  sprite->pixelWidth = ad.myTexture->width;
  sprite->pixelHeight = ad.myTexture->height;
  sprite->size = {ad.myTexture->width / 100.0f, ad.myTexture->height / 100.0f};  // 100 pixels per world unit
  sprite->pivot = {0.5f, 0.5f};
  ad.spriteRunTime = eng::AssetRef<eng::Sprite>(sprite, sprite->texture);
  // Set last, so that an ad marked ready has its texture and sprite complete.
  ad.ready = true;
  return true;
}

void ServerIconAD::Update() {
  // Hit-link answers are ignored, but a failing one is worth a debug line.
  for (auto it = hits_.begin(); it != hits_.end();) {
    if (!it->pending->done()) {
      ++it;
      continue;
    }
    const eng::net::HttpResponse& r = it->pending->response();
    if (r.networkError || r.responseCode < 200 || r.responseCode >= 300)
      eng::Debug::Log(std::string(kLog) + "hit link answered " +
                      (r.networkError ? r.error : "HTTP status " + std::to_string(r.responseCode)) +
                      "; ignored");
    // erase returns the following element, so the iterator is advanced by hand only for requests
    // that are still pending.
    it = hits_.erase(it);
  }
}

void ServerIconAD::TrackHit(std::shared_ptr<eng::net::PendingGet> hit, std::string url) {
  // The oldest entry makes room, which keeps the queue at 16 or fewer; the answer to a dropped one
  // is no longer logged.
  if (hits_.size() >= 16) hits_.erase(hits_.begin());  // a child tapping fast keeps only the last few
  hits_.push_back({std::move(hit), std::move(url)});
}

void ServerIconAD::SetPlacements(size_t from, size_t to, bool active) {
  // `to` is included and the range is cut to the list's length: with two placements, a call for 2
  // to 2 does nothing.
  for (size_t i = from; i <= to && i < iconsPlacements.size(); ++i)
    if (iconsPlacements[i]) iconsPlacements[i]->SetActive(active);
}

// The order of iconsPlacements carries meaning: entries 0 and 1 are switched for the menu and
// entry 2 for the popup.
void ServerIconAD::EnableMenuIconAd() { SetPlacements(0, 1, true); }
void ServerIconAD::DisableMenuIconAd() { SetPlacements(0, 1, false); }
void ServerIconAD::EnablePopupIconAd() { SetPlacements(2, 2, true); }
void ServerIconAD::DisablePopupIconAd() { SetPlacements(2, 2, false); }

}  // namespace game
