#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace eng {

/// Custom analytics events, kept on this device: each flushed event becomes one JSON line
///   {"event":"MainMenu","params":{"PlayButtonClicked":"None"},"frame":120,"time":2.0}
/// appended to `analytics.jsonl` in the data folder. Nothing is sent anywhere. Without a data
/// folder (or when the file cannot be written) events are counted and dropped, with one warning.
class AnalyticsService {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  /// `folder`: the data folder (empty: no file). `initializeOnStartup`: what the start-up
  /// setting reports (the local file needs no set-up, so it is on by default).
  explicit AnalyticsService(std::filesystem::path folder, bool initializeOnStartup = true);
  virtual ~AnalyticsService() = default;

  /// The start-up setting: does the service initialise itself when the game starts.
  virtual bool initializeOnStartup() const { return initializeOnStartup_; }
  /// Queues one event.
  virtual void CustomEvent(const std::string& name, const Params& params);
  /// Writes every queued event to the file at once.
  virtual void Flush();

  /// The file the events go to (empty without a data folder).
  const std::filesystem::path& file() const { return file_; }
  /// Events written to the file / dropped since the service was made.
  int written() const { return written_; }
  int dropped() const { return dropped_; }
  /// Events queued and not yet flushed.
  size_t queued() const { return queue_.size(); }

 private:
  std::filesystem::path file_;
  bool initializeOnStartup_;
  std::vector<std::string> queue_;
  int written_ = 0, dropped_ = 0;
  bool warned_ = false;
};

}  // namespace eng
