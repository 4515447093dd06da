#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>

#include "tests/game/ads/promo_fixture.h"

namespace game::test {

int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  int port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

namespace {

/// One fault of the promotion server and what the game must make of it.
struct FaultRow {
  const char* mode;        // the server's mode ("refused": no server on the port)
  const char* line;        // a part of the debug line that says what happened
  int adsRead;             // ads read from the list, -1: the list is not read (tried again later)
  std::vector<int> shown;  // slots (ad ids) that end up showing their icon
};

void PrintTo(const FaultRow& r, std::ostream* os) { *os << r.mode; }

class PromoFaultTest : public PromoFixture, public ::testing::WithParamInterface<FaultRow> {};

/// The waits announced by the "next try in X s" lines, in order.
std::vector<float> AnnouncedWaits(const std::vector<std::string>& lines) {
  std::vector<float> waits;
  for (const std::string& l : lines) {
    size_t at = l.find("next try in ");
    if (at != std::string::npos) waits.push_back(std::strtof(l.c_str() + at + 12, nullptr));
  }
  return waits;
}

TEST_P(PromoFaultTest, TheGamePlaysOnWithAClearLineAndTheOtherAdsUnaffected) {
  const FaultRow& row = GetParam();
  std::string mode = row.mode;
  std::string url = server_->Base() + "/list.json";
  if (mode == "refused") {
    url = "http://127.0.0.1:" + std::to_string(FreePort()) + "/list.json";
  } else {
    server_->SetMode(mode);
  }
  int listRequestsBefore = server_->Stat("list");
  StartPromotion(url);
  ASSERT_TRUE(Play([&] { return LogHas(row.line); }, 8)) << "no line with: " << row.line;

  if (row.adsRead < 0) {
    // Not read: nothing is shown, and the next tries come after a growing wait, not at once.
    ASSERT_TRUE(Play([&] { return LinesWith("promotion list not read").size() >= 2; }, 8));
    EXPECT_FALSE(fetcher->adsFetched);
    std::vector<float> waits = AnnouncedWaits(LinesWith("promotion list not read"));
    ASSERT_GE(waits.size(), 2u);
    EXPECT_GE(waits[0], 0.75f);
    EXPECT_LE(waits[0], 1.25f);
    EXPECT_GE(waits[1], 1.5f);
    EXPECT_LE(waits[1], 2.5f);
    if (mode != "refused") {
      EXPECT_LE(server_->Stat("list") - listRequestsBefore, 3);
    }
  } else {
    ASSERT_TRUE(Play([&] { return fetcher->adsFetched; }));
    EXPECT_EQ(static_cast<int>(fetcher->fetchedAds.size()), row.adsRead);
    ASSERT_TRUE(Play([&] {
      for (int id : row.shown)
        if (!slots[static_cast<size_t>(id - 1)]->showingAd) return false;
      return true;
    }));
    Seconds(2);  // a slot that is not in the row stays hidden, checking every second
    for (TSIconAds* slot : slots) {
      bool expected = std::find(row.shown.begin(), row.shown.end(), slot->indexOfAd) != row.shown.end();
      EXPECT_EQ(slot->showingAd, expected) << "slot " << slot->indexOfAd;
      EXPECT_EQ(slot->GetComponent<eng::UIImage>()->enabled(), expected);
      EXPECT_EQ(slot->GetComponent<eng::UIButton>()->enabled(), expected);
    }
  }

  if (mode == "hit500") {
    // A tap asks the adult gate, opens the checked store page, and the failing hit is only logged.
    slots[0]->GetComponent<eng::UIButton>()->onClick.Invoke();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], StorePage::prefix + "org.playhouse.farm");
    ASSERT_TRUE(Play([&] { return LogHas("hit link answered HTTP status 500; ignored"); }));
    EXPECT_GE(server_->Stat("hits"), 1);
  }

  // The game plays on: frames run, the banner still shows, nothing counts as a problem.
  Frames(30);
  // Without the networks (the family build) there is no banner.
  EXPECT_EQ(ads->bannerView && ads->bannerView->visible(), svc::AdsBuiltIn());
  EXPECT_EQ(eng::Log::ProblemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PromoFaultTest,
    ::testing::Values(
        FaultRow{"ok", "promotion list read: 4 ads", 4, {1, 2, 3}},
        FaultRow{"refused", "not read (Failed to connect to 127.0.0.1", -1, {}},
        FaultRow{"error500", "promotion list not read (HTTP status 500)", -1, {}},
        FaultRow{"notfound", "promotion list not read (HTTP status 404)", -1, {}},
        FaultRow{"empty", "promotion list read: 0 ads", 0, {}},
        FaultRow{"emptyarray", "promotion list read: 0 ads", 0, {}},
        FaultRow{"truncated", "promotion list not read (the answer is not JSON)", -1, {}},
        FaultRow{"html", "promotion list not read (the answer is not JSON)", -1, {}},
        FaultRow{"nested", "icon of ad 7 not loaded (HTTP status 404)", 5, {1, 2, 3}},
        FaultRow{"huge", "promotion list not read (answer over the cap of 262144 bytes)", -1, {}},
        FaultRow{"slow", "timed out", -1, {}},
        FaultRow{"redirect-file", "not read (Protocol \"file\" not supported", -1, {}},
        FaultRow{"redirect-ftp", "not read (Protocol \"ftp\" not supported", -1, {}},
        FaultRow{"redirect-loop", "Maximum (3) redirects followed", -1, {}},
        FaultRow{"icon404", "icon of ad 2 not loaded (HTTP status 404)", 4, {1, 3}},
        FaultRow{"corruptpng", "icon of ad 2 not loaded (cannot decode", 4, {1, 3}},
        FaultRow{"bigpng", "icon of ad 2 not loaded (image claims 20000x20000 pixels", 4, {1, 3}},
        FaultRow{"hit500", "promotion list read: 4 ads", 4, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<FaultRow>& info) {
      std::string name = info.param.mode;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace game::test
