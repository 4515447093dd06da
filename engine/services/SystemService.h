#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// True for a plain http or https address with a host, no spaces or control characters and at
/// most 2048 bytes: the only addresses the game may hand to a browser.
bool IsAllowedUrl(std::string_view url);

/// The operating system's few calls the game makes: open a web page, quit, keep the screen awake,
/// and whether any network is there. The front end installs its own (Services::SetSystem); the
/// headless one below records what was asked and opens nothing.
class SystemService {
 public:
  virtual ~SystemService() = default;
  /// Opens an allowed URL (IsAllowedUrl) in the browser, never through a shell; false, with a log
  /// line, for a refused URL or when nothing could be started.
  virtual bool OpenUrl(std::string_view url) = 0;
  /// Asks the application to end after the current frame.
  virtual void Quit() = 0;
  /// True: the screen never dims or sleeps while the game runs.
  virtual void SetScreenAwake(bool awake) = 0;
  /// True when the device reports any network.
  virtual bool NetworkReachable() const = 0;
};

/// The headless system: refuses what IsAllowedUrl refuses, records the rest and opens nothing.
/// Tests read what the game asked for.
class RecordingSystem : public SystemService {
 public:
  bool OpenUrl(std::string_view url) override;
  void Quit() override { quitRequested = true; }
  void SetScreenAwake(bool awake) override { screenAwake = awake; }
  bool NetworkReachable() const override { return reachable; }

  std::vector<std::string> opened;  // every allowed URL, in order
  bool quitRequested = false;
  bool screenAwake = false;
  bool reachable = false;
};

}  // namespace eng
