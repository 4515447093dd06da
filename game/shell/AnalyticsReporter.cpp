/*
 * Turns scene and event enum values into names and sends each report as one key with the value
 * "None". Both report calls go through Send, which logs first and then hands the event to the sink
 * when one is set, or else to the analytics service. The sink is process-wide state, so setting it
 * affects every later report.
 */
#include "game/shell/AnalyticsReporter.h"

#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/services/Services.h"

namespace game {

namespace {
// A function-local static is built on first use, so the sink exists even if it is reached while
// other globals are still being initialised.
AnalyticsReporter::Sink& CurrentSink() {
  static AnalyticsReporter::Sink sink;
  return sink;
}
eng::OnReset g_reset([] { CurrentSink() = {}; });

// The analytics service of this device: one JSON line per event in the data folder.
void ToService(const std::string& name, const std::string& key, const std::string& value) {
  eng::AnalyticsService& analytics = eng::Services::Analytics();
  analytics.CustomEvent(name, {{key, value}});
  analytics.Flush();
}

void Send(const char* name, const char* key) {
  eng::Debug::Log(std::string("EventReport(") + name + ", " + key + ")");
  if (CurrentSink())
    CurrentSink()(name, key, "None");
  else
    ToService(name, key, "None");
}
}  // namespace

const char* Name(analyticsScenes s) {
  // The enum value is the index, so the order must follow the enum: BedRoom = 3 reads names[3].
  // The cast to unsigned turns a negative value into a huge one, so one range check covers both
  // ends.
  static const char* names[] = {"MainMenu", "ExteriorScene", "KitchenScene", "BedRoom",
                                "MiniGame", "Loading",       "CarSelection", "ModeSelection"};
  auto i = static_cast<unsigned>(s);
  return i < std::size(names) ? names[i] : "Unknown";
}

const char* Name(analyticsGameEvents e) {
  // Same indexing: a name inserted out of step with the enum shifts the later events in the
  // stream.
  static const char* names[] = {"MainMenuToGamePlay",
                                "MovedToNextScene",
                                "MovedToBackScene",
                                "LastLevel",
                                "PlayButtonClicked",
                                "LevelsSelected",
                                "CarSelected",
                                "ModeSelected",
                                "LevelFailed",
                                "LevelCompleted",
                                "PauseClicked",
                                "ResumedFromPause",
                                "LevelRestarted",
                                "NextLevelClicked",
                                "MovedToMainMenuFromGameplay",
                                "QuitedGame",
                                "GamePlayStartWithLevel",
                                "LevelSelectionStart",
                                "Rateus"};
  auto i = static_cast<unsigned>(e);
  return i < std::size(names) ? names[i] : "Unknown";
}

const char* Name(analyticsAdsEvents e) {
  static const char* names[] = {"Banner", "Interstitial", "RewardedAdShown", "RewardGiven", "RewardFail"};
  auto i = static_cast<unsigned>(e);
  return i < std::size(names) ? names[i] : "Unknown";
}

// An empty sink sends later events to the service again.
void AnalyticsReporter::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void AnalyticsReporter::EventReport(analyticsScenes scene, analyticsGameEvents event) {
  Send(Name(scene), Name(event));
}

void AnalyticsReporter::EventReportAds(analyticsScenes scene, analyticsAdsEvents event) {
  // Only the log line depends on this setting; the event is sent either way.
  eng::Debug::Log(eng::Services::Analytics().initializeOnStartup() ? "Initialize on Startup"
                                                                   : "Not Initialize on Startup");
  Send(Name(scene), Name(event));
}

}  // namespace game
