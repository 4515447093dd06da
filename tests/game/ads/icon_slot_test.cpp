/*
 * Checks when a promotion slot shows its ad, what a tap leads to, how the fetcher waits without a
 * network, how ScaleIcons places its holder and how HTTP shutdown treats a hung request. The slot
 * tests fill fetchedAds, set adsFetched and let game time pass until TSIconAds picks the ad whose
 * id equals its indexOfAd. Taps run through AdultGate and StorePage, whose static hooks are
 * replaced by recording lambdas. The last test works without the fixture, on a real loopback
 * socket and wall-clock time.
 */
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>

#include "engine/render/Camera.h"
#include "tests/game/ads/promo_fixture.h"

namespace game::test {
namespace {

/// Slots against a fetcher whose list is filled by hand (no server): what a slot shows and when.
class IconSlotTest : public AdsFixture {
 protected:
  // Promotion icons do not use the ad networks, so these tests run in builds with and without
  // them.
  bool NeedsAdNetworks() const override { return false; }
  void SetUp() override {
    AdsFixture::SetUp();
    SceneObject* o = Make("ServerIconAD");
    fetcher = o->AddComponent<ServerIconAD>();  // no address: it fetches nothing
    Frames(1);
  }
  // Gives a sprite only to a ready ad, so the flag and the image agree. A test that sets `ready`
  // later must supply the sprite too.
  IconAd Ad(int id, bool active, bool ready) {
    IconAd ad;
    ad.id = id;
    ad.active = active;
    ad.ready = ready;
    ad.bundle_id = "org.playhouse.ad" + std::to_string(id);
    if (ready) ad.spriteRunTime = eng::AssetRef<eng::Sprite>(std::make_shared<eng::Sprite>(), "promo");
    return ad;
  }
  // The image, the button and the inactive Frame child exist before TSIconAds is attached. Frame
  // is child 0, which a showing slot switches on.
  TSIconAds* Slot(int id) {
    SceneObject* s = Make("Slot" + std::to_string(id));
    s->AddComponent<eng::UIImage>();
    s->AddComponent<eng::UIButton>();
    Make("Frame", {}, s)->SetActive(false);
    auto* slot = s->AddComponent<TSIconAds>();
    slot->indexOfAd = id;
    return slot;
  }
  ServerIconAD* fetcher = nullptr;
};

TEST_F(IconSlotTest, NoAddressMeansNoRequestAndOneLine) {
  EXPECT_EQ(eng::Log::Count("ServerIconAD: no promotion list address set; no request made"), 1);
  EXPECT_EQ(eng::net::Http::InFlight(), 0);
  EXPECT_FALSE(fetcher->fetching());
}

TEST_F(IconSlotTest, ASlotStaysHiddenUntilItsAdIsReadyAndActiveThenShowsItHalfASecondLater) {
  TSIconAds* slot = Slot(2);
  TSIconAds* inactive = Slot(3);
  TSIconAds* unmatched = Slot(9);
  Frames(1);
  EXPECT_FALSE(slot->GetComponent<eng::UIImage>()->enabled());
  EXPECT_FALSE(slot->GetComponent<eng::UIButton>()->enabled());
  // Each slot lacks something: ad 2 has no image yet, ad 3 is ready but inactive, and no ad has id
  // 9.
  fetcher->fetchedAds = {Ad(1, true, true), Ad(2, true, false), Ad(3, false, true)};
  fetcher->adsFetched = true;
  Seconds(3);
  EXPECT_FALSE(slot->showingAd);  // its image has not arrived
  fetcher->fetchedAds[1].ready = true;
  fetcher->fetchedAds[1].spriteRunTime =
      eng::AssetRef<eng::Sprite>(std::make_shared<eng::Sprite>(), "promo/2");
  // In the worst case the slot needs 1 s to the next attempt plus 0.5 s to look, 1.5 s in total,
  // so 1.6 s is enough.
  Seconds(1.6f);  // the next attempt starts within a second and looks 0.5 s later
  EXPECT_TRUE(slot->showingAd);
  // The position in fetchedAds, not the id: ad 2 is the second entry.
  EXPECT_EQ(slot->shownIndex(), 1);
  EXPECT_TRUE(slot->GetComponent<eng::UIImage>()->enabled());
  EXPECT_EQ(slot->GetComponent<eng::UIImage>()->sprite.path(), "promo/2");
  EXPECT_TRUE(slot->gameObject()->GetChild(0)->activeSelf());
  // Just the slot that shows its ad has been added; the other two have not.
  EXPECT_EQ(fetcher->attachedObjects.size(), 1u);
  Seconds(3);
  EXPECT_FALSE(inactive->showingAd);  // never shown while inactive, even when ready
  EXPECT_FALSE(unmatched->showingAd);
  EXPECT_FALSE(unmatched->GetComponent<eng::UIButton>()->enabled());

  // Disabling and enabling a showing slot changes nothing.
  slot->gameObject()->SetActive(false);
  slot->gameObject()->SetActive(true);
  Frames(2);
  EXPECT_TRUE(slot->GetComponent<eng::UIImage>()->enabled());
  EXPECT_TRUE(slot->GetComponent<eng::UIButton>()->enabled());
}

TEST_F(IconSlotTest, ATapAsksTheGateOnceAndOpensTheStorePageOnceEvenWithSeveralMatches) {
  std::vector<std::string> opened;
  StorePage::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  int asked = 0;
  bool pass = false;
  // Stands in for the adult question: it counts each request and runs the callback only while
  // `pass` is true.
  AdultGate::SetAsker([&](std::function<void()> onPassed) {
    ++asked;
    if (pass) onPassed();
  });
  // Two ads share id 5 but differ in bundle_id, so the opened address tells which one the tap
  // used.
  fetcher->fetchedAds = {Ad(5, true, true), Ad(5, true, true)};
  fetcher->fetchedAds[1].bundle_id = "org.playhouse.second";
  fetcher->adsFetched = true;
  TSIconAds* slot = Slot(5);
  Seconds(2);
  ASSERT_TRUE(slot->showingAd);
  EXPECT_EQ(slot->shownIndex(), 1);  // the last match stays on the slot
  auto& click = slot->GetComponent<eng::UIButton>()->onClick;
  click.Invoke();  // a wrong answer: nothing leaves the game
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(opened.empty());
  pass = true;
  click.Invoke();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(opened, (std::vector<std::string>{StorePage::prefix + "org.playhouse.second"}));
  // Drops the lambda, which refers to the local `opened` and would outlive it in the static hook.
  StorePage::SetOpener({});
}

TEST_F(IconSlotTest, OnlyAPackageIdReachesTheStoreAndOnlyAnHttpHitLinkIsRequested) {
  std::vector<std::string> opened;
  StorePage::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Row {
    const char* bundle;
    bool opens;
  };
  // Letters, digits, underscores and inner dots are accepted. An empty id, a leading dot or a
  // character such as "&", "/", "#" or a space opens nothing.
  for (Row r : {Row{"org.playhouse.farm", true}, Row{"org_playhouse.Farm2", true}, Row{"a&b=1", false},
                Row{"org.playhouse.farm/../x", false}, Row{"x y", false}, Row{"", false},
                Row{".hidden", false}, Row{"org.playhouse.farm#top", false}}) {
    // Emptied for each row, so the size reflects this bundle alone.
    opened.clear();
    IconAd ad;
    ad.bundle_id = r.bundle;
    ad.CallIcon();
    EXPECT_EQ(opened.size(), r.opens ? 1u : 0u) << r.bundle;
  }
  EXPECT_TRUE(eng::Log::Contains("StorePage: \"a&b=1\" is not a package id; no store page opened"));
  IconAd ad;
  ad.id = 4;
  // A scheme other than http or https is refused before a request is made: three links give three
  // log lines and nothing in flight.
  for (const char* link : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)"}) {
    ad.hit_link = link;
    ad.CallIcon();
  }
  EXPECT_EQ(eng::Log::Count("ServerIconAD: hit link of ad 4 is not http or https; not requested"), 3);
  EXPECT_EQ(eng::net::Http::InFlight(), 0);
  StorePage::SetOpener({});
}

TEST_F(IconSlotTest, WithoutANetworkTheFetcherWaitsLongerEachTimeUpToTenSeconds) {
  eng::net::Reachability::Pin(false);
  SceneObject* o = Make("Other");
  // Kept inactive while it is set up, so the address and the shared instance are in place before
  // the component wakes.
  o->SetActive(false);
  auto* offline = o->AddComponent<ServerIconAD>();
  offline->fetchURL = "http://promo.invalid/list.json";
  ServerIconAD::serverAdInstance = eng::Ref<ServerIconAD>(offline);
  o->SetActive(true);
  // The waits grow by a second each: 1 + 2 + 3 = 6 s have passed, so at 6.5 s the fourth wait is
  // running and waitTime is 4.
  Seconds(1 + 2 + 3 + 0.5f);
  EXPECT_EQ(offline->waitTime, 4);
  // Brings the total to 75.5 s. The waits from 1 to 10 take 55 s and two more of 10 s end at 75 s,
  // so the cap has held for several rounds.
  Seconds(4 + 5 + 6 + 7 + 8 + 9 + 10 + 10 + 10);
  EXPECT_EQ(offline->waitTime, 10);  // never more, never reset
  EXPECT_EQ(eng::net::Http::InFlight(), 0);
  EXPECT_FALSE(offline->adsFetched);
  // The pinned state is static and would otherwise carry over into later tests.
  eng::net::Reachability::Unpin();
}

TEST_F(IconSlotTest, ScaleIconsSizesByTheCameraAndMovesToTheLeftEdge) {
  // The camera stands off the origin, so the left edge is right only if its position is taken into
  // account.
  SceneObject* cam = Make("Main Camera", {3, 1, -10});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographicSize = 5;
  Frames(1);
  SceneObject* holder = Make("Holder", {2, 1.5f, 0});
  holder->SetActive(false);
  holder->AddComponent<ScaleIcons>();
  // Scale and position are checked without a frame in between, so ScaleIcons must do its work on
  // activation. It changes x and leaves y at 1.5.
  holder->SetActive(true);
  EXPECT_FLOAT_EQ(holder->localScale().x, 900);
  EXPECT_FLOAT_EQ(holder->localScale().y, 900);
  EXPECT_FLOAT_EQ(holder->position().x, camera->ScreenToWorldPoint({0, 0, 0}).x);
  EXPECT_FLOAT_EQ(holder->position().y, 1.5f);
}

TEST(NetShutdown, AHungRequestDoesNotHoldTheExitOrAFrame) {
  // A listening socket that never answers: the request hangs until its timeout.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and the system picks a free one; getsockname reads it back for the
  // address.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ::listen(fd, 4);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/list.json";
  eng::net::HttpLimits limits;
  // Far longer than the one second allowed for Shutdown, so waiting for the timeout instead of
  // cancelling would fail the test.
  limits.totalTimeoutMs = 30000;
  auto start = std::chrono::steady_clock::now();
  auto pending = eng::net::Http::Get(url, limits);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));  // returns at once
  // Leaves the request time to get under way, so that Shutdown meets one that is really hanging.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(pending->done());
  start = std::chrono::steady_clock::now();
  eng::net::Http::Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // A cancelled request must still be completed, with a network error, so that code polling done()
  // does not wait forever.
  ASSERT_TRUE(pending->done());
  EXPECT_TRUE(pending->response().networkError);
  EXPECT_EQ(pending->response().error, "request cancelled");
  ::close(fd);
}

}  // namespace
}  // namespace game::test
