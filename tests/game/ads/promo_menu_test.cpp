// The shipped ads and promotion prefabs in a menu built from them, against the promotion server.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/ui/UIRect.h"
#include "game/ads/IconPopup.h"
#include "tests/game/ads/promo_fixture.h"

namespace game::test {
namespace {

class PromoMenuTest : public PromoFixture {
 protected:
  SceneObject* Place(const std::string& prefab) {
    std::string error;
    auto p = eng::AssetDatabase::LoadPrefab(prefab, &error);
    EXPECT_TRUE(p) << error;
    return p ? E().Instantiate(*p->root) : nullptr;
  }
};

TEST_F(PromoMenuTest, TheMenuShowsThePromotedIconsAndATapOpensTheCheckedStorePageAfterTheGate) {
  server_->SetMode("ok");
  ServerIconAD::SetListAddress(server_->Base() + "/list.json");
  SceneObject* menuIcons = Place("prefabs/ads/menu_icons.json");
  SceneObject* popup = Place("prefabs/ads/popup_icons.json");
  SceneObject* fetcherObject = Place("prefabs/ads/promo_fetcher.json");
  ServerIconAD::SetListAddress("");
  ASSERT_TRUE(menuIcons && popup && fetcherObject);
  ServerIconAD* server = fetcherObject->GetComponent<ServerIconAD>();
  ASSERT_EQ(ServerIconAD::serverAdInstance.get(), server);
  server->iconsPlacements = {eng::Ref<SceneObject>(menuIcons->Find("IconHolderLeft")),
                             eng::Ref<SceneObject>(menuIcons->Find("IconHolderRight")),
                             eng::Ref<SceneObject>(popup->Find("IconPopup/Panel/IconRow"))};
  std::vector<TSIconAds*> menuSlots = menuIcons->GetComponentsInChildren<TSIconAds>();
  ASSERT_EQ(menuSlots.size(), 3u);
  ASSERT_TRUE(Play([&] {
    for (TSIconAds* s : menuSlots)
      if (!s->showingAd) return false;
    return true;
  }));
  // The icon is the downloaded picture, with its frame.
  const eng::Sprite* icon = menuSlots[0]->GetComponent<eng::UIImage>()->sprite.get();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixelWidth, 128);
  EXPECT_TRUE(menuSlots[0]->gameObject()->Find("Frame")->activeSelf());

  // The holder stands against the screen's left edge (ScaleIcons).
  EXPECT_NEAR(eng::UIRect::ScreenRectOf(menuIcons->Find("IconHolderLeft")).min.x, 0.0f, 0.5f);
  // A tap on the first icon (left edge, upper slot) asks the gate, then opens the store page.
  eng::Vec2 at = eng::UIRect::ScreenRectOf(menuSlots[0]->gameObject()).center();
  eng::test::TouchDown(at);
  Frames(1);
  eng::test::TouchUp(at);
  Frames(2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(opened, (std::vector<std::string>{StorePage::prefix + "org.playhouse.farm"}));

  // The popup opens with its own row of icons and its close button closes it.
  IconPopup* iconPopup = popup->GetComponentInChildren<IconPopup>(true);
  ASSERT_NE(iconPopup, nullptr);
  iconPopup->Open();
  std::vector<TSIconAds*> popupSlots = popup->GetComponentsInChildren<TSIconAds>();
  ASSERT_EQ(popupSlots.size(), 3u);
  ASSERT_TRUE(Play([&] { return popupSlots[2]->showingAd; }));
  eng::Vec2 closeAt = eng::UIRect::ScreenRectOf(iconPopup->closeButton->gameObject()).center();
  eng::test::TouchDown(closeAt);
  Frames(1);
  eng::test::TouchUp(closeAt);
  Frames(2);
  EXPECT_FALSE(iconPopup->gameObject()->activeSelf());
  EXPECT_FALSE(popup->Find("IconPopup/Panel/IconRow")->activeSelf());

  // The menu switches its placements off and on again.
  server->DisableMenuIconAd();
  EXPECT_FALSE(menuIcons->Find("IconHolderLeft")->activeSelf());
  server->EnableMenuIconAd();
  EXPECT_TRUE(menuIcons->Find("IconHolderRight")->activeSelf());
  EXPECT_TRUE(menuSlots[2]->showingAd);
  EXPECT_EQ(eng::Log::ProblemCount(), 0);
}

}  // namespace
}  // namespace game::test
