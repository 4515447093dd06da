#pragma once
#include <functional>
#include <optional>
#include <string>

namespace eng::services {

/// The consent controller the ad facade asks before it starts the first ad network. Our
/// stand-in keeps its answer in the settings store under "AdsConsentGiven" (our own key) and
/// can be told to fail gathering, for tests.
class ConsentController {
 public:
  /// May ads be requested (consent given, now or in an earlier run).
  static bool AdsAllowed();
  /// Gathers consent (the stand-in grants it after `gatherDelay`); `done` runs on the main thread
  /// from Pump with an error text, or nullopt on success.
  static void AskForConsent(std::function<void(std::optional<std::string> error)> done);
  /// Stand-in settings: fail with this text (empty: succeed) and the delay in seconds.
  static void Configure(std::string failWith, float gatherDelay = 0.1f);
  /// Delivers a due answer (the facade calls this each frame).
  static void Pump();
  static constexpr const char* kStoreKey = "AdsConsentGiven";
};

}  // namespace eng::services
