/*
 * Carries out a tap on a promotion icon: the store page is opened first, then the hit link is
 * requested, and its pending answer is handed to the current ServerIconAD, which watches it until
 * it is done.
 */
#include "game/ads/IconAd.h"

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "game/ads/ServerIconAD.h"
#include "game/ads/StorePage.h"

namespace game {

void IconAd::CallIcon() const {
  if (auto address = StorePage::AddressFor(bundle_id)) StorePage::Open(*address);
  if (hit_link.empty()) return;
  if (!eng::net::Http::IsHttpUrl(hit_link)) {
    eng::Debug::Log("ServerIconAD: hit link of ad " + std::to_string(id) +
                    " is not http or https; not requested");
    return;
  }
  auto hit = eng::net::Http::Get(hit_link, ServerIconAD::listLimits);
  if (ServerIconAD* server = ServerIconAD::serverAdInstance.get()) server->TrackHit(std::move(hit), hit_link);
}

}  // namespace game
