#include "game/ads/TSIconAds.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/ads/ServerIconAD.h"
#include "game/common/AdultGate.h"

namespace game {

ENG_REGISTER_COMPONENT(TSIconAds);
ENG_REGISTER_COMPONENT(ScaleIcons);

void TSIconAds::Fields(eng::FieldVisitor& v) { v.Field("indexOfAd", indexOfAd); }

void TSIconAds::OnEnable() {
  if (showingAd) return;  // the icon stays as it is
  if (auto* image = GetComponent<eng::UIImage>()) image->SetEnabled(false);
  if (auto* button = GetComponent<eng::UIButton>()) button->SetEnabled(false);
  StartSequence(CheckSequence());
}

void TSIconAds::OnDestroy() {
  if (listening_)
    if (auto* button = GetComponent<eng::UIButton>()) button->onClick.Remove(this, &TSIconAds::onclick);
}

// Attempts start at 0, 1, 2 s and look at the list half a second later, so a match at 0.5 s ends
// the loop at the 1 s check.
eng::Sequence TSIconAds::CheckSequence() {
  while (!showingAd) {
    StartSequence(MatchAttempt());
    co_await eng::Seconds{1.0f};
  }
}

eng::Sequence TSIconAds::MatchAttempt() {
  co_await eng::Seconds{0.5f};
  ServerIconAD* server = ServerIconAD::serverAdInstance.get();
  if (!server || !server->adsFetched || server->fetchedAds.empty()) co_return;
  for (size_t i = 0; i < server->fetchedAds.size(); ++i) {
    const IconAd& ad = server->fetchedAds[i];
    // The list arrives before its images, so readiness is tested for each ad; while the slot is
    // empty, a later attempt picks up a late icon.
    if (ad.id == indexOfAd && ad.active && ad.ready) {
      tempIndex = static_cast<int>(i);
      ShowAdIcon();  // with several matches the last one stays on the slot
    }
  }
}

void TSIconAds::ShowAdIcon() {
  ServerIconAD* server = ServerIconAD::serverAdInstance.get();
  if (!server || tempIndex < 0 || tempIndex >= static_cast<int>(server->fetchedAds.size())) return;
  const IconAd& ad = server->fetchedAds[tempIndex];
  if (!ad.ready) return;
  // Remembered before the flag is set, so matches at 1 and 3 leave tempIndex at 3 but record the
  // slot once.
  bool first = !showingAd;
  showingAd = true;
  auto* image = GetComponent<eng::UIImage>();
  auto* button = GetComponent<eng::UIButton>();
  if (image) image->sprite = ad.spriteRunTime;
  // One listener whatever the number of matches: a tap opens the store page once.
  if (button && !listening_) {
    button->onClick.Add(this, &TSIconAds::onclick);
    listening_ = true;
  }
  if (image) image->SetEnabled(true);
  if (button) button->SetEnabled(true);
  if (gameObject()->childCount() > 0) gameObject()->GetChild(0)->SetActive(true);
  if (first) server->attachedObjects.push_back(eng::Ref<eng::SceneObject>(gameObject()));
}

void TSIconAds::onclick() {
  if (!showingAd) return;
  // Leaving the game for a store page is for grown-ups: the gate asks first.
  eng::Ref<ServerIconAD> server = ServerIconAD::serverAdInstance;
  // The callback captures copies instead of the slot, which may be gone when the gate answers; the
  // index is checked again then.
  int index = tempIndex;
  AdultGate::Ask([server, index] {
    if (server && index >= 0 && index < static_cast<int>(server->fetchedAds.size()))
      server->fetchedAds[index].CallIcon();
  });
}

void ScaleIcons::OnEnable() {
  if (auto* rect = GetComponent<eng::UIRect>()) {
    // A holder on a screen canvas: the canvas already sizes it with the screen; it is put with its
    // left side against the screen's left edge, at the height it has.
    rect->anchorMin.x = rect->anchorMax.x = 0;
    rect->anchoredPosition.x = rect->size.x * rect->pivot.x;
    return;
  }
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  float s = cam->orthographicSize;
  gameObject()->SetLocalScale({180 * s, 180 * s, 1});
  eng::Vec3 corner = cam->ScreenToWorldPoint({0, 0, 0});
  eng::Vec3 p = gameObject()->position();
  gameObject()->SetPosition({corner.x, p.y, p.z});
}

}  // namespace game
