#pragma once
#include <functional>
#include <string>

namespace game {

/// Scenes as the analytics event stream names them (names and values are part of the stream).
enum class analyticsScenes {
  MainMenu = 0,
  ExteriorScene = 1,
  KitchenScene = 2,
  BedRoom = 3,
  MiniGame = 4,
  Loading = 5,
  CarSelection = 6,
  ModeSelection = 7,
};

enum class analyticsGameEvents {
  MainMenuToGamePlay = 0,
  MovedToNextScene = 1,
  MovedToBackScene = 2,
  LastLevel = 3,
  PlayButtonClicked = 4,
  LevelsSelected = 5,
  CarSelected = 6,
  ModeSelected = 7,
  LevelFailed = 8,
  LevelCompleted = 9,
  PauseClicked = 10,
  ResumedFromPause = 11,
  LevelRestarted = 12,
  NextLevelClicked = 13,
  MovedToMainMenuFromGameplay = 14,
  QuitedGame = 15,
  GamePlayStartWithLevel = 16,
  LevelSelectionStart = 17,
  Rateus = 18,
};

enum class analyticsAdsEvents {
  Banner = 0,
  Interstitial = 1,
  RewardedAdShown = 2,
  RewardGiven = 3,
  RewardFail = 4,
};

const char* Name(analyticsScenes s);
const char* Name(analyticsGameEvents e);
const char* Name(analyticsAdsEvents e);

/// The game's analytics calls: each becomes one custom event named after the scene member, with
/// one parameter (key: the event member's name, value "None"), sent and flushed at once.
/// Fire and forget: callers ignore the outcome.
class AnalyticsReporter {
 public:
  /// Where events go: (event name, parameter key, parameter value). Every event is also written to
  /// the debug log as "EventReport(<scene>, <event>)". With no sink set (the game) events go to the
  /// analytics service (eng::Services::Analytics: a JSON-lines file in the data folder); a sink
  /// (tests) takes them instead.
  using Sink = std::function<void(const std::string& name, const std::string& key, const std::string& value)>;
  static void SetSink(Sink sink);

  static void EventReport(analyticsScenes scene, analyticsGameEvents event);
  static void EventReportAds(analyticsScenes scene, analyticsAdsEvents event);
};

}  // namespace game
