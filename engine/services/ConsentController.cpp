/*
 * Answers consent requests after a delay and stores a granted one as the integer 1. AskForConsent
 * only queues the callback; Pump runs those whose time has come, with an error text or nullopt.
 * The queue and the Configure values are shared static state, which the reset hook returns to
 * defaults.
 */
#include "engine/services/ConsentController.h"

#include <vector>

#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetworks.h"
#include "engine/store/SettingsStore.h"

namespace eng::services {

namespace {
struct State {
  std::string failWith;
  float delay = 0.1f;
  struct Waiting {
    // Absolute unscaled time: asked at 2.0 with a delay of 0.5, the answer is due from 2.5.
    double at;
    std::function<void(std::optional<std::string>)> done;
  };
  std::vector<Waiting> waiting;
};
State& S() {
  static State s;
  return s;
}
OnReset g_reset([] { S() = State{}; });
}  // namespace

bool ConsentController::AdsAllowed() {
  return AdsBuiltIn() && SettingsStore::Current() && SettingsStore::Current()->GetInt(kStoreKey) == 1;
}

void ConsentController::AskForConsent(std::function<void(std::optional<std::string>)> done) {
  S().waiting.push_back({Time::unscaledTime() + S().delay, std::move(done)});
}

void ConsentController::Configure(std::string failWith, float gatherDelay) {
  S().failWith = std::move(failWith);
  S().delay = gatherDelay;
}

void ConsentController::Pump() {
  auto& w = S().waiting;
  if (w.empty()) return;
  double now = Time::unscaledTime();
  // Due entries leave the queue before any callback runs, so a callback may call AskForConsent
  // without upsetting the loop over it.
  std::vector<State::Waiting> due;
  for (auto it = w.begin(); it != w.end();) {
    if (it->at <= now) {
      due.push_back(std::move(*it));
      it = w.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& d : due) {
    if (!AdsBuiltIn()) {
      d.done(std::string("ads are turned off in this build"));
    } else if (!S().failWith.empty()) {
      d.done(S().failWith);
    } else {
      // Stored before the callback, so AdsAllowed can already see the consent inside it.
      if (SettingsStore::Current()) SettingsStore::Current()->SetInt(kStoreKey, 1);
      d.done(std::nullopt);
    }
  }
}

}  // namespace eng::services
