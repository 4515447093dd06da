#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIButton.h"
#include "game/ads/AdsConsent.h"
#include "game/shell/_1MainMenu.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::test {
namespace {

using FacadeTest = AdsFixture;

// The Menu builder creates a new facade object on each load. The first facade has to survive the
// trip through Play, and the copy from the second Menu load has to disappear without initialising
// anything.
TEST_F(FacadeTest, LoadingTheMenuAgainLeavesOneFacadeAndTheCopyStartsNothing) {
  GiveConsent();
  E().scenes().RegisterBuilder("Menu",
                               [](eng::Engine& e) { e.CreateObject("Ads")->AddComponent<MobAdsNetwork>(); });
  E().scenes().RegisterBuilder("Play", [](eng::Engine& e) { e.CreateObject("InPlay"); });
  E().scenes().SetBuildList({"Menu", "Play"});
  ASSERT_TRUE(E().scenes().LoadSceneNow("Menu"));
  Frames(1);
  MobAdsNetwork* firstFacade = MobAdsNetwork::instance.get();
  ASSERT_NE(firstFacade, nullptr);
  ASSERT_TRUE(RunUntil([&] { return firstFacade->initialized; }));
  int inits = Calls("first initialize");
  EXPECT_EQ(inits, 2);  // consent from an earlier run, then again after gathering
  ASSERT_TRUE(E().scenes().LoadSceneNow("Play"));
  ASSERT_TRUE(E().scenes().LoadSceneNow("Menu"));
  // Well beyond the 0.1 s initialisation delay, so a start made by the copy would show up in the
  // count below.
  Seconds(1);
  EXPECT_EQ(E().FindComponents<MobAdsNetwork>(true).size(), 1u);
  EXPECT_EQ(MobAdsNetwork::instance.get(), firstFacade);
  EXPECT_EQ(Calls("first initialize"), inits);
}

// Follows statusOfBanner as a wish that outlives single banners: it is applied when a banner
// finishes loading and also at once to a banner that is already loaded.
TEST_F(FacadeTest, TheBannerWishHoldsBeforeAndAfterInitialisation) {
  MobAdsNetwork* ads = MakeFacade();  // no consent yet: gathering answers after 0.1 s
  ads->ShowBanner();                  // before initialisation: a banner is made and loaded
  ASSERT_NE(ads->bannerView, nullptr);
  EXPECT_EQ(Calls("banner load house-banner"), 1);
  ASSERT_TRUE(RunUntil([&] { return ads->initialized; }));
  EXPECT_TRUE(eng::Log::Contains("Consent updated."));
  // The pointer is tested along with visibility, so the wait also copes with frames in which there
  // is no banner.
  ASSERT_TRUE(RunUntil([&] { return ads->bannerView && ads->bannerView->visible(); }));
  EXPECT_EQ(Calls("banner load house-banner"), 2);  // requested again once initialised, shown when loaded

  ads->HideBanner();
  EXPECT_FALSE(ads->bannerView->visible());
  ads->RequestBanner();  // a banner that finishes loading after the wish stays hidden
  ASSERT_TRUE(RunUntil([&] { return ads->bannerView->loaded(); }));
  // Extra frames after loading, so a banner shown slightly late would still be caught.
  Frames(5);
  EXPECT_FALSE(ads->bannerView->visible());
  EXPECT_EQ(ads->statusOfBanner, BannerStatus::Hide);
  // No frame runs between this call and the check: a loaded banner must become visible inside
  // ShowBanner itself.
  ads->ShowBanner();
  EXPECT_TRUE(ads->bannerView->visible());
}

// Slot 1 is refused at first, so the shows use slot 2, then slot 3, and then the second network
// once all three slots are empty.
TEST_F(FacadeTest, SlotsAreTakenInOrderAndTheSecondNetworkStandsInWhenAllAreEmpty) {
  first.noFill = {"house-interstitial-1"};
  Reconfigure();
  MobAdsNetwork* ads = MakeFacade();  // consent is gathered first, then the ads start once
  ASSERT_TRUE(RunUntil([&] { return ads->interstitial2 && ads->interstitial3; }));
  EXPECT_EQ(ads->interstitial1, nullptr);
  EXPECT_TRUE(eng::Log::Contains("interstitial ad1 failed to load an ad with error : no fill"));
  EXPECT_TRUE(
      eng::Log::Contains("Interstitial ad2 loaded with response : house ad for house-interstitial-2"));
  ads->ShowInterstitial();
  EXPECT_EQ(Calls("interstitial show house-interstitial-2"), 1);
  EXPECT_TRUE(ads->interstitial2->showing());

  // Nothing fills any more: slot 2 reloads empty after its close, slot 3 is next in turn.
  first.noFill = {"house-interstitial-1", "house-interstitial-2", "house-interstitial-3"};
  // Applied before the close, because closing makes slot 2 load again and that load must already
  // find nothing.
  Reconfigure();
  ASSERT_TRUE(svc::AdServices::CloseShowingAd());
  Frames(2);
  ads->ShowInterstitial();
  EXPECT_EQ(Calls("interstitial show house-interstitial-3"), 1);
  ASSERT_TRUE(svc::AdServices::CloseShowingAd());
  ASSERT_TRUE(RunUntil(
      [&] { return eng::Log::Contains("interstitial ad3 failed to load an ad with error : no fill"); }));
  // Thirty frames are half a second at the 60 frames per second RunUntil counts with, longer than
  // the 0.2 s load delay, so an outstanding load has been answered by now.
  Frames(30);
  EXPECT_FALSE(ads->interstitial1 || ads->interstitial2 || ads->interstitial3);
  // With all three empty the next show falls back to the second network and asks all three again.
  ASSERT_TRUE(RunUntil([&] { return svc::AdServices::second().isInitialized(); }));
  ASSERT_TRUE(
      RunUntil([&] { return eng::Log::Contains("Second network: OnLoaded house-alt-interstitial"); }));
  // Baselines for the three slots. The checks after the show run without a frame in between, so
  // the fallback must issue one new load per slot within ShowInterstitial.
  std::vector<int> before = {Calls("interstitial load house-interstitial-1"),
                             Calls("interstitial load house-interstitial-2"),
                             Calls("interstitial load house-interstitial-3")};
  ads->ShowInterstitial();
  EXPECT_EQ(Calls("second show house-alt-interstitial"), 1);
  EXPECT_TRUE(eng::Log::Contains("Second network: OnShowBegan house-alt-interstitial"));
  EXPECT_EQ(Calls("interstitial load house-interstitial-1"), before[0] + 1);
  EXPECT_EQ(Calls("interstitial load house-interstitial-2"), before[1] + 1);
  EXPECT_EQ(Calls("interstitial load house-interstitial-3"), before[2] + 1);
  ASSERT_TRUE(svc::AdServices::CloseShowingAd());
  // One load came from start-up and the second follows the close, so the fallback is ready for
  // another turn.
  ASSERT_TRUE(
      RunUntil([&] { return Calls("second load house-alt-interstitial") == 2; }));  // reloaded after the show
}

TEST_F(FacadeTest, AClosedInterstitialReloadsItsSlotAndTheCloseButtonClosesIt) {
  first.drawAds = true;  // the house placeholder on screen, closed by a tap on its button
  Reconfigure();
  MobAdsNetwork* ads = MakeFacade();  // consent is gathered first, then the ads start once
  ASSERT_TRUE(RunUntil([&] { return ads->interstitial1 != nullptr; }));
  ads->ShowInterstitial();
  Frames(1);
  ASSERT_NE(E().FindObject("HouseInterstitial"), nullptr);
  ASSERT_NE(E().FindObject("CloseButton"), nullptr);
  eng::test::TouchDown({1810, 970});  // the close button, top right
  // The press and the lift fall in different frames so that input handling sees both.
  Frames(1);
  eng::test::TouchUp({1810, 970});
  Frames(3);
  EXPECT_EQ(E().FindObject("HouseInterstitial"), nullptr);
  EXPECT_TRUE(eng::Log::Contains("Interstitial ad1 full screen content closed."));
  // One load at start-up and one caused by the close.
  EXPECT_EQ(Calls("interstitial load house-interstitial-1"), 2);
  ASSERT_TRUE(RunUntil([&] { return ads->interstitial1 && ads->interstitial1->CanShow(); }));
}

// A house ad on screen lives until it is closed; one never closed (the game, or a test, goes on to a
// new engine while it shows) is let go of when the services start afresh, not kept for good.
TEST_F(FacadeTest, AHouseAdLeftOnScreenIsLetGoOfWhenTheServicesStartAfresh) {
  std::weak_ptr<svc::FullScreenAd> shown, closed;
  for (std::weak_ptr<svc::FullScreenAd>* slot : {&closed, &shown}) {  // one on screen at a time
    std::shared_ptr<svc::FullScreenAd> ad;
    svc::AdServices::first().LoadInterstitial("house-interstitial-1",
                                              [&](std::shared_ptr<svc::FullScreenAd> a, auto) { ad = a; });
    ASSERT_TRUE(RunUntil([&] {
      svc::AdServices::Pump();  // no facade here to pump the networks' answers
      return ad != nullptr;
    }));
    ad->Show([] {});
    ASSERT_EQ(svc::AdServices::ShowingAd(), ad.get());
    *slot = ad;
    if (slot == &closed) {
      ASSERT_TRUE(svc::AdServices::CloseShowingAd());
      Frames(1);
      svc::AdServices::Pump();  // the closed event goes out
    }
  }
  EXPECT_FALSE(shown.expired()) << "on screen, the ad lives on without its loader";
  EXPECT_TRUE(closed.expired()) << "closed, it goes";
  svc::AdServices::Reset();
  EXPECT_TRUE(shown.expired()) << "the ad left on screen is let go of";
  EXPECT_EQ(svc::AdServices::ShowingAd(), nullptr);
}

// The first network refuses the rewarded ad and the second is switched off, so neither can supply
// a reward.
TEST_F(FacadeTest, ARewardWithNothingLoadedReportsFailureAtOnceAndLoadsAgain) {
  first.noFill = {"house-rewarded"};
  second.supported = false;
  Reconfigure();
  MobAdsNetwork* ads = MakeFacade();  // consent is gathered first, then the ads start once
  ASSERT_TRUE(
      RunUntil([&] { return eng::Log::Contains("Rewarded ad failed to load an ad with error : no fill"); }));
  EXPECT_FALSE(ads->isRewardedAdLoaded);
  // Taken after the failed load was logged, so the single extra load below belongs to
  // ShowRewardedAd.
  int loads = Calls("rewarded load house-rewarded");
  int succeeded = 0, failed = 0;
  ads->ShowRewardedAd([&] { ++succeeded; }, [&] { ++failed; });
  // Checked without running a frame: the failure callback has to fire inside the call, so a caller
  // is not left waiting.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(succeeded, 0);
  EXPECT_EQ(Calls("rewarded load house-rewarded"), loads + 1);

  // With an ad loaded, closing it after watching earns the reward and loads the next one.
  first.noFill.clear();
  Reconfigure();
  ads->CreateAndLoadRewardedAd();
  ASSERT_TRUE(RunUntil([&] { return ads->isRewardedAdLoaded; }));
  ads->ShowRewardedAd([&] { ++succeeded; }, [&] { ++failed; });
  ASSERT_TRUE(svc::AdServices::CloseShowingAd());
  Frames(2);
  // The counters carry over from the first half: success goes from 0 to 1, while failure stays at
  // the 1 counted earlier.
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(eng::Log::Contains("Rewarded ad full screen content closed."));
}

TEST_F(FacadeTest, FailedConsentIsLoggedAndStoredAndStartsNoAds) {
  svc::ConsentController::Configure("form unavailable", 0.05f);
  MobAdsNetwork* ads = MakeFacade();
  Seconds(1);
  EXPECT_TRUE(eng::Log::Contains("Failed to gather consent with error: form unavailable"));
  // The default of -1 tells a stored refusal from a missing entry: reading 0 proves that the
  // failure was written.
  EXPECT_EQ(E().settings().GetInt("Consent", -1), 0);
  EXPECT_EQ(Calls("first initialize"), 0);
  EXPECT_FALSE(ads->initialized);
}

class ConsentOverlayTest : public AdsFixture {
 protected:
  bool PolicyTickedBefore() const override { return false; }
  bool NeedsAdNetworks() const override { return false; }  // the family build keeps the card too
  AdsConsent* MakeOverlay() {
    SceneObject* overlay = Make("PolicyOverlay");
    auto* consent = overlay->AddComponent<AdsConsent>();
    button = Make("Accept", {}, overlay)->AddComponent<eng::UIButton>();
    consent->PolicyButton = eng::Ref<eng::UIButton>(button);
    Frames(1);
    return consent;
  }
  eng::UIButton* button = nullptr;
};

TEST_F(ConsentOverlayTest, TheOverlayAcceptsOnceAndIsRememberedInLaterRuns) {
  MobAdsNetwork* ads = MakeFacade();
  AdsConsent* consent = MakeOverlay();
  EXPECT_TRUE(_1MainMenu::isPolicy);
  EXPECT_TRUE(consent->gameObject()->activeSelf());
  // Untouched for a while: nothing is kept and nothing is asked of the networks or the consent
  // controller; the loading screen's banner wish requests nothing either.
  ads->ShowBanner();
  ads->ShowInterstitial();
  Seconds(2.5f);
  for (const char* key : {"ConsentSet", "PolicyOff", svc::ConsentController::kStoreKey, "Consent"})
    EXPECT_FALSE(E().settings().HasKey(key)) << key;
  EXPECT_EQ(Calls("first initialize"), 0);
  EXPECT_EQ(ads->bannerView, nullptr);
  EXPECT_FALSE(ads->consentAsked());
  EXPECT_EQ(ads->interstitial1, nullptr);
  EXPECT_FALSE(ads->isRewardedAdLoaded);
  ads->statusOfBanner = BannerStatus::Hide;
  int inits = Calls("first initialize");

  button->onClick.Invoke();
  EXPECT_EQ(E().settings().GetInt("ConsentSet"), 1);
  EXPECT_TRUE(ads->consentAsked());
  EXPECT_EQ(E().settings().GetInt("PolicyOff"), AdsConsent::kAccepted);
  EXPECT_FALSE(consent->gameObject()->activeSelf());
  EXPECT_FALSE(_1MainMenu::isPolicy);
  EXPECT_EQ(Calls("first initialize"), inits + 1);
  EXPECT_EQ(ads->statusOfBanner, BannerStatus::Show);
  consent->Accept();  // a second tap after acceptance is ignored
  EXPECT_EQ(Calls("first initialize"), inits + 1);

  // The next run (same settings folder): the overlay hides itself and starts the ads at once.
  engine.reset();
  engine = std::make_unique<eng::Engine>(config);
  svc::AdServices::Configure(first, second);
  MakeFacade();
  int initsAtStart = Calls("first initialize");
  AdsConsent* again = MakeOverlay();
  EXPECT_FALSE(again->gameObject()->activeSelf());
  EXPECT_FALSE(_1MainMenu::isPolicy);
  EXPECT_EQ(Calls("first initialize"), initsAtStart + 1);
  EXPECT_EQ(E().settings().GetInt("PolicyOff"), AdsConsent::kAccepted);
}

// Turns off the skip in SetUp, which would otherwise end this test in the very build it is written
// for.
class NoAdsBuildTest : public AdsFixture {
 protected:
  bool NeedsAdNetworks() const override { return false; }
};

TEST_F(NoAdsBuildTest, WithoutTheAdNetworksEveryLoadFailsAtOnceAndShowingDoesNothingHarmful) {
  if (svc::AdsBuiltIn()) GTEST_SKIP() << "this build carries the ad networks (PLAYHOUSE_ADS=ON)";
  GiveConsent();
  MobAdsNetwork* ads = MakeFacade();
  Frames(3);
  ads->ShowBanner();
  ads->ShowInterstitial();
  Frames(3);
  EXPECT_TRUE(eng::Log::Contains(
      "interstitial ad1 failed to load an ad with error : ads are turned off in this build"));
  EXPECT_EQ(ads->interstitial1, nullptr);
  // Passes both when no banner was made and when one exists but stays hidden.
  EXPECT_FALSE(ads->bannerView && ads->bannerView->visible());
  EXPECT_EQ(svc::AdServices::ShowingAd(), nullptr);
}

}  // namespace
}  // namespace game::test
