// The platform services behind the game: the URL rule, analytics as JSON lines in the data folder
// and the rating prompt's own conditions and storage.
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

class ServicesTest : public EngineTest {};

TEST_F(ServicesTest, OnlyPlainWebAddressesMayOpen) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Accepted addresses use http or https in any letter case and name a host. The refused ones have
  // another scheme, no host, a space, a line break or something before the scheme, or are empty.
  for (const Case& c :
       {Case{"https://playhouse.example/privacy", true}, Case{"HTTP://example.org", true},
        Case{"http://example.org/a?b=c#d", true}, Case{"file:///etc/passwd", false},
        Case{"javascript:alert(1)", false}, Case{"https://", false}, Case{"https:///x", false},
        Case{"https://a.example/ x", false}, Case{"https://a.example/\n--x", false},
        Case{"-https://a.example", false}, Case{"", false}}) {
    EXPECT_EQ(IsAllowedUrl(c.url), c.allowed) << c.url;
  }
  // Length is limited too: this address is well formed but 2066 characters long.
  EXPECT_FALSE(IsAllowedUrl("https://a.example/" + std::string(2048, 'x')));
  RecordingSystem system;
  EXPECT_FALSE(system.OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(system.OpenUrl("https://playhouse.example/"));
  // OpenUrl applies the same rule itself, so the refused address never reaches the recorded list.
  EXPECT_EQ(system.opened, std::vector<std::string>{"https://playhouse.example/"});
}

TEST_F(ServicesTest, AnalyticsWritesEachFlushedEventAsOneJsonLine) {
  AnalyticsService& a = Services::Analytics();
  EXPECT_EQ(a.file(), dataDir / "analytics.jsonl");
  a.CustomEvent("MainMenu", {{"PlayButtonClicked", "None"}});
  a.CustomEvent("Loading", {{"Interstitial", "None"}});
  EXPECT_FALSE(std::filesystem::exists(a.file())) << "nothing is written before the flush";
  a.Flush();
  // The byte 0xff is not valid UTF-8, which the JSON library refuses to write by default, and an
  // unescaped line break would split the record in two.
  a.CustomEvent("Odd \"name\"\n", {{"k\xff", "v"}});  // a bad byte and a quote stay inside one line
  a.Flush();
  std::ifstream in(a.file());
  std::vector<nlohmann::json> lines;
  // Parsing throws on a malformed line, so each line has to be a complete JSON document by itself.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "MainMenu");
  EXPECT_EQ(lines[0]["params"]["PlayButtonClicked"], "None");
  EXPECT_EQ(lines[1]["event"], "Loading");
  EXPECT_EQ(lines[2]["event"], "Odd \"name\"\n");
  EXPECT_EQ(a.written(), 3);
  EXPECT_EQ(a.queued(), 0u);
}

TEST_F(ServicesTest, AnalyticsWithoutAWritableFolderWarnsOnceAndPlaysOn) {
  for (const std::filesystem::path& folder :
       {std::filesystem::path(), std::filesystem::path("/proc/no/such/dir")}) {
    // The log is cleared for each folder so that the single warning expected below belongs to this
    // service alone.
    Log::Clear();
    AnalyticsService a(folder);
    for (int i = 0; i < 3; ++i) {
      a.CustomEvent("MainMenu", {{"Rateus", "None"}});
      a.Flush();
    }
    // Each flush gives up its event instead of keeping it queued for another try, so three failed
    // flushes drop three events.
    EXPECT_EQ(a.dropped(), 3);
    EXPECT_EQ(a.written(), 0);
    EXPECT_EQ(Log::ProblemCount(), 1) << folder;
  }
}

TEST_F(ServicesTest, TheRatingPromptAsksOnlyWhenItsConditionsHold) {
  RatingPrompt& prompt = Services::Rating();
  int shown = 0, closed = 0;
  // Holds the callback that the prompt hands to its presenter; calling it plays the part of the
  // user closing the popup.
  RatingPrompt::Closed close;
  prompt.SetPresenter([&](RatingPrompt::Closed c) {
    ++shown;
    close = std::move(c);
  });
  // The event is counted before asking, so the call that reaches a threshold is also the one that
  // shows the prompt.
  auto countAndAsk = [&] {
    prompt.CountCustomEvent();
    prompt.ShowIfConditionsMet([&] { ++closed; });
  };
  for (int i = 0; i < RatingPrompt::kEventsBeforeFirst - 1; ++i) countAndAsk();
  EXPECT_EQ(shown, 0);
  countAndAsk();
  ASSERT_EQ(shown, 1);
  countAndAsk();  // while it is up it is not shown again
  EXPECT_EQ(shown, 1);
  close();
  close();  // a second close is ignored
  EXPECT_EQ(closed, 1);
  // The call made while the popup was up already counted one event. These bring the total since
  // the first showing to kEventsBetween - 1, so the next call is the first allowed to show again.
  for (int i = 0; i < RatingPrompt::kEventsBetween - 2; ++i) countAndAsk();
  EXPECT_EQ(shown, 1);
  countAndAsk();
  EXPECT_EQ(shown, 2);
  close();
  prompt.MarkRated();
  for (int i = 0; i < 3 * RatingPrompt::kEventsBetween; ++i) countAndAsk();
  EXPECT_EQ(shown, 2) << "once rated it never asks again";
  // ShowNow shows regardless of the counters.
  prompt.ShowNow([&] { ++closed; });
  EXPECT_EQ(shown, 3);
}

TEST_F(ServicesTest, TheRatingCountersAreKeptInTheDataFolderAndABadFileStartsFromZero) {
  {
    // The inner scope destroys this prompt before the next one is built, so the values below can
    // only come from the file.
    RatingPrompt prompt(dataDir);
    for (int i = 0; i < 7; ++i) prompt.CountCustomEvent();
    prompt.MarkRated();
  }
  RatingPrompt again(dataDir);
  EXPECT_EQ(again.counters().events, 7);
  EXPECT_TRUE(again.counters().rated);
  for (const char* garbage : {"", "{\"events\": ", "[1,2,3]", "\x01\x02 not json"}) {
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the new prompt reads it.
    std::ofstream(dataDir / "rating.json", std::ios::binary | std::ios::trunc) << garbage;
    Log::Clear();
    RatingPrompt fresh(dataDir);
    EXPECT_EQ(fresh.counters().events, 0) << garbage;
    EXPECT_FALSE(fresh.counters().rated);
    EXPECT_LE(Log::ProblemCount(), 1);
    if (*garbage) {
      std::ifstream kept(dataDir / "rating.json.bad", std::ios::binary);
      // The extra parentheses around the first iterator keep this from being parsed as a function
      // declaration.
      std::string was((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
      EXPECT_EQ(was, garbage) << "the bad file is kept beside";
    }
  }
}

TEST_F(ServicesTest, WithoutAPopupShowNowClosesAtOnce) {
  // No presenter is set on this prompt, so nothing could ever call the close callback later;
  // ShowNow has to run it before returning.
  RatingPrompt prompt{std::filesystem::path()};
  int closed = 0;
  prompt.ShowNow([&] { ++closed; });
  EXPECT_EQ(closed, 1) << "the caller's screen must not stay blocked";
  EXPECT_FALSE(prompt.showing());
}

}  // namespace
}  // namespace eng::test
