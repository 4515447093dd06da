/*
 * Follows a press on a scene button to the scene change: the click sound, the selected level, the
 * event report and the hand-over to the loading screen. A press leaves its target in
 * Loading::SceneToLoad and loads "Loading", so the tests read both that index and the names of the
 * loaded scenes. Without a usable loading scene the target loads directly and a log line says so.
 * The button is first built in code, then taken from the shipped prefab, and a last fixture uses
 * the game's own build list.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "game/shell/BuildList.h"
#include "tests/game/shell/shell_fixture.h"

namespace game::test {
namespace {

class SceneButtonTest : public ShellFixture {};

TEST_F(SceneButtonTest, ClickPlaysSelectAndGoesThroughTheLoadingScreen) {
  MakeButton(3);
  EXPECT_EQ(E().audio().PlayCount("select"), 0);
  Tap(kButtonCentre);
  EXPECT_EQ(E().audio().PlayCount("select"), 1);
  // Only the loading screen has come so far; the target waits as an index in SceneToLoad.
  EXPECT_EQ(loaded, (std::vector<std::string>{"Loading"}));
  EXPECT_EQ(Loading::SceneToLoad, 3);
  EXPECT_EQ(Loading::IsCount, 1);
  EXPECT_NE(E().FindObject("InLoading"), nullptr);
  EXPECT_FALSE(eng::Log::Contains(Loading::DirectLoadLine(3)));
}

TEST_F(SceneButtonTest, TapsBesideTheButtonDoNothing) {
  MakeButton(3);
  // The button is 170 wide and high around (1790, 540), so it covers x 1705 to 1875 and y 455 to
  // 625. The first tap misses it sideways at x 1620, the second in height at y 700.
  Tap({1920 - 300, 540});
  Tap({1920 - 130, 700});
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(E().audio().PlayCount("select"), 0);
}

TEST_F(SceneButtonTest, IgnoredWhileAPopupOrAMiniGameOwnsTheScreen) {
  for (bool* flag : {&GameManager::Instance().ForUI, &GameManager::Instance().ForMiniGame}) {
    // Made a setting button, so that a click which slipped through would also show as a selected
    // level of 3.
    LoadNextScene* b = MakeButton(3, true);
    *flag = true;
    Tap(kButtonCentre);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(E().audio().PlayCount("select"), 0);
    EXPECT_EQ(GameManager::Instance().SelectedLevel, 0);
    EXPECT_FALSE(eng::Log::Contains("EventReport(KitchenScene, MovedToNextScene)"));
    *flag = false;
    // The whole canvas goes, and the button with it; otherwise the next pass would have two
    // buttons in the same place.
    E().Destroy(b->gameObject()->parent());
    Frames(1);
  }
  // The same tap works once both flags are down, which shows that the flags and not a missed
  // button stopped it.
  MakeButton(3);
  Tap(kButtonCentre);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Loading"}));
}

TEST_F(SceneButtonTest, OnlyASettingButtonRecordsTheSelectedLevel) {
  struct Case {
    bool isSetting;
    int expected;
  };
  for (Case c : {Case{false, 7}, Case{true, 5}}) {
    // A starting value unlike the button's 5, so that "left alone" and "recorded" can be told
    // apart.
    GameManager::Instance().SelectedLevel = 7;
    LoadNextScene* b = MakeButton(5, c.isSetting);
    b->OnClick();
    EXPECT_EQ(GameManager::Instance().SelectedLevel, c.expected) << c.isSetting;
    // The click asked for the loading screen, made ready over the next frames: the next case's
    // button must not be swept away by it.
    E().scenes().CancelPendingLoad();
    E().Destroy(b->gameObject()->parent());
    Frames(1);
  }
}

TEST_F(SceneButtonTest, OnlyTheKitchenAndBedroomButtonsReportTheirMove) {
  struct Case {
    int index;
    std::vector<std::string> events;
  };
  for (const Case& c : {Case{3, {"EventReport(KitchenScene, MovedToNextScene)"}},
                        Case{2, {"EventReport(BedRoom, MovedToBackScene)"}}, Case{0, {}}, Case{5, {}}}) {
    eng::Log::Clear();
    // Called directly, without a button, so no scene change mixes its lines into the log.
    ReportSceneButton(c.index);
    std::vector<std::string> events;
    for (const auto& line : eng::Log::Lines())
      if (line.text.rfind("EventReport", 0) == 0) events.push_back(line.text);
    EXPECT_EQ(events, c.events) << c.index;
  }
}

TEST_F(SceneButtonTest, TheReportComesBeforeTheLoad) {
  MakeButton(2);
  eng::Log::Clear();
  // The check runs at the moment a scene has loaded, so a report written only afterwards would not
  // be found.
  E().scenes().sceneLoaded.Add(
      [this](eng::Scene) { EXPECT_TRUE(eng::Log::Contains("EventReport(BedRoom, MovedToBackScene)")); });
  Tap(kButtonCentre);
  EXPECT_EQ(Loading::SceneToLoad, 2);
  EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(SceneButtonTest, ADestroyedButtonLeavesNoHandlerBehind) {
  LoadNextScene* b = MakeButton(3);
  // Fetched while the script still exists. Only the LoadNextScene is destroyed, and the UIButton
  // stays to show that its handler list is empty again.
  auto* button = b->gameObject()->GetComponent<eng::UIButton>();
  EXPECT_EQ(button->onClick.Count(), 1u);
  E().Destroy(b);
  Frames(1);
  EXPECT_EQ(button->onClick.Count(), 0u);
  Tap(kButtonCentre);
  EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneButtonTest, WithoutAButtonItWarnsAndDoesNotCrash) {
  SceneObject* o = Make("Lonely");
  o->AddComponent<LoadNextScene>();
  Frames(1);
  EXPECT_EQ(eng::Log::ProblemCount(), 1);
  EXPECT_NE(eng::Log::Lines().back().text.find("has no UIButton"), std::string::npos);
}

TEST_F(SceneButtonTest, WithoutALoadingSceneTheTargetLoadsDirectlyWithOneLogLine) {
  // Replaces the list made at set-up: the loading entry now names a file that does not exist.
  // Index 3 is "Bed", counting from "Menu" as 0.
  UseScenes(false);
  MakeButton(3);
  Tap(kButtonCentre);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Bed"}));
  EXPECT_EQ(eng::Log::Count(Loading::DirectLoadLine(3)), 1);
  EXPECT_EQ(Loading::SceneToLoad, 3);
  EXPECT_EQ(Loading::IsCount, 0);  // no loading screen was shown
  EXPECT_EQ(eng::Log::ProblemCount(), 0);
}

TEST_F(SceneButtonTest, AnUnknownTargetIsAnErrorNotACrash) {
  UseScenes(false);
  // The list has seven entries, 0 to 6, so 42 matches none of them.
  Loading::LoadingScene(42);
  Frames(2);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(eng::Log::ProblemCount(), 1);
}

TEST_F(SceneButtonTest, TheShippedPrefabMadeABackButtonGoesBack) {
  // The override moves the button to the left edge: anchor 0 plus 130 gives x 130, and half of
  // 1080 gives y 540, which is where the second tap goes.
  std::string scene =
      R"({"objects": [{"prefab": "prefabs/ui/scene_button.json", "overrides": {"SceneButton": {
      "components": [{"type": "UIRect", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [130, 0]},
                     {"type": "UIImage", "sprite": "art/ui/arrow_left"},
                     {"type": "LoadNextScene", "SceneToLoad": 2}]}}}]})";
  eng::SceneBuild build = eng::SceneLoader::BuildText(scene, "back.json");
  ASSERT_TRUE(build.ok()) << build.problems.front().ToString();
  for (auto& root : build.roots) E().Adopt(std::move(root));
  Frames(1);
  auto* image = E().FindComponent<eng::UIImage>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite.path(), "art/ui/arrow_left");
  Tap(kButtonCentre);  // the right edge is empty now
  EXPECT_TRUE(loaded.empty());
  Tap({130, 540});
  EXPECT_EQ(loaded, (std::vector<std::string>{"Loading"}));
  EXPECT_EQ(Loading::SceneToLoad, 2);
}

TEST_F(SceneButtonTest, TheShippedPrefabAsItIsGoesForwardFromTheRightEdge) {
  eng::SceneBuild build = eng::SceneLoader::BuildAsset("prefabs/ui/scene_button.json");
  ASSERT_TRUE(build.ok()) << build.problems.front().ToString();
  for (auto& root : build.roots) E().Adopt(std::move(root));
  Frames(1);
  // The prefab's own place answers the same tap as the button that MakeButton builds.
  Tap(kButtonCentre);
  EXPECT_EQ(Loading::SceneToLoad, 3);
  EXPECT_EQ(E().audio().PlayCount("select"), 1);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The game's own build list: a change goes through the shipped loading screen.
class ShippedScenesTest : public eng::test::EngineTest {};

TEST_F(ShippedScenesTest, TheKitchenIsReachedThroughTheShippedLoadingScreen) {
  InstallGame(E());
  ASSERT_TRUE(Loading::HasLoadingScene(E().scenes()));
  // Build indices count from 0 and do not follow the number in a scene's name: index 2 is
  // "3.KitchenLiving".
  Loading::LoadingScene(2);
  // Made ready over a few frames while the scene that asked plays on.
  for (int i = 0; i < 30 && E().scenes().GetActiveScene().name != "Loading"; ++i) Frames(1);
  // The loop above also ends after 30 frames without success, so the arrival is checked here.
  EXPECT_EQ(E().scenes().GetActiveScene().name, "Loading");
  // The loading screen moves on by itself; within these 5.1 seconds the kitchen must have replaced
  // it.
  Seconds(5.1f);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "3.KitchenLiving");
  EXPECT_EQ(eng::Log::Count(Loading::DirectLoadLine(2)), 0);
}

}  // namespace
}  // namespace game::test
