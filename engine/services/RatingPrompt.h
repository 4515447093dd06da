#pragma once
#include <filesystem>
#include <functional>

namespace eng {

/// The in-app rating request. It keeps its own counters in `rating.json` in the data folder and
/// decides on its own when to show; the game shows it as its own popup (SetPresenter). The three
/// calls the game makes are ShowNow, ShowIfConditionsMet and CountCustomEvent.
///
/// Conditions for ShowIfConditionsMet: never rated, shown fewer than kMaxShows times,
/// at least kEventsBeforeFirst counted events, and at least kEventsBetween events since it was
/// last shown. ShowNow shows whatever the counters say.
class RatingPrompt {
 public:
  using Closed = std::function<void()>;
  /// Shows the popup; the popup calls `closed` once when it closes.
  using Presenter = std::function<void(Closed closed)>;

  static constexpr int kEventsBeforeFirst = 5;
  static constexpr int kEventsBetween = 10;
  static constexpr int kMaxShows = 3;

  struct Counters {
    int events = 0;            // custom events counted
    int shows = 0;             // times shown
    int eventsAtLastShow = 0;  // `events` when last shown
    bool rated = false;        // went on to rate the game
  };

  /// `folder`: the data folder (empty: counters in memory only).
  explicit RatingPrompt(std::filesystem::path folder);

  /// Installs the popup that shows the prompt (empty: no popup in this scene).
  void SetPresenter(Presenter presenter);
  bool hasPresenter() const { return static_cast<bool>(presenter_); }

  /// Shows the prompt now; `onClosed` runs once when it closes (at once when no popup is there).
  void ShowNow(Closed onClosed = {});
  /// Shows the prompt only when the conditions above hold; `onClosed` runs when it closes (not
  /// at all when it is not shown).
  void ShowIfConditionsMet(Closed onClosed = {});
  /// Counts one custom event.
  void CountCustomEvent();
  /// The player went on to rate the game: the prompt never asks again.
  void MarkRated();

  bool ConditionsMet() const;
  const Counters& counters() const { return counters_; }
  const std::filesystem::path& file() const { return file_; }
  /// True while the popup is up.
  bool showing() const { return showing_; }

 private:
  void Load();
  void Save();
  std::filesystem::path file_;
  Counters counters_;
  Presenter presenter_;
  bool showing_ = false;
};

}  // namespace eng
