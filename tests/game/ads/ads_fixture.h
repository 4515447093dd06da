#pragma once
// The ad facade on the stand-in networks, in a menu built by code: a fresh engine per test, the
// stand-ins answering after short delays, and helpers that run frames until something happens.
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/ConsentController.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/MobAdsNetwork.h"
#include "tests/harness/Harness.h"
#include "tests/harness/InputHelpers.h"

namespace game::test {

namespace svc = eng::services;
using eng::SceneObject;

class AdsFixture : public eng::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    svc::StandInConfig quick;
    quick.loadDelay = 0.2f;
    quick.initDelay = 0.1f;
    quick.drawAds = false;
    first = second = quick;
    svc::AdServices::Configure(first, second);
    // The facade asks nothing of the networks before the policy card's tick: most tests start
    // after it (a grown-up ticked it in an earlier run).
    if (PolicyTickedBefore()) E().settings().SetInt("PolicyOff", 100);
    if (NeedsAdNetworks() && !svc::AdsBuiltIn())
      GTEST_SKIP() << "this build has no ad networks (PLAYHOUSE_ADS=OFF)";
  }
  /// Tests of what the networks deliver; a build without them skips these.
  virtual bool NeedsAdNetworks() const { return true; }
  /// False for the tests of the first start, where the policy card waits for its tick.
  virtual bool PolicyTickedBefore() const { return true; }

  /// Applies `first` and `second` (after a test changed them).
  void Reconfigure() {
    svc::AdServices::firstConfig() = first;
    svc::AdServices::secondConfig() = second;
  }

  /// A facade on a new root object, awake and started.
  MobAdsNetwork* MakeFacade() {
    auto* f = Make("MobAdsNetwork")->AddComponent<MobAdsNetwork>();
    Frames(1);
    return f;
  }

  /// Runs frames until `done` holds (at most `seconds` of game time); true when it did.
  bool RunUntil(const std::function<bool()>& done, float seconds = 3) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  int Calls(const std::string& call) { return svc::AdServices::calls().Count(call); }
  /// A grown-up ticked the policy card and the consent controller holds a yes (an earlier run).
  void GiveConsent() {
    E().settings().SetInt("PolicyOff", 100);
    E().settings().SetInt(svc::ConsentController::kStoreKey, 1);
  }

  svc::StandInConfig first, second;
};

}  // namespace game::test
