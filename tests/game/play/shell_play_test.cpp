// Play scripts on the shipped shell: the menu, the loading screen between scenes, the settings
// popup in the play scenes, the music that plays on, and the adult gate in front of every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/StateDump.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/ConsentController.h"
#include "engine/services/Services.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "game/ads/AdsConsent.h"
#include "game/ads/IconPopup.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/ads/ServerIconAD.h"
#include "game/common/AdultGate.h"
#include "game/common/GameManager.h"
#include "game/common/SoundManager.h"
#include "game/garden/WaterCanFill.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/props/HandlingSoundsOfInstruments.h"
#include "game/props/SwitcherObject.h"
#include "game/shell/AdultGatePopup.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/Loading.h"
#include "game/shell/SettingPopup.h"
#include "game/shell/ShellInvariants.h"
#include "game/shell/SplashController.h"
#include "game/shell/_1MainMenu.h"
#include "tests/game/PlayFixture.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;

/// Waits half a second of game time, then says so.
class HalfSecondWait : public eng::Behaviour {
  // Used as a probe by the settings pause test, which reads `done` to see whether a waiting
  // sequence moved on while the time scale was zero.
  ENG_COMPONENT(HalfSecondWait)
 public:
  bool done = false;
  void Start() override { StartSequence(Wait()); }
  eng::Sequence Wait() {
    // The wait runs on game time, so it stands still at a time scale of zero. The flag is set only
    // after the wait has resumed, which makes `done` proof that half a second of game time really
    // passed.
    co_await eng::Seconds(0.5f);
    done = true;
  }
};

// Fixture for the tests below. It adds a recorder for system calls, a menu start with or without
// the consent card, and a restart that keeps the stored settings. Object paths such as
// "/Settings/GateCanvas/Panel" are part of what the tests rely on, so renaming a scene object
// means changing them here too.
class ShellPlay : public PlaySceneTest {
 protected:
  void SetUp() override {
    // The base set-up runs first and the recorder goes in after it, the same order `Restart` keeps
    // between building an engine and installing the recorder.
    PlaySceneTest::SetUp();
    InstallSystemDouble();
  }

  /// The system calls go to a recorder (the test double of the browser, quit and screen).
  void InstallSystemDouble() {
    // The raw pointer is taken before the move, because `rec` is empty afterwards. The services
    // own the recorder from then on and `system` only looks at it. Each call makes a fresh
    // recorder, so what was opened or requested before a restart is no longer in `system`.
    auto rec = std::make_unique<eng::RecordingSystem>();
    system = rec.get();
    eng::Services::SetSystem(std::move(rec));
  }

  /// The menu with its play button come to rest, as a parent sees it once the first-run policy
  /// overlay has been accepted (`policyAccepted` false: the very first start, overlay up).
  void PlayMenu(bool policyAccepted = true) {
    // The answer is stored before the scene is played, because the menu decides about the overlay
    // as it starts. With `policyAccepted` false nothing is written, so the overlay then depends
    // purely on what the store already holds: an empty store shows it, an acceptance kept from an
    // earlier run does not.
    if (policyAccepted && Store().GetInt("PolicyOff") == 0)
      Store().SetInt("PolicyOff", AdsConsent::kAccepted);
    // The wait of 1.1 seconds lets the opening slide finish. Tapping sooner could aim at a button
    // that is still moving.
    Play("1.MainMenu", 1.1f);
  }

  std::string Active() { return E().scenes().GetActiveScene().name; }
  // A null result and an inactive object both read as false. Where a test needs to know that the
  // object exists, it also expects true at some point, or reads the object through `At`.
  bool ActiveAt(const std::string& path) { return At(path) && At(path)->activeInHierarchy(); }
  eng::SettingsStore& Store() { return E().settings(); }

  /// The scene that build index 1 shows: the exterior once it ships, the kitchen until then.
  std::string FirstPlayScene() {
    // Tests that leave the menu by the play button compare with this name. Tests that call
    // `Loading::LoadingScene` give the build index themselves: 2 leads to "3.KitchenLiving" and 3
    // to "4.BedRoom", so the index is one below the number in the scene's name.
    return Loading::IsShipped(E().scenes(), 1) ? "2.Exterior" : "3.KitchenLiving";
  }

  /// Starts the game again, as a second run with the same data folder.
  void Restart() {
    // The old engine is destroyed before the new one is built. A plain assignment would construct
    // the second engine while the first was still alive. Every pointer taken from the old engine,
    // to a scene object, a component or the old recorder, is dead after this, so tests fetch them
    // again. `config` is reused, which is how the settings carry over and how a test can change
    // the seed first.
    engine.reset();
    engine = std::make_unique<eng::Engine>(config);
    InstallSystemDouble();
  }

  /// Types `answer` on the gate's number pad and presses the tick.
  void Answer(int answer) {
    // Digits are tapped from left to right, so 42 presses Key4, then Key2, then the tick. The
    // number must not be negative, since the minus sign would ask for a key named "Key-".
    for (char c : std::to_string(answer)) Tap(std::string("/Settings/GateCanvas/Panel/Card/Key") + c);
    Tap("/Settings/GateCanvas/Panel/Card/Ok");
  }

  /// Presses and releases the back key (Escape), a frame each.
  void PressBack() {
    // The frame between down and up lets the game see the press, and the second frame lets it see
    // the release, so two calls in a row count as two separate presses.
    eng::test::KeyDown(eng::KeyCode::Back);
    Frames(1);
    eng::test::KeyUp(eng::KeyCode::Back);
    Frames(1);
  }

  // Not owned: it is valid until the next `InstallSystemDouble` replaces the recorder.
  eng::RecordingSystem* system = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Start and the menu

TEST_F(ShellPlay, APlainStartOpensTheMenuWithTheScreenKeptAwake) {
  EXPECT_EQ(FirstShippedScene(), "1.MainMenu");
  // The build list is read before any scene is played, so the game is installed by hand here.
  InstallGame(E());
  ASSERT_EQ(E().scenes().buildList().front(), "scenes/1.MainMenu.json");
  PlayMenu();
  EXPECT_EQ(Active(), "1.MainMenu");
  EXPECT_TRUE(system->screenAwake);
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(ShellPlay, PlaySaysLetsPlayHoldsTheScreenThenLoadsThroughTheLoadingScreen) {
  if (!eng::services::AdsBuiltIn()) GTEST_SKIP() << "the five-second bar is the ad-supported build's";
  PlayMenu();
  // The clip's name is copied as a string, because the manager and its clip need not outlive the
  // scene change that follows.
  const std::string letsPlay = SoundManager::instance->LetsPlay->name;
  // Clearing the counts means the 1 expected below comes from the tap alone, not from sounds
  // played while the menu opened.
  E().audio().ResetPlayCounts();
  Tap("/MenuCanvas/Play");
  EXPECT_EQ(E().audio().PlayCount(letsPlay), 1);
  EXPECT_TRUE(GameManager::Instance().ForUI);
  // Measured from the tap, the checks fall at about 0.9, 1.3, 6.1 and 6.4 seconds. The first is
  // inside the one-second wait and the second just past it. The last two stand on either side of
  // the end of the five-second bar, which starts only when the loading screen has arrived.
  Seconds(0.9f);
  EXPECT_EQ(Active(), "1.MainMenu");  // still waiting out its second
  Seconds(0.4f);                      // then the loading screen, made ready over a few frames
  EXPECT_EQ(Active(), "Loading");
  EXPECT_EQ(eng::Log::Count("EventReport(MainMenu, PlayButtonClicked)"), 1);
  EXPECT_EQ(E().tweens().Count(), 0);  // the pulses were killed, not completed
  Seconds(4.8f);
  EXPECT_EQ(Active(), "Loading");  // the bar is not full yet
  Seconds(0.3f);
  EXPECT_EQ(Active(), FirstPlayScene());
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(ShellPlay, PlayPressedTwiceQuicklyStartsOneSequence) {
  PlayMenu();
  int loadingLoads = 0;
  // The comparison adds 0 or 1, so only arrivals of the loading screen are counted. The lambda
  // refers to a local variable, so it is meant for loads that happen inside this test body.
  E().scenes().sceneLoaded.Add([&](eng::Scene s) { loadingLoads += s.name == "Loading"; });
  const std::string letsPlay = SoundManager::instance->LetsPlay->name;
  E().audio().ResetPlayCounts();
  Tap("/MenuCanvas/Play");
  // Three frames put the second tap well inside the one-second wait of the first. The 1.5 seconds
  // afterwards outlast that wait, so a second sequence would have had time to raise the sound,
  // event or load count to 2.
  Frames(3);
  Tap("/MenuCanvas/Play");
  Seconds(1.5f);
  EXPECT_EQ(E().audio().PlayCount(letsPlay), 1);
  EXPECT_EQ(eng::Log::Count("EventReport(MainMenu, PlayButtonClicked)"), 1);
  EXPECT_EQ(loadingLoads, 1);
}

TEST_F(ShellPlay, TheBackKeyAsksAndNoKeepsPlaying) {
  PlayMenu();
  eng::test::KeyDown(eng::KeyCode::Back);
  Frames(1);
  eng::test::KeyUp(eng::KeyCode::Back);
  Frames(1);
  EXPECT_TRUE(ActiveAt("/MenuCanvas/ExitPopup"));
  EXPECT_TRUE(GameManager::Instance().ForUI);
  // While it asks, play does nothing.
  Tap("/MenuCanvas/Play");
  // Longer than the one second the play sequence waits, so a sequence started under the popup
  // would have left the menu by now. The later part of the test shows the same tap working once
  // the popup is gone.
  Seconds(1.2f);
  EXPECT_EQ(Active(), "1.MainMenu");
  Tap("/MenuCanvas/ExitPopup/Card/No");
  EXPECT_FALSE(ActiveAt("/MenuCanvas/ExitPopup"));
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_FALSE(system->quitRequested);
  Tap("/MenuCanvas/Play");
  Seconds(1.3f);  // "let's play", then the loading screen made ready over a few frames
  EXPECT_EQ(Active(), "Loading");
}

TEST_F(ShellPlay, TheGearDoesNotOpenOverARoomOnItsWayOut) {
  PlayMenu();
  Tap("/MenuCanvas/Play");
  // Enough for the slower case: one second of waiting, a few frames to ready the loading screen
  // and the five-second bar, with some room left for the curtain to open.
  Seconds(6.5f);
  ASSERT_EQ(Active(), FirstPlayScene());
  // The back key closes the curtain and readies the room before; a tap on the gear meanwhile
  // must not pause the game under a half-shut curtain.
  PressBack();
  // The tap comes right after the two frames of the back press, while the curtain is still
  // closing. Panel, `ForUI` and time scale are checked separately, since opening the settings
  // changes all three.
  Tap("/Settings/GearCanvas/Gear");
  EXPECT_FALSE(ActiveAt("/Settings/PanelCanvas/Panel"));
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // The scene's name is only expected to differ, because the first play scene depends on what is
  // shipped and so does the room the back key leads to.
  Seconds(3.0f);
  EXPECT_NE(Active(), FirstPlayScene());
}

TEST_F(ShellPlay, TheBackKeyThenYesQuits) {
  PlayMenu();
  eng::test::KeyDown(eng::KeyCode::Back);
  Frames(1);
  eng::test::KeyUp(eng::KeyCode::Back);
  Frames(1);
  Tap("/MenuCanvas/ExitPopup/Card/Yes");
  EXPECT_TRUE(system->quitRequested);
}

TEST_F(ShellPlay, ThePromotionIconShowsAfterTheSlideInUnlessTheConsentOverlayWaits) {
  // The order of the two cases matters. `PlayMenu(true)` stores the acceptance, and `Restart`
  // keeps the store, so running the accepted case first would leave no overlay to see in the
  // other.
  for (bool waiting : {true, false}) {  // the first start waits; once accepted, the next does not
    Restart();
    PlayMenu(!waiting);
    EXPECT_EQ(_1MainMenu::isPolicy, waiting) << "the first start waits for the policy";
    EXPECT_EQ(ActiveAt("/MenuCanvas/ConsentOverlay"), waiting);
    EXPECT_EQ(ActiveAt("/MenuIcons"), !waiting) << waiting;
    EXPECT_EQ(GameManager::Instance().AdIcon.get(), At("/MenuIcons"));
  }
}

TEST_F(ShellPlay, TheFirstStartShowsThePolicyOverlayWhichTheTickAcceptsForGood) {
  PlayMenu(false);
  ASSERT_TRUE(ActiveAt("/MenuCanvas/ConsentOverlay"));
  Tap("/MenuCanvas/Play");
  // Longer than the play button's one-second wait, so a tap that got through the overlay would
  // have shown by a change of scene.
  Seconds(1.5f);
  EXPECT_EQ(Active(), "1.MainMenu") << "the overlay covers the menu until it is accepted";
  Tap("/MenuCanvas/ConsentOverlay/Card/Accept");
  EXPECT_FALSE(ActiveAt("/MenuCanvas/ConsentOverlay"));
  EXPECT_FALSE(_1MainMenu::isPolicy);
  EXPECT_EQ(Store().GetInt("PolicyOff"), AdsConsent::kAccepted);
  Restart();
  // False is passed on purpose: the helper then writes nothing, so only the acceptance stored by
  // the tick before the restart can keep the overlay away.
  PlayMenu(false);
  EXPECT_FALSE(ActiveAt("/MenuCanvas/ConsentOverlay")) << "a later start goes straight to the menu";
}

TEST_F(ShellPlay, TheBackKeyDoesNothingWhileTheConsentOverlayWaits) {
  PlayMenu();
  // The menu was started with the policy accepted, so no overlay is up. Raising the static flag by
  // hand shows that the flag alone is enough to hold back the exit popup.
  _1MainMenu::isPolicy = true;
  eng::test::KeyDown(eng::KeyCode::Back);
  Frames(1);
  eng::test::KeyUp(eng::KeyCode::Back);
  Frames(1);
  EXPECT_FALSE(ActiveAt("/MenuCanvas/ExitPopup"));
  EXPECT_FALSE(GameManager::Instance().ForUI);
}

TEST_F(ShellPlay, TheUntouchedConsentCardKeepsNothingAndAsksForNoAdUntilTheTick) {
  PlayMenu(false);  // the very first start: the card is up
  ASSERT_TRUE(ActiveAt("/MenuCanvas/ConsentOverlay"));
  EXPECT_TRUE(ActiveAt("/MenuCanvas/ConsentOverlay/Card/Ask")) << "the card says what it asks";
  EXPECT_TRUE(ActiveAt("/MenuCanvas/ConsentOverlay/Card/PolicyPage")) << "and links the policy";
  // At 60 frames a second this is 2.5 seconds, time for work put off at the start to run and leave
  // a trace.
  Frames(150);
  // `HasKey` is used rather than a value, because a stored zero would also be a record of an
  // answer the parent has not given.
  for (const char* key : {"ConsentSet", "PolicyOff", eng::services::ConsentController::kStoreKey, "Consent"})
    EXPECT_FALSE(Store().HasKey(key)) << key;
  // The facade exists even though no consent was given. What must be missing is its activity: no
  // first initialize call, no interstitial object and no banner object.
  auto* ads = MobAdsNetwork::instance.get();
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(ads->consentAsked());
  EXPECT_EQ(eng::services::AdServices::calls().Count("first initialize"), 0);
  EXPECT_EQ(ads->interstitial1, nullptr);
  EXPECT_EQ(ads->bannerView, nullptr);
  // The tick: now it is kept, and the facade asks.
  Tap("/MenuCanvas/ConsentOverlay/Card/Accept");
  EXPECT_EQ(Store().GetInt("PolicyOff"), AdsConsent::kAccepted);
  EXPECT_EQ(Store().GetInt("ConsentSet"), 1);
  EXPECT_TRUE(ads->consentAsked());
  EXPECT_FALSE(ActiveAt("/MenuCanvas/ConsentOverlay"));
}

// The card is as tall as what it says and holds (no empty half), on every screen shape, and a tap
// anywhere but on its two buttons reaches nothing: not the play button showing below it, not the
// gear, the policy or the rating button in the corners.
TEST_F(ShellPlay, TheConsentCardFitsItsContentAndNothingBelowItTakesATouch) {
  // The shapes run from 4:3 (1.33) through 16:9 (1.78) to 21:9 (2.33), so both the narrowest and
  // the widest layout of the card are measured.
  struct Size {
    int w, h;
  } sizes[] = {{1024, 768}, {1280, 720}, {2520, 1080}};
  for (const auto& sz : sizes) {
    // A new engine for each shape, with the size set before the menu is built. The card must come
    // up again every round, which works because no round presses Accept: the check that
    // "PolicyOff" is absent at the end of one round is also what the next one needs.
    Restart();
    E().SetScreenSize(sz.w, sz.h);
    PlayMenu(false);
    const std::string where = std::to_string(sz.w) + "x" + std::to_string(sz.h);
    ASSERT_TRUE(ActiveAt("/MenuCanvas/ConsentOverlay")) << where;
    const eng::Bounds card = eng::UIRect::ScreenRectOf(At("/MenuCanvas/ConsentOverlay/Card"));
    EXPECT_TRUE(card.min.x >= 0 && card.max.x <= sz.w && card.min.y >= 0 && card.max.y <= sz.h)
        << where << ": the card is cut off";
    // Screen y grows upwards, so the highest content edge is a maximum and the lowest a minimum.
    // The start values lie far outside any screen, so the first child replaces both.
    float top = -1e9f, bottom = 1e9f;
    std::vector<eng::Bounds> buttons;
    for (auto* r : At("/MenuCanvas/ConsentOverlay/Card")->GetComponentsInChildren<eng::UIRect>(false)) {
      // The search returns the card's own rect as well. Counting it would put `top` and `bottom`
      // on the card's edges and make both gaps zero, so the empty-space checks could not fail.
      if (r->gameObject() == At("/MenuCanvas/ConsentOverlay/Card")) continue;
      eng::Bounds b = eng::UIRect::ScreenRectOf(r->gameObject());
      EXPECT_TRUE(b.min.x >= card.min.x && b.max.x <= card.max.x && b.min.y >= card.min.y &&
                  b.max.y <= card.max.y)
          << where << ": " << r->gameObject()->Path() << " sticks out of the card";
      top = std::max(top, b.max.y);
      bottom = std::min(bottom, b.min.y);
      // Only the rects that carry a button are kept. They are the places the touch grid has to
      // avoid, and the count of two is asserted so that a third button cannot slip into the grid
      // unnoticed.
      if (r->gameObject()->GetComponent<eng::UIButton>()) buttons.push_back(b);
    }
    ASSERT_EQ(buttons.size(), 2u) << where;
    const float h = card.max.y - card.min.y;
    // The gaps are measured as a share of the card's height, so one limit serves all three shapes.
    // On a card 500 high, content ending 80 below the top edge gives 0.16 and passes, while 120
    // gives 0.24 and fails.
    EXPECT_LT((card.max.y - top) / h, 0.2f) << where << ": empty space above the text";
    EXPECT_LT((bottom - card.min.y) / h, 0.2f) << where << ": empty space below the buttons";

    const std::string letsPlay = SoundManager::instance->LetsPlay->name;
    E().audio().ResetPlayCounts();
    // Remembers where the log ends now, so the search for events below reads only what the touches
    // added.
    const int linesBefore = int(eng::Log::Lines().size());
    // A grid of 9 by 7, 63 points, from 4% to 96% of the width and from 5% to 95% of the height.
    // It covers the card, the dimmed area around it and the corners. On 1024x768 the first point
    // is about (41, 38).
    for (int gx = 0; gx < 9; ++gx)
      for (int gy = 0; gy < 7; ++gy) {
        eng::Vec2 p{sz.w * (0.04f + 0.115f * gx), sz.h * (0.05f + 0.15f * gy)};
        bool onButton = false;
        // Points on the card's two buttons are left out, since those are supposed to react: Accept
        // would take the overlay away and spoil every later point.
        for (const eng::Bounds& b : buttons) onButton = onButton || b.Contains(p);
        if (onButton) continue;
        eng::test::TouchDown(p);
        // The press gets a frame of its own and the release gets two, so whatever a touch sets off
        // happens before the next touch lands.
        Frames(1);
        eng::test::TouchUp(p);
        Frames(2);
      }
    // Waits out the one second the play button would take, so a touch that reached it shows as a
    // scene change and not just as a sound.
    Seconds(1.2f);
    EXPECT_EQ(Active(), "1.MainMenu") << where;
    EXPECT_TRUE(ActiveAt("/MenuCanvas/ConsentOverlay")) << where;
    // A popup may not exist until it is first needed, so the path is looked up and tested for null
    // before its state is read. Absent and closed are equally good here.
    for (const char* popup : {"/MenuCanvas/ExitPopup", "/MenuCanvas/PrivacyPopup",
                              "/Settings/RateCanvas/Panel", "/Settings/GateCanvas/Panel"})
      EXPECT_FALSE(E().FindByPath(popup) && E().FindByPath(popup)->activeInHierarchy())
          << where << ": " << popup;
    EXPECT_FALSE(GameManager::Instance().ForUI) << where;
    EXPECT_EQ(E().audio().PlayCount(letsPlay), 0) << where;
    EXPECT_TRUE(system->opened.empty()) << where;
    EXPECT_FALSE(Store().HasKey("PolicyOff")) << where;
    for (size_t i = size_t(linesBefore); i < eng::Log::Lines().size(); ++i)
      EXPECT_EQ(eng::Log::Lines()[i].text.find("EventReport"), std::string::npos)
          << where << ": " << eng::Log::Lines()[i].text;
  }
}

TEST_F(ShellPlay, ThePolicyPopupOpensClosesAndBlocksTheOtherButtons) {
  PlayMenu();
  Tap("/MenuCanvas/Policy");
  EXPECT_TRUE(ActiveAt("/MenuCanvas/PrivacyPopup"));
  EXPECT_TRUE(GameManager::Instance().ForUI);
  // The exit popup cannot open over it.
  eng::test::KeyDown(eng::KeyCode::Back);
  Frames(1);
  eng::test::KeyUp(eng::KeyCode::Back);
  Frames(1);
  EXPECT_FALSE(ActiveAt("/MenuCanvas/ExitPopup"));
  Tap("/MenuCanvas/PrivacyPopup/Card/Ok");
  EXPECT_FALSE(ActiveAt("/MenuCanvas/PrivacyPopup"));
  EXPECT_FALSE(GameManager::Instance().ForUI);
}

TEST_F(ShellPlay, RateUsShowsOurPopupAndTheMenuWorksAgainAfterItCloses) {
  PlayMenu();
  Tap("/MenuCanvas/Rate");
  EXPECT_EQ(eng::Log::Count("EventReport(MainMenu, Rateus)"), 1);
  EXPECT_TRUE(ActiveAt("/Settings/RateCanvas/Panel"));
  EXPECT_TRUE(GameManager::Instance().ForUI);
  Tap("/Settings/RateCanvas/Panel/Card/Later");
  EXPECT_FALSE(ActiveAt("/Settings/RateCanvas/Panel"));
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_TRUE(system->opened.empty());
  Tap("/MenuCanvas/Policy");
  EXPECT_TRUE(ActiveAt("/MenuCanvas/PrivacyPopup"));
}

// ---------------------------------------------------------------------------------------------
// The adult gate

TEST_F(ShellPlay, AWrongAnswerAtTheGateShakesItAndAsksANewQuestion) {
  PlayMenu();
  Tap("/MenuCanvas/Policy");
  Tap("/MenuCanvas/PrivacyPopup/Card/PolicyPage");
  auto* gate = AdultGatePopup::current.get();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(ActiveAt("/Settings/GateCanvas/Panel"));
  auto* card = At("/Settings/GateCanvas/Panel/Card")->GetComponent<eng::UIRect>();
  // The rest position is noted before the first shake. Every round is compared with this one
  // value, so a shake that started from a displaced card and drifted would be caught by round two
  // or three.
  const eng::Vec2 rest = card->anchoredPosition;
  for (int round = 1; round <= 3; ++round) {
    const std::pair<int, int> asked{gate->first(), gate->second()};
    // One more than the product is wrong for any pair: for 6 and 7 it types 43. The pair is saved
    // first, because the wrong answer replaces it inside the gate.
    Answer(gate->first() * gate->second() + 1);
    EXPECT_TRUE(ActiveAt("/Settings/GateCanvas/Panel")) << "a wrong answer never closes it silently";
    EXPECT_EQ(gate->wrongAnswers(), round);
    // Read straight after the tick, while the shake is still running. Letting half a second pass
    // first would find the card back at rest.
    EXPECT_NE(card->anchoredPosition.x, rest.x) << "the card shakes";
    const std::pair<int, int> now{gate->first(), gate->second()};
    EXPECT_NE(now, asked) << "a new question";
    // The swapped pair is refused too, since 6 times 7 after 7 times 6 has the same answer and
    // would not be a new question.
    EXPECT_NE(now, std::make_pair(asked.second, asked.first));
    EXPECT_EQ(At("/Settings/GateCanvas/Panel/Card/Question")->GetComponent<eng::UIText>()->text,
              AdultGatePopup::Question(now.first, now.second));
    // The typed digits must be cleared, or the next answer would be appended to the wrong one.
    EXPECT_EQ(gate->typed(), "");
    Seconds(0.5f);
    EXPECT_EQ(card->anchoredPosition.x, rest.x) << "and comes back to rest";
  }
  EXPECT_TRUE(system->opened.empty());
  // The cross closes it with nothing opened; the policy popup still owns the screen.
  Tap("/Settings/GateCanvas/Panel/Card/Close");
  EXPECT_FALSE(ActiveAt("/Settings/GateCanvas/Panel"));
  EXPECT_TRUE(system->opened.empty());
  // Two popups were stacked here. Closing the upper one must not lower `ForUI` while the privacy
  // popup below it is still open.
  EXPECT_TRUE(GameManager::Instance().ForUI);
  EXPECT_TRUE(ActiveAt("/MenuCanvas/PrivacyPopup"));
  // The right answer after a wrong one opens the page.
  Tap("/MenuCanvas/PrivacyPopup/Card/HomePage");
  // The product is worked out again for each call. The wrong answer has just changed the question,
  // so a product saved before it would be wrong the second time.
  Answer(gate->first() * gate->second() + 1);
  Answer(gate->first() * gate->second());
  EXPECT_FALSE(ActiveAt("/Settings/GateCanvas/Panel"));
  EXPECT_EQ(system->opened.size(), 1u);
}

TEST_F(ShellPlay, TheGateAsksAFreshQuestionEachTimeAndAnotherOneInARunWithAnotherSeed) {
  std::vector<std::vector<std::pair<int, int>>> runs;
  for (uint32_t seed : {1u, 2u}) {
    // The seed is changed before the restart, because the configuration is handed over when the
    // engine is built.
    config.randomSeed = seed;
    Restart();
    PlayMenu();
    Tap("/MenuCanvas/Policy");
    auto* gate = AdultGatePopup::current.get();
    ASSERT_NE(gate, nullptr);
    std::vector<std::pair<int, int>> asked;
    for (int i = 0; i < 4; ++i) {
      Tap("/MenuCanvas/PrivacyPopup/Card/PolicyPage");
      asked.emplace_back(gate->first(), gate->second());
      // The first question has no predecessor to compare with, and `asked[i - 1]` would be out of
      // range.
      if (i > 0) {
        EXPECT_NE(asked[i], asked[i - 1]) << "never the question just asked";
      }
      // Closed again each time, so that the next tap reaches the policy button below and the gate
      // is opened anew instead of staying up.
      Tap("/Settings/GateCanvas/Panel/Card/Close");
    }
    runs.push_back(asked);
  }
  // Compares the two lists of four as a whole: a single differing question is enough, and some may
  // coincide.
  EXPECT_NE(runs[0], runs[1]) << "another seed, other questions";
}

TEST_F(ShellPlay, ARightAnswerOpensThePageThroughTheOpenUrlService) {
  PlayMenu();
  auto* menu = E().FindComponent<_1MainMenu>();
  Tap("/MenuCanvas/Policy");
  Tap("/MenuCanvas/PrivacyPopup/Card/PolicyPage");
  auto* gate = AdultGatePopup::current.get();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(At("/Settings/GateCanvas/Panel/Card/Question")->GetComponent<eng::UIText>()->text,
            AdultGatePopup::Question(gate->first(), gate->second()));
  Answer(gate->first() * gate->second());
  // The count is asserted, not just expected, because the next line indexes the list and must not
  // run on an empty one.
  ASSERT_EQ(system->opened.size(), 1u);
  EXPECT_EQ(system->opened[0], menu->policyUrl);
  // Passing the gate leaves the privacy popup open, so its second link can be tapped at once. That
  // the count reaches exactly 2 shows that each link opens one page.
  Tap("/MenuCanvas/PrivacyPopup/Card/HomePage");
  Answer(gate->first() * gate->second());
  ASSERT_EQ(system->opened.size(), 2u);
  EXPECT_EQ(system->opened[1], menu->websiteUrl);
}

TEST_F(ShellPlay, TheRatingPopupOpensTheStorePageOnlyPastTheGate) {
  PlayMenu();
  Tap("/MenuCanvas/Rate");
  Tap("/Settings/RateCanvas/Panel/Card/Rate");
  auto* gate = AdultGatePopup::current.get();
  ASSERT_TRUE(gate && gate->isOpen());
  // Read while the gate is still open: pressing Rate does not count as having rated, only the
  // right answer does.
  EXPECT_FALSE(eng::Services::Rating().counters().rated);
  Answer(gate->first() * gate->second());
  ASSERT_EQ(system->opened.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this is a "begins
  // with" test. It also holds if the address contains the same text again later.
  EXPECT_EQ(system->opened[0].rfind("https://", 0), 0u);
  EXPECT_TRUE(eng::Services::Rating().counters().rated);
  EXPECT_FALSE(GameManager::Instance().ForUI);
}

TEST_F(ShellPlay, AfterEnoughVisitsTheRatingPopupAsksByItselfInAPlayScene) {
  // Stops one short of the threshold. With a threshold of 5, four events are counted here and
  // entering the scene brings the fifth.
  for (int i = 0; i < eng::RatingPrompt::kEventsBeforeFirst - 1; ++i)
    eng::Services::Rating().CountCustomEvent();
  Play("3.KitchenLiving", 0.1f);  // this visit is the one that counts
  if (!eng::services::AdsBuiltIn()) {
    // The family build never asks a child in a play scene; rate-us stays a menu button.
    EXPECT_FALSE(ActiveAt("/Settings/RateCanvas/Panel"));
    EXPECT_FALSE(GameManager::Instance().ForUI);
    return;
  }
  EXPECT_TRUE(ActiveAt("/Settings/RateCanvas/Panel"));
  EXPECT_TRUE(GameManager::Instance().ForUI) << "the popup owns the screen: no drag starts under it";
  Tap("/Settings/RateCanvas/Panel/Card/Later");
  EXPECT_FALSE(GameManager::Instance().ForUI);
  // In the menu the trigger is off: a child starting the game is not asked.
  Restart();
  for (int i = 0; i < eng::RatingPrompt::kEventsBetween; ++i) eng::Services::Rating().CountCustomEvent();
  // Confirms that the popup is due after the restart. Without this, its absence in the menu could
  // simply mean that too few events were counted.
  ASSERT_TRUE(eng::Services::Rating().ConditionsMet());
  PlayMenu();
  EXPECT_FALSE(ActiveAt("/Settings/RateCanvas/Panel"));
}

// ---------------------------------------------------------------------------------------------
// Settings

TEST_F(ShellPlay, TheFirstRunWritesTheDefaultsOnce) {
  // The store must be empty at the start, or the values read after the menu opens would say
  // nothing about who wrote them.
  ASSERT_FALSE(Store().HasKey("IsFirstTime"));
  PlayMenu();
  for (const char* key : {"IsFirstTime", "Music", "Volume", "Vibration"})
    EXPECT_EQ(Store().GetInt(key), 1) << key;
  EXPECT_EQ(SettingPopup::BgSound()->volume, 1.0f);
  // A later set-up re-applies what is stored and writes no defaults over it.
  Store().SetInt("Music", 0);
  Loading::LoadingScene(2);
  // Covers the five-second bar and the few frames before it. In the family build the change is
  // over sooner and this is just extra time in the kitchen.
  Seconds(5.3f);
  ASSERT_EQ(Active(), "3.KitchenLiving");
  EXPECT_EQ(Store().GetInt("Music"), 0);
  // The "Music" key governs the two sources of the sound manager. The background tune follows the
  // "Volume" key instead.
  EXPECT_EQ(SoundManager::instance->effectSource->volume, 0.0f);
  EXPECT_EQ(SoundManager::instance->loopSource->volume, 0.0f);
}

TEST_F(ShellPlay, TheOpenPopupStopsTweensAndGameTimeWaitsAndMutesLoops) {
  Play("3.KitchenLiving", 0.1f);
  SceneObject* probe = Make("Probe");
  // Tween and sequence both need game time to finish: the tween moves 4 units in one second, the
  // sequence waits half a second. One frame runs before the gear is pressed, so both are already
  // under way when the pause begins.
  eng::Tweens::Move(probe, {4, 0, 0}, 1.0f).SetEase(eng::Ease::Linear);
  auto* wait = probe->AddComponent<HalfSecondWait>();
  Frames(1);
  Tap("/Settings/GearCanvas/Gear");
  ASSERT_TRUE(ActiveAt("/Settings/PanelCanvas/Panel"));
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  EXPECT_TRUE(GameManager::Instance().ForUI);
  EXPECT_TRUE(GameManager::Instance().HandlingInstrumentSounds);
  EXPECT_EQ(SoundManager::instance->loopSource->volume, 0.0f);
  // The position is taken after the popup has opened, since the frames of the tap itself may still
  // have moved the probe.
  const float x = probe->position().x;
  // Longer than either the tween or the wait needs, so anything still running would have finished.
  // The buttons themselves must keep working at a time scale of zero, as the tap on Close shows.
  Seconds(1.5f);
  EXPECT_EQ(probe->position().x, x);
  EXPECT_FALSE(wait->done);
  Tap("/Settings/PanelCanvas/Panel/Card/Close");
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_FALSE(GameManager::Instance().HandlingInstrumentSounds);
  EXPECT_EQ(SoundManager::instance->loopSource->volume, 1.0f);
  // The tween goes on from where it stopped and has less than its full second left, so 1.1 seconds
  // bring it exactly to 4 and finish the wait as well.
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(probe->position().x, 4.0f);
  EXPECT_TRUE(wait->done);
}

TEST_F(ShellPlay, TheSwitchesSurviveARestartWithTheSameDataFolder) {
  Play("3.KitchenLiving", 0.1f);
  Tap("/Settings/GearCanvas/Gear");
  Tap("/Settings/PanelCanvas/Panel/Card/Music");   // sound effects off
  Tap("/Settings/PanelCanvas/Panel/Card/Volume");  // background music off
  EXPECT_EQ(SoundManager::instance->effectSource->volume, 0.0f);
  EXPECT_EQ(SettingPopup::BgSound()->volume, 0.0f);
  Tap("/Settings/PanelCanvas/Panel/Card/Close");

  Restart();
  // A different scene from the one where the switches were set, so the state can only come from
  // the store and not from the room.
  Play("4.BedRoom", 0.1f);
  auto* popup = E().FindComponent<SettingPopup>();
  EXPECT_EQ(SoundManager::instance->effectSource->volume, 0.0f);
  EXPECT_EQ(SoundManager::instance->loopSource->volume, 0.0f);
  EXPECT_EQ(SettingPopup::BgSound()->volume, 0.0f);
  // Volumes and button pictures are checked separately: a popup could apply the stored value and
  // still draw the switch as on.
  EXPECT_EQ(popup->MusicButton->image()->sprite, popup->MusicOff);
  EXPECT_EQ(popup->VolumeButton->image()->sprite, popup->VolumeOff);
  // And back on.
  Tap("/Settings/GearCanvas/Gear");
  Tap("/Settings/PanelCanvas/Panel/Card/Music");
  Tap("/Settings/PanelCanvas/Panel/Card/Volume");
  EXPECT_EQ(SoundManager::instance->effectSource->volume, 1.0f);
  EXPECT_EQ(SettingPopup::BgSound()->volume, 1.0f);
  EXPECT_EQ(popup->MusicButton->image()->sprite, popup->MusicOn);
}

TEST_F(ShellPlay, HomeGoesBackToTheMenuThroughTheLoadingScreenWithTheMusicPlayingOn) {
  PlayMenu();
  // This pointer is kept across several scene changes, which is valid only because the background
  // player outlives its scene. The comparison at the end of the test depends on that.
  eng::AudioSource* music = SettingPopup::BgSound();
  ASSERT_TRUE(music && music->isPlaying());
  Tap("/MenuCanvas/Play");
  Seconds(6.5f);
  ASSERT_EQ(Active(), FirstPlayScene());
  Tap("/Settings/GearCanvas/Gear");
  Tap("/Settings/PanelCanvas/Panel/Card/Home");
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // Until the scene goes the popup still shows and owns the screen; the change gives it all back.
  EXPECT_TRUE(GameManager::Instance().ForUI);
  // The check functions return an empty string when their rule holds and a description of the
  // problem otherwise, so a failing test prints the reason.
  EXPECT_EQ(PopupOwnsScreenCheck(E()), "");
  Seconds(0.5f);  // the button's sound, then the loading screen made ready over a few frames
  EXPECT_EQ(Active(), "Loading");
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_FALSE(GameManager::Instance().HandlingInstrumentSounds);
  Seconds(5.2f);
  EXPECT_EQ(Active(), "1.MainMenu");
  // One music all the way: the first scene's player, never restarted, and no second copy.
  EXPECT_EQ(SettingPopup::BgSound(), music);
  EXPECT_EQ(BgSoundController::Instance()->GetComponent<eng::AudioSource>(), music);
  EXPECT_TRUE(music->isPlaying());
  // Returning to the menu builds that scene a second time, with whatever music player it contains.
  // Exactly one controller may remain afterwards.
  EXPECT_EQ(E().FindComponents<BgSoundController>(true).size(), 1u);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

// ---------------------------------------------------------------------------------------------
// The back key and what a scene gives back

TEST_F(ShellPlay, TheBackKeyClosesTheTopmostPopupAsItsCrossDoesThenLeaves) {
  PlayMenu();
  // The menu: the gate over the privacy page, then the page, then the exit popup ("stay").
  Tap("/MenuCanvas/Policy");
  Tap("/MenuCanvas/PrivacyPopup/Card/PolicyPage");
  ASSERT_TRUE(ActiveAt("/Settings/GateCanvas/Panel"));
  // One press must close one popup. The page underneath is checked to be still open before the
  // next press, so a press handled by two popups at once would be noticed.
  PressBack();
  EXPECT_FALSE(ActiveAt("/Settings/GateCanvas/Panel"));
  EXPECT_TRUE(ActiveAt("/MenuCanvas/PrivacyPopup")) << "only the topmost popup closes";
  EXPECT_TRUE(system->opened.empty());
  PressBack();
  EXPECT_FALSE(ActiveAt("/MenuCanvas/PrivacyPopup"));
  EXPECT_FALSE(GameManager::Instance().ForUI);
  Tap("/MenuCanvas/Rate");
  ASSERT_TRUE(ActiveAt("/Settings/RateCanvas/Panel"));
  PressBack();
  EXPECT_FALSE(ActiveAt("/Settings/RateCanvas/Panel"));
  EXPECT_FALSE(GameManager::Instance().ForUI);
  Tap("/Settings/GearCanvas/Gear");
  ASSERT_TRUE(ActiveAt("/Settings/PanelCanvas/Panel"));
  PressBack();
  EXPECT_FALSE(ActiveAt("/Settings/PanelCanvas/Panel"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  PressBack();
  EXPECT_TRUE(ActiveAt("/MenuCanvas/ExitPopup")) << "the bare menu asks whether to leave";
  PressBack();
  EXPECT_FALSE(ActiveAt("/MenuCanvas/ExitPopup")) << "back again: stay";
  EXPECT_FALSE(system->quitRequested);
  EXPECT_FALSE(GameManager::Instance().ForUI);

  // A play scene: the settings close, the game runs again and the scene stays; then back leaves.
  Play("3.KitchenLiving", 1.0f);
  Tap("/Settings/GearCanvas/Gear");
  ASSERT_EQ(eng::Time::timeScale(), 0.0f);
  PressBack();
  EXPECT_FALSE(ActiveAt("/Settings/PanelCanvas/Panel"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_FALSE(GameManager::Instance().HandlingInstrumentSounds);
  EXPECT_FALSE(LoopSources::paused());
  // The room must survive this second. If the press that closed the settings had also started the
  // way out, the scene would have changed by the end of it.
  Seconds(1.0f);
  EXPECT_EQ(Active(), "3.KitchenLiving");
  PressBack();
  Seconds(1.0f);
  EXPECT_EQ(Active(), "2.Exterior");
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(ShellPlay, TheExitPopupBringsThePromotedAppsAlongOnlyWhenThereIsOneToShow) {
  PlayMenu();
  ServerIconAD* server = ServerIconAD::serverAdInstance.get();
  ASSERT_NE(server, nullptr);
  auto* icons = E().FindComponent<IconPopup>(true);
  ASSERT_NE(icons, nullptr);
  EXPECT_TRUE(At("/MenuIcons/IconHolderLeft")->activeSelf()) << "the menu's placements are on";
  // No list yet: the exit popup opens alone.
  PressBack();
  EXPECT_TRUE(ActiveAt("/MenuCanvas/ExitPopup"));
  EXPECT_FALSE(icons->isOpen());
  // The state in the hierarchy is read here, so icons hidden through their parent count as hidden,
  // even though each placement may keep its own flag on.
  EXPECT_FALSE(At("/MenuIcons/IconHolderLeft")->activeInHierarchy()) << "the menu's icons go with the menu";
  PressBack();
  EXPECT_FALSE(ActiveAt("/MenuCanvas/ExitPopup"));
  EXPECT_TRUE(At("/MenuIcons/IconHolderLeft")->activeInHierarchy());
  // A promoted app is ready: it comes beneath the exit card, and goes with it.
  IconAd ad;
  ad.id = 2;
  ad.bundle_id = "org.playhouse.farm";
  ad.active = true;
  ad.ready = true;
  // The list is filled by hand and marked as fetched, in place of a download. This happens before
  // the back key is pressed, because the exit popup looks for an app to show when it opens.
  server->fetchedAds.push_back(ad);
  server->adsFetched = true;
  PressBack();
  ASSERT_TRUE(ActiveAt("/MenuCanvas/ExitPopup"));
  EXPECT_TRUE(icons->isOpen());
  EXPECT_TRUE(At("/IconPopupCanvas/IconPopup/Panel/IconRow")->activeSelf());
  // Its tick and cross stay free: the icons take no touch outside their panel.
  const eng::Bounds panel = eng::UIRect::ScreenRectOf(At("/IconPopupCanvas/IconPopup/Panel"));
  const eng::Bounds card = eng::UIRect::ScreenRectOf(At("/MenuCanvas/ExitPopup/Card"));
  // With y growing upwards, the panel's top edge may at most touch the card's bottom edge. Any
  // overlap could put the icons over the card's buttons.
  EXPECT_LE(panel.max.y, card.min.y) << "beneath the card";
  Tap("/MenuCanvas/ExitPopup/Card/No");
  EXPECT_FALSE(ActiveAt("/MenuCanvas/ExitPopup"));
  EXPECT_FALSE(icons->isOpen());
  EXPECT_FALSE(At("/IconPopupCanvas/IconPopup/Panel/IconRow")->activeSelf());
  EXPECT_FALSE(GameManager::Instance().ForUI);
}

TEST_F(ShellPlay, ASceneLeftWithAPopupOpenGivesEverythingBack) {
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const std::vector<Case> cases = {
      {"settings", [&] { Tap("/Settings/GearCanvas/Gear"); }},
      {"rating popup", [&] { eng::Services::Rating().ShowNow({}); }},
      {"adult gate", [&] { AdultGate::Ask([] {}); }},
      {"gate over the settings",
       [&] {
         // Here two popups hold the screen at once, and the gate has to remember the settings
         // below it. Leaving the scene must undo both, including the stopped time.
         Tap("/Settings/GearCanvas/Gear");
         AdultGate::Ask([] {});
       }},
  };
  for (const Case& c : cases) {
    Play("3.KitchenLiving", 1.0f);
    c.open();
    Frames(1);
    // Makes sure the popup really took the screen. Otherwise the expectations below would hold
    // without anything having been given back.
    ASSERT_TRUE(GameManager::Instance().ForUI) << c.name;
    // The scene ends under the popup (a door's timed load, the home button's, a replay's).
    E().scenes().LoadScene("2.Exterior");
    // One frame after the load is requested the new scene must be active and the shared state
    // released. These flags are static or belong to objects outside the scene, so destroying the
    // room does not reset them by itself.
    Frames(1);
    ASSERT_EQ(Active(), "2.Exterior") << c.name;
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << c.name;
    EXPECT_FALSE(GameManager::Instance().ForUI) << c.name;
    EXPECT_FALSE(GameManager::Instance().HandlingInstrumentSounds) << c.name;
    EXPECT_FALSE(ItemMover::stop) << c.name;
    EXPECT_FALSE(CameraController::stop) << c.name;
    EXPECT_FALSE(LoopSources::paused()) << c.name;
    Seconds(1.0f);
    ASSERT_NE(SplashController::instance.get(), nullptr);
    EXPECT_TRUE(SplashController::instance->isOpen()) << c.name << ": the curtain opens";
    // Checked only after a second, when the curtain has had time to open: the shell counts as
    // settled with the curtain out of the way.
    EXPECT_EQ(ShellSettledCheck(E()), "") << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Every loop under the pause and the switches

bool Audible(const eng::AudioSource* s) { return s && s->isPlaying() && !s->mute && s->volume > 0; }

TEST_F(ShellPlay, EveryLoopIsSilentWhilePausedAndFollowsItsOwnSwitch) {
  Play("3.KitchenLiving", 1.0f);
  SceneObject* sinkTap = E().FindObject("SinkTap");
  ASSERT_NE(sinkTap, nullptr);
  auto* sink = sinkTap->GetComponent<eng::AudioSource>();
  auto* guitar =
      At("/Living/InstrumentSpot/Point")->GetComponent<HandlingSoundsOfInstruments>()->myAudio.get();
  // The tap is switched on through the call other objects use, without a touch. Two frames follow
  // so that the water source is running before it is listened to.
  sinkTap->GetComponent<SwitcherObject>()->CustomCallFromOthers();
  Frames(2);
  ASSERT_TRUE(Audible(sink)) << "the sink's water runs";
  ASSERT_TRUE(Audible(guitar)) << "the boy plays his guitar";
  // Filled by `KindOf` and meaningless until that returns true, which is why both calls are
  // asserted before the value is compared.
  LoopKind kind;
  ASSERT_TRUE(LoopSources::KindOf(guitar, kind));
  EXPECT_EQ(kind, LoopKind::music);
  ASSERT_TRUE(LoopSources::KindOf(sink, kind));
  EXPECT_EQ(kind, LoopKind::effect);
  EXPECT_EQ(LoopSoundCheck(E()), "");
  EXPECT_TRUE(SettingPopup::BgSound()->mute) << "the background tune holds back under the guitar";

  // The popup pauses every loop; each goes on where it was when it closes.
  Tap("/Settings/GearCanvas/Gear");
  EXPECT_FALSE(Audible(sink));
  EXPECT_FALSE(Audible(guitar));
  EXPECT_TRUE(sink->isPlaying()) << "paused, not stopped";
  EXPECT_EQ(LoopSoundCheck(E()), "");
  // Breaks the rule on purpose, to show that the check reports it and does not simply return an
  // empty string every time. The mute is put back straight away, so the rest of the test starts
  // from a correct pause.
  sink->mute = false;  // the rule the restless child checks catches a loop that plays on
  EXPECT_NE(LoopSoundCheck(E()).find("plays while the game is paused"), std::string::npos);
  sink->mute = true;
  // The sound-effects switch silences the sink, not the guitar.
  Tap("/Settings/PanelCanvas/Panel/Card/Music");
  Tap("/Settings/PanelCanvas/Panel/Card/Close");
  Frames(2);
  EXPECT_FALSE(Audible(sink));
  EXPECT_TRUE(Audible(guitar));
  EXPECT_EQ(LoopSoundCheck(E()), "");
  // The music switch silences the guitar (and the tune), not the sink.
  Tap("/Settings/GearCanvas/Gear");
  // The second press turns the sound effects back on, and Volume then turns the music off. Each
  // switch is thus tested with the other one on, so that a loop following the wrong switch is
  // exposed.
  Tap("/Settings/PanelCanvas/Panel/Card/Music");
  Tap("/Settings/PanelCanvas/Panel/Card/Volume");
  Tap("/Settings/PanelCanvas/Panel/Card/Close");
  Frames(2);
  EXPECT_TRUE(Audible(sink));
  EXPECT_FALSE(Audible(guitar));
  EXPECT_EQ(SettingPopup::BgSound()->volume, 0.0f);
  EXPECT_EQ(LoopSoundCheck(E()), "");
  // Two seconds give the boy's playing time to come round and try to start his music again.
  Seconds(2.0f);  // the boy plays on, silently: his music never starts with music off
  EXPECT_FALSE(Audible(guitar));
  EXPECT_EQ(LoopSoundCheck(E()), "");
}

TEST_F(ShellPlay, ALoopHeardAcrossASceneChangeAPopupWithoutItsFlagAndAnUnshippedSceneAreNamed) {
  Play("3.KitchenLiving", 1.0f);
  Tap("/Settings/GearCanvas/Gear");
  EXPECT_EQ(PopupOwnsScreenCheck(E()), "");
  GameManager::Instance().ForUI = false;  // as if the popup had let go of the screen
  EXPECT_EQ(PopupOwnsScreenCheck(E()), "the settings popup is open and ForUI is down");
  Tap("/Settings/PanelCanvas/Panel/Card/Close");
  EXPECT_EQ(PopupOwnsScreenCheck(E()), "");
  // This object remembers what it heard between calls, so one instance must be used throughout.
  // The first call takes in the kitchen as it is.
  LeftBehindLoops loops;
  EXPECT_EQ(loops.Check(E()), "");
  // A looping source on an object that outlives its scene (as the background music does).
  SceneObject* stray = Make("Stray");
  auto* hum = stray->AddComponent<eng::AudioSource>();
  hum->clip = test::TestClip("hum");
  hum->loop = true;
  hum->Play();
  // Without this the object would be destroyed with the kitchen, and there would be no loop left
  // to report.
  E().DontDestroyOnLoad(stray);
  Frames(1);
  ASSERT_TRUE(hum->isPlaying());
  // This call has to come before the scene change: it ties the loop to the kitchen, and the next
  // call can then report it as coming from there.
  EXPECT_EQ(loops.Check(E()), "") << "heard in its own scene";
  ASSERT_TRUE(E().scenes().LoadSceneNow("4.BedRoom"));
  Frames(1);
  EXPECT_NE(loops.Check(E()).find("the loop /Stray (hum) of 3.KitchenLiving still plays in 4.BedRoom"),
            std::string::npos);
  EXPECT_EQ(loops.Check(E()), "") << "named once, at the change";
  // Gives the curtain time to open, which the settled check needs.
  Seconds(1.5f);
  EXPECT_EQ(ShellSettledCheck(E()), "") << "the bedroom is shipped";
  // Registers a scene from code so that it can be loaded although it is not among the shipped
  // ones.
  E().scenes().RegisterBuilder("Elsewhere", [](eng::World& w) { w.CreateObject("Nothing"); });
  ASSERT_TRUE(E().scenes().LoadSceneNow("Elsewhere"));
  Frames(1);
  EXPECT_NE(ShellSettledCheck(E()).find("\"Elsewhere\" is not one the game ships"), std::string::npos);
}

TEST_F(ShellPlay, TheGardenTapIsAnEffectLoopThePopupAndTheSwitchSilence) {
  Play("2.Exterior", 1.0f);
  auto* fill = E().FindComponent<WaterCanFill>();
  ASSERT_TRUE(fill && fill->TapToPress);
  auto* water = fill->GetComponent<eng::AudioSource>();
  // The handle's centre is read again for every touch and used as a world position, so the touch
  // lands on the collider wherever the camera stands. A frame each for down and up makes it a
  // complete press.
  auto tapHandle = [&] {
    const eng::Vec2 c = fill->TapToPress->GetComponent<eng::BoxCollider2D>()->bounds().center();
    const eng::Vec3 at{c.x, c.y, 0};
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchUpWorld(at);
    Frames(1);
  };
  // The garden is wider than one view, so the camera is moved until the handle's x is in the
  // middle. Otherwise the world position could fall outside the screen. The frame after it lets
  // the move take effect before the touch.
  eng::Camera::main()->gameObject()->SetPosition({fill->TapToPress->position().x, 0, -10});
  Frames(1);
  tapHandle();
  ASSERT_TRUE(fill->isOn());
  ASSERT_TRUE(Audible(water));
  Tap("/Settings/GearCanvas/Gear");
  EXPECT_FALSE(Audible(water));
  EXPECT_EQ(LoopSoundCheck(E()), "");
  Tap("/Settings/PanelCanvas/Panel/Card/Music");  // sound effects off
  Tap("/Settings/PanelCanvas/Panel/Card/Close");
  Frames(2);
  EXPECT_FALSE(Audible(water));
  EXPECT_EQ(LoopSoundCheck(E()), "");
}

TEST_F(ShellPlay, TheStateDumpSaysWhatTheAdFacadeShowsAndWhichLoopsThePopupHolds) {
  PlayMenu();
  Play("3.KitchenLiving", 1.0f);
  Tap("/Settings/GearCanvas/Gear");
  // Built while the settings popup is open. That is why the loops are expected to be paused and
  // every listed source to be muted.
  const auto dump = eng::StateDump::Build(E());
  const auto& game = dump["process"]["game"];
  const auto& ads = game["MobAdsNetwork"];
  EXPECT_EQ(ads["adsBuiltIn"], eng::services::AdsBuiltIn());
  EXPECT_EQ(ads["policyTicked"], true);
  EXPECT_EQ(ads["consentAsked"], true);
  // The ad-supported build shows the banner from the tick on; the family build never does.
  EXPECT_EQ(ads["banner"]["visible"], eng::services::AdsBuiltIn());
  EXPECT_EQ(ads["showingFullScreenAd"], nullptr);
  ASSERT_EQ(ads["interstitials"].size(), 3u);
  EXPECT_EQ(game["LoopSources"]["paused"], true);
  // The loop over the sources would pass on an empty list. Looking for the guitar by path and kind
  // proves that something was listed and that its kind is reported.
  bool guitar = false;
  for (const auto& source : game["LoopSources"]["sources"]) {
    EXPECT_EQ(source["mute"], true) << source["path"];
    guitar = guitar || (source["path"] == "/Living/InstrumentSpot/Point" && source["kind"] == "music");
  }
  EXPECT_TRUE(guitar);
}

// ---------------------------------------------------------------------------------------------
// The banner under every popup

TEST_F(ShellPlay, TheBannerDrawsUnderEveryPopupsDimmingAndEveryCard) {
  PlayMenu();
  // What the stand-in network shows as the banner: its prefab's canvas.
  std::ifstream in(eng::AssetDatabase::SourceDir() / "prefabs/ads/house_banner.json");
  ASSERT_TRUE(in);
  // Stream buffer iterators copy every character, including white space. The parser's last two
  // arguments make bad JSON throw and let comments in the prefab be skipped.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto banner = nlohmann::json::parse(text, nullptr, true, true);
  // Remains 0 if the prefab holds no canvas, and with several the last one counts.
  int bannerOrder = 0;
  for (const auto& c : banner["components"])
    if (c["type"] == "Canvas") bannerOrder = c["sortingOrder"];
  // Every canvas that holds a popup or a card: the menu's (consent card, privacy and exit
  // popups), the settings', the rating popup's, the gate's.
  for (const char* path :
       {"/MenuCanvas", "/Settings/PanelCanvas", "/Settings/RateCanvas", "/Settings/GateCanvas"}) {
    auto* canvas = At(path)->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr) << path;
    // Strictly lower, because an equal sorting order would not settle which of the two canvases is
    // drawn on top.
    EXPECT_LT(bannerOrder, canvas->sortingOrder) << path;
  }
}

// ---------------------------------------------------------------------------------------------
// The loading screen

TEST_F(ShellPlay, TheAdNoticeShowsFromTheSecondLoadingScreenAndTheAdsEventOncePerVisit) {
  if (!eng::services::AdsBuiltIn()) GTEST_SKIP() << "the family build shows no ad and no notice";
  PlayMenu();
  Loading::LoadingScene(2);
  // The first loading screen is looked at 2.1 seconds in, the same moment at which the second one
  // shows the notice. That makes the missing notice meaningful.
  Seconds(2.1f);
  ASSERT_EQ(Active(), "Loading");
  EXPECT_FALSE(ActiveAt("/LoadingCanvas/Adiscoming"));
  Seconds(3.2f);
  ASSERT_EQ(Active(), "3.KitchenLiving");
  EXPECT_EQ(eng::Log::Count("EventReport(Loading, Interstitial)"), 1);
  EXPECT_EQ(eng::Log::Count("Initialize on Startup"), 1);
  Loading::LoadingScene(3);
  Seconds(2.1f);
  ASSERT_EQ(Active(), "Loading");
  EXPECT_TRUE(ActiveAt("/LoadingCanvas/Adiscoming"));
  // The notice is up at 2.1 seconds and gone at 2.3. The remaining 3.0 seconds take the visit to
  // 5.3, past the end of the bar.
  Seconds(0.2f);
  EXPECT_FALSE(ActiveAt("/LoadingCanvas/Adiscoming"));
  Seconds(3.0f);
  EXPECT_EQ(Active(), "4.BedRoom");
  EXPECT_EQ(eng::Log::Count("EventReport(Loading, Interstitial)"), 2);
}

TEST_F(ShellPlay, TheLoadingTextFollowsTheNetwork) {
  for (bool network : {false, true}) {
    Restart();
    // Set after the restart, which has put in a new recorder, and before the scene is played,
    // because the loading screen chooses its text on starting.
    system->reachable = network;
    Play("Loading", 0.1f);
    // The family build has no ad to announce: the plain text with a network too.
    const bool adText = network && eng::services::AdsBuiltIn();
    // The two expectations are opposites, so exactly one text shows in each case and the two
    // cannot overlap.
    EXPECT_EQ(ActiveAt("/LoadingCanvas/LoadingAdText"), adText);
    EXPECT_EQ(ActiveAt("/LoadingCanvas/LoadingText"), !adText);
  }
}

TEST_F(ShellPlay, TheFamilyLoadingScreenTakesOnlyWhatTheNextSceneNeedsAndShowsNoAd) {
  if (eng::services::AdsBuiltIn()) GTEST_SKIP() << "the ad-supported build keeps its five-second bar";
  PlayMenu();
  auto* ads = MobAdsNetwork::instance.get();
  ASSERT_NE(ads, nullptr);
  for (int visit = 1; visit <= 3; ++visit) {
    // The visits go to the kitchen, the bedroom and the kitchen again, so each one has a different
    // room to make ready.
    Loading::LoadingScene(visit == 2 ? 3 : 2);
    // The loading screen is made ready over a few frames; the visit is counted from its arrival.
    for (int i = 0; i < 30 && Active() != "Loading"; ++i) Frames(1);
    Frames(1);
    ASSERT_EQ(Active(), "Loading");
    auto* loading = E().FindComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    auto* curtain = SplashController::instance.get();
    ASSERT_NE(curtain, nullptr);
    // The shortest visit is one full opening and one full closing of the curtain. The bar fills
    // before the closing begins, so it must last at least as long as the opening. The small
    // tolerance allows for rounding.
    const float least = curtain->openingSeconds() + curtain->closingSeconds();
    EXPECT_GE(loading->fillSeconds() + curtain->closingSeconds(), least - 1e-4f);
    EXPECT_LE(loading->fillSeconds() + curtain->closingSeconds(), Loading::kFamilyMostSeconds + 1e-4f);
    // Starts at 2 for the frame on which the loading screen arrived and the one stepped after it.
    // The limit of 600 frames, ten seconds, ends the loop if the screen never leaves.
    int frames = 2;
    bool barFullBeforeLeaving = false, curtainClosedBeforeLeaving = false;
    while (Active() == "Loading" && frames < 600) {
      // Bar and curtain are read before each step, so after the loop they hold the state of the
      // last frame on the loading screen. Reading them afterwards is not possible, as `loading`
      // and `curtain` go with their scene.
      barFullBeforeLeaving = loading->Bar->fillAmount >= 1;
      curtainClosedBeforeLeaving = curtain->closing();
      EXPECT_FALSE(ActiveAt("/LoadingCanvas/Adiscoming")) << "visit " << visit;
      Frames(1);
      ++frames;
    }
    const float seconds = static_cast<float>(frames) / 60.0f;
    EXPECT_GE(seconds, least) << "visit " << visit << ": the curtain opens and closes";
    // Two frames of tolerance, since the visit is counted in whole frames and not in exact
    // seconds.
    EXPECT_LE(seconds, Loading::kFamilyMostSeconds + 2.0f / 60.0f) << "visit " << visit;
    EXPECT_TRUE(barFullBeforeLeaving);
    EXPECT_TRUE(curtainClosedBeforeLeaving);
    EXPECT_EQ(Active(), visit == 2 ? "4.BedRoom" : "3.KitchenLiving");
    EXPECT_FALSE(ads->bannerView && ads->bannerView->visible()) << "no banner";
    EXPECT_EQ(eng::services::AdServices::ShowingAd(), nullptr) << "no full-screen ad";
    Seconds(1.0f);
  }
  EXPECT_EQ(eng::Log::Count("EventReport(Loading, Interstitial)"), 0);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(ShellPlay, EveryEventIsOneJsonLineInTheDataFolder) {
  PlayMenu();
  Tap("/MenuCanvas/Play");
  // Past the one-second wait, so the play event has been reported and its line can be read from
  // the file.
  Seconds(1.2f);
  std::ifstream in(dataDir / "analytics.jsonl");
  ASSERT_TRUE(in) << "no analytics file in the data folder";
  std::vector<nlohmann::json> lines;
  // Each line is parsed by itself, which proves the one-object-per-line form: an object spread
  // over several lines would throw here.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Exactly one line, so opening the menu writes no event of its own.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "MainMenu");
  EXPECT_EQ(lines[0]["params"], nlohmann::json({{"PlayButtonClicked", "None"}}));
}

TEST_F(ShellPlay, TheLoadingScreenAsksForThePicturesOfTheSceneToComeAhead) {
  InstallGame(E());
  // The target is set by hand because the test loads the loading screen directly, without
  // `Loading::LoadingScene`.
  Loading::SceneToLoad = 2;
  ASSERT_TRUE(E().scenes().LoadSceneNow("Loading"));
  // The kitchen is made ready behind the loading screen; then its pictures are asked for.
  for (int i = 0; i < 60 && !E().scenes().heldReady(); ++i) Frames(1);
  ASSERT_NE(E().scenes().heldReady(), nullptr);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "Loading") << "held until the hand-over";
  Frames(1);
  std::vector<std::string> asked;
  // Takes out every waiting request until the call returns false. The order is kept in `asked`,
  // but only presence and repetition are tested.
  for (std::string path; E().render().NextWarmTexture(path);) asked.push_back(path);
  auto has = [&](const std::string& p) { return std::find(asked.begin(), asked.end(), p) != asked.end(); };
  EXPECT_TRUE(has("art/kitchen/wall_kitchen.png"));
  EXPECT_TRUE(has("art/ui/gear.png"));  // prefabs' pictures too
  // The bedroom is not the next scene, so a picture of it would mean that more than the coming
  // room had been asked for.
  EXPECT_FALSE(has("art/bedroom/bed.png"));
  // A set drops repeated paths, so equal sizes mean that no picture was asked for twice.
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size()) << "each once";
}

}  // namespace
}  // namespace game
