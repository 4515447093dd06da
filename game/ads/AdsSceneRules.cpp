// What a scene must supply for the ads and promotion behaviours: an icon slot has its picture,
// its button and the frame child shown with the icon; the policy overlay and the icon popup have
// the buttons they listen to; the fetcher's placements are real objects.
#include <string>

#include "engine/scene/SceneRules.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/ads/AdsConsent.h"
#include "game/ads/IconPopup.h"
#include "game/ads/ServerIconAD.h"
#include "game/ads/TSIconAds.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

// TSIconAds: an icon slot with its picture, its button and the frame shown with the icon.
void IconSlotRules() {
  SceneRules::Require<TSIconAds, eng::UIImage, eng::UIButton>();
  SceneRules::Add("a TSIconAds slot has a first child (the frame shown with the icon)",
                  [](const SceneObject& o, RuleReport& report) {
                    if (o.GetComponent<TSIconAds>() && o.childCount() == 0)
                      report.Problem(o, "TSIconAds needs a first child to show with the icon");
                  });
}

// AdsConsent, IconPopup: the buttons they listen to.
void PopupRules() {
  SceneRules::RequireOnTarget<AdsConsent, eng::UIButton>("PolicyButton");
  SceneRules::RequireOnTarget<IconPopup, eng::UIButton>("closeButton");
}

// ServerIconAD: the fetcher's placements are objects of the scene.
void FetcherRules() {
  SceneRules::Add(
      "a ServerIconAD placement is an object of the scene", [](const SceneObject& o, RuleReport& report) {
        if (const ServerIconAD* s = o.GetComponent<ServerIconAD>())
          for (size_t i = 0; i < s->iconsPlacements.size(); ++i)
            if (!s->iconsPlacements[i])
              report.Problem(o, "ServerIconAD.iconsPlacements[" + std::to_string(i) + "] is empty");
      });
}

const bool kRegistered = [] {
  IconSlotRules();
  PopupRules();
  FetcherRules();
  return true;
}();

}  // namespace
}  // namespace game
