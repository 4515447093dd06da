/*
 * Shows and hides a popup by switching its own scene object on and off, telling the shared icon
 * fetcher about each change if there is one.
 */
#include "game/ads/IconPopup.h"

#include "engine/core/SceneObject.h"
#include "game/ads/ServerIconAD.h"
#include "game/ads/TSIconAds.h"

namespace game {

ENG_REGISTER_COMPONENT(IconPopup);

void IconPopup::Fields(eng::FieldVisitor& v) { v.Field("closeButton", closeButton); }

void IconPopup::Awake() {
  if (closeButton) closeButton->onClick.Add(this, &IconPopup::Close);
}

void IconPopup::OnDestroy() {
  if (closeButton) closeButton->onClick.Remove(this, &IconPopup::Close);
}

// Does not ask HasIconToShow itself; a caller that wants no empty popup must check first.
void IconPopup::Open() {
  gameObject()->SetActive(true);
  if (ServerIconAD* server = ServerIconAD::serverAdInstance.get()) server->EnablePopupIconAd();
}

bool IconPopup::HasIconToShow() const {
  ServerIconAD* server = ServerIconAD::serverAdInstance.get();
  if (!server || !server->adsFetched) return false;
  // Slots and ads are paired by `id` against `indexOfAd`, not by list position, and one full match
  // is enough.
  for (TSIconAds* slot : gameObject()->GetComponentsInChildren<TSIconAds>(true))
    for (const IconAd& ad : server->fetchedAds)
      if (ad.id == slot->indexOfAd && ad.active && ad.ready) return true;
  return false;
}

bool IconPopup::isOpen() const { return gameObject()->activeSelf(); }

void IconPopup::Close() {
  if (ServerIconAD* server = ServerIconAD::serverAdInstance.get()) server->DisablePopupIconAd();
  gameObject()->SetActive(false);
}

}  // namespace game
