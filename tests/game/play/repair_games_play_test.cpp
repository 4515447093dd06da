// The repair games on the shipped scenes, played to the end by a finger: the car in the garage,
// the cupboard's handle (then the cupboard opens), the two house windows (then they answer taps);
// and each left half way by the back key, which gives everything back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "game/characters/CharacterBarController.h"
#include "game/common/GameManager.h"
#include "game/common/MiniGameScreen.h"
#include "game/containers/LockerObject.h"
#include "game/input/CameraController.h"
#include "game/input/PlayInvariants.h"
#include "game/minigames/CarRepairMiniGame.h"
#include "game/minigames/RepairHandleMiniGame.h"
#include "game/minigames/WindowMiniGame.h"
#include "game/minigames/WindowPlantMiniGame.h"
#include "game/placement/Interactable.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"
#include "game/shell/Loading.h"
#include "game/shell/ShellInvariants.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

/// Each repair game by its room and its start marker.
struct GameStart {
  const char* scene;
  const char* marker;
};
constexpr GameStart kGames[] = {{"6.Garage", "/Room/Car/Marker"},
                                {"6.Garage", "/Room/Cupboard/Closed/Marker"},
                                {"2.Exterior", "/Windows/RepairWindow/Marker"},
                                {"2.Exterior", "/Windows/PlantWindow/Marker"}};

class RepairGamesPlay : public PlaySceneTest {
 protected:
  void LookAt(float x) {
    SceneObject* cam = eng::Camera::main()->gameObject();
    if (CameraController* cc = CameraController::instance.get())
      x = std::clamp(x, cc->minimum_CameraX, cc->maximum_CameraX);
    Vec3 p = cam->position();
    cam->SetPosition({x, p.y, p.z});
    Frames(1);
  }
  void TapWorld(Vec3 at) {
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchUpWorld(at);
    Frames(1);
  }
  /// A finger takes `piece` and carries it to `local` in its parent's space.
  void DragPiece(SceneObject* piece, Vec3 local) {
    Vec3 from = piece->position(), to = piece->parent()->TransformPoint(local);
    eng::test::TouchDownWorld(from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
      eng::test::TouchMoveWorld(from + (to - from) * (i / 6.0f));
      Frames(1);
    }
    eng::test::TouchUpWorld(to);
    Frames(1);
  }
  static Vec3 Centre(const Zone& z) { return {(z.minX + z.maxX) / 2, (z.minY + z.maxY) / 2, 0}; }
  void ExpectAllGivenBack() {
    EXPECT_FALSE(GameManager::Instance().ForMiniGame);
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_FALSE(ItemMover::stop);
    EXPECT_FALSE(CameraController::stop);
    EXPECT_FALSE(MiniGameScreen::Held());
  }
  void PressBack() {
    eng::test::KeyDown(eng::KeyCode::Back);
    Frames(1);
    eng::test::KeyUp(eng::KeyCode::Back);
    Seconds(0.5f);
  }
};

TEST_F(RepairGamesPlay, TheCarIsToppedUpFromItsThreeBottlesAndShowsIt) {
  Play("6.Garage", CharacterBarController::kMoveSeconds + 0.1f);
  auto* game = E().FindComponents<CarRepairMiniGame>().at(0);
  SceneObject* marker = At("/Room/Car/Marker");
  LookAt(marker->position().x);
  EXPECT_FALSE(At("/Room/Car")->GetComponent<SwitcherObject>()->enabled()) << "the broken car has no lights";
  TapWorld(marker->position());
  ASSERT_TRUE(game->GameStarted);
  EXPECT_TRUE(At("/Main Camera/CarPanel")->activeInHierarchy());
  SceneObject* arrow = At("/Main Camera/ToExterior");
  EXPECT_FALSE(arrow->GetComponent<eng::Canvas>()->enabled()) << "the way out steps aside for the game";
  for (int i = 0; i < 3; ++i) {
    DragPiece(game->bottle(i), Centre(CarRepairMiniGame::kSteps[static_cast<size_t>(i)].zone));
    EXPECT_TRUE(game->fixed(i)) << "bottle " << i << " reached its filler";
    Seconds(5.1f);
  }
  EXPECT_TRUE(game->finished());
  EXPECT_FALSE(At("/Main Camera/CarPanel")->activeInHierarchy());
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_TRUE(At("/Room/Car/Beam")->activeSelf()) << "the lights are on";
  EXPECT_EQ(E().audio().PlayCount("car_horn"), 1);
  EXPECT_EQ(E().audio().PlayCount("car_pour"), 3);
  ExpectAllGivenBack();
  EXPECT_TRUE(arrow->GetComponent<eng::Canvas>()->enabled()) << "and comes back when it ends";
  // The mended car answers a tap on it: a honk, and its lights go off and on again.
  Frames(2);
  SceneObject* beam = At("/Room/Car/Beam");
  const Vec3 body = At("/Room/Car")->position() + Vec3(1.2f, 0.8f, 0);
  TapWorld(body);
  Seconds(0.3f);
  EXPECT_EQ(E().audio().PlayCount("car_horn"), 2);
  EXPECT_FALSE(beam->activeSelf()) << "the lights go off";
  TapWorld(body);
  Seconds(0.3f);
  EXPECT_EQ(E().audio().PlayCount("car_horn"), 3);
  EXPECT_TRUE(beam->activeSelf()) << "and on again";
  // Play goes on: a toy can be carried again.
  Carry(At("/Items/Ball"), At("/Room/ShelfLow/Area")->position());
  Seconds(0.6f);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(RepairGamesPlay, TheMendedHandleOpensTheCupboardAndWhatIsInsideComesOut) {
  Play("6.Garage", CharacterBarController::kMoveSeconds + 0.1f);
  auto* game = E().FindComponents<RepairHandleMiniGame>().at(0);
  SceneObject* cupboard = At("/Room/Cupboard");
  auto* locker = cupboard->GetComponent<LockerObject>();
  SceneObject* robot = At("/Room/Cupboard/Lower/P0/Robot");
  LookAt(cupboard->position().x);
  // Shut until the repair: a tap on the doors does nothing, what is inside stays inside.
  TapWorld(cupboard->position() + Vec3(-0.5f, 1.0f, 0));
  EXPECT_FALSE(At("/Room/Cupboard/Open")->activeSelf());
  EXPECT_FALSE(robot->activeInHierarchy() && robot->GetComponent<Interactable>()->isAllowToDrag);

  TapWorld(At("/Room/Cupboard/Closed/Marker")->position());
  ASSERT_TRUE(game->GameStarted);
  EXPECT_TRUE(GameManager::Instance().ForUI) << "the handle repair keeps popups out";
  SceneObject* gun = game->GlueGun.get();
  const Vec3 gunHome = gun->localPosition();
  DragPiece(gun, {0, 0, 0});
  EXPECT_FALSE(game->gunPressed) << "the gun waits for the broken handle";
  EXPECT_EQ(gun->localPosition(), gunHome);
  TapWorld(game->BrokenHandle->position());
  EXPECT_TRUE(game->brokenHandleTaken());
  Seconds(1.1f);
  DragPiece(gun, Centre(RepairHandleMiniGame::kTargetZone));
  EXPECT_TRUE(game->gunFixed);
  TapWorld(game->BrokenHandle->position());  // a late tap on the broken handle changes nothing
  Seconds(4.1f);
  EXPECT_FALSE(game->HandleFixed) << "the gun is parked, the new handle waits";
  DragPiece(game->NewHandle.get(), Centre(RepairHandleMiniGame::kTargetZone));
  Seconds(1.1f);
  EXPECT_TRUE(game->finished());
  EXPECT_FALSE(At("/Room/Cupboard/Closed/BrokenHandle")->activeSelf());
  EXPECT_TRUE(At("/Room/Cupboard/Closed/NewHandle")->activeSelf());
  EXPECT_TRUE(locker->enabled());
  ExpectAllGivenBack();

  Frames(2);
  TapWorld(cupboard->position() + Vec3(-0.5f, 1.0f, 0));
  Seconds(0.3f);
  EXPECT_EQ(locker->CurrentState(), lockerState::open);
  ASSERT_TRUE(robot->activeInHierarchy());
  Carry(robot, cupboard->position() + Vec3(-3, -1.5f, 0));
  Seconds(0.8f);
  EXPECT_FALSE(robot->IsChildOf(cupboard)) << "the robot came out of the cupboard";
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(RepairGamesPlay, TheCrackedWindowIsMendedAndTheOtherGetsItsFlowers) {
  Play("2.Exterior", CharacterBarController::kMoveSeconds + 0.1f);
  auto* repair = E().FindComponents<WindowMiniGame>().at(0);
  auto* plant = E().FindComponents<WindowPlantMiniGame>().at(0);
  SceneObject* broken = At("/Windows/RepairWindow");
  auto* cycler = broken->GetComponent<StateChangerObject>();
  LookAt(broken->position().x);
  TapWorld(broken->position());
  EXPECT_EQ(cycler->touchCount, 0) << "the cracked window does not answer yet";

  TapWorld(At("/Windows/RepairWindow/Marker")->position());
  ASSERT_TRUE(repair->MiniGameStarted);
  TapWorld(At("/Windows/PlantWindow/Marker")->position());
  EXPECT_FALSE(plant->GameStarted) << "one game at a time";
  // The game owns the screen: the house door, the character bar and the camera leave it alone.
  SceneObject* door = At("/HouseDoor/Closed");
  TapWorld(door->position() + Vec3(0, 1.5f, 0));
  EXPECT_TRUE(door->activeSelf()) << "the house door stays shut";
  Tap("/Main Camera/CharacterBar/BarCanvas/BarButton");
  Seconds(1.0f);
  ASSERT_TRUE(CharacterBarController::instance);
  EXPECT_FALSE(CharacterBarController::instance->isCharacterPanelOpen) << "no character bar";
  const float camX = eng::Camera::main()->gameObject()->position().x;
  eng::test::TouchDownWorld({camX + 3, 3, 0});
  Frames(1);
  for (int i = 1; i <= 4; ++i) {
    eng::test::TouchMoveWorld({camX + 3 - i, 3, 0});
    Frames(1);
  }
  eng::test::TouchUpWorld({camX - 1, 3, 0});
  Frames(2);
  EXPECT_EQ(eng::Camera::main()->gameObject()->position().x, camX) << "no camera scroll";
  DragPiece(repair->Piece.get(), Centre(WindowMiniGame::kTargetZone));
  Seconds(1.1f);
  EXPECT_FALSE(repair->gunFixed);
  DragPiece(repair->GlueGun.get(), Centre(WindowMiniGame::kTargetZone));
  Seconds(3.1f);
  EXPECT_TRUE(repair->finished());
  EXPECT_FALSE(At("/Windows/RepairWindow/Crack")->activeSelf());
  ExpectAllGivenBack();
  Frames(2);
  TapWorld(broken->position());
  EXPECT_EQ(cycler->touchCount, 1) << "the mended window answers taps";

  SceneObject* window = At("/Windows/PlantWindow");
  auto* sw = window->GetComponent<SwitcherObject>();
  LookAt(window->position().x);
  TapWorld(At("/Windows/PlantWindow/Marker")->position());
  ASSERT_TRUE(plant->GameStarted);
  DragPiece(plant->SeedBag.get(), Centre(WindowPlantMiniGame::kTargetZone));
  Seconds(4.1f);
  EXPECT_FALSE(plant->WaterCanPlaced) << "the can's turn";
  DragPiece(plant->WaterCan.get(), Centre(WindowPlantMiniGame::kTargetZone));
  Seconds(1.5f);
  EXPECT_EQ(E().audio().PlayCount("box_water"), 1);
  Seconds(5.4f);
  EXPECT_TRUE(plant->finished());
  EXPECT_TRUE(At("/Windows/PlantWindow/Flowers")->activeSelf()) << "flowers in the box";
  ExpectAllGivenBack();
  Frames(2);
  TapWorld(window->position());
  EXPECT_TRUE(sw->isOn()) << "the window's light answers taps";
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

// The settings popup over a running game pauses it (the pour holds still and is silent; taps on
// the popup are not the game's), closing it resumes the game, and its home button leaves the
// room with everything given back.
TEST_F(RepairGamesPlay, TheSettingsPopupPausesTheCarGameAndHomeEndsIt) {
  Play("6.Garage", CharacterBarController::kMoveSeconds + 0.1f);
  auto* game = E().FindComponents<CarRepairMiniGame>().at(0);
  SceneObject* marker = At("/Room/Car/Marker");
  LookAt(marker->position().x);
  TapWorld(marker->position());
  ASSERT_TRUE(game->GameStarted);
  DragPiece(game->waterBottle.get(), Centre(CarRepairMiniGame::kSteps[0].zone));
  Seconds(2.3f);
  eng::AudioSource* pour = game->GetComponent<eng::AudioSource>();
  ASSERT_TRUE(E().audio().IsPlaying(*pour));
  Tap("/Settings/GearCanvas/Gear");
  ASSERT_TRUE(GameManager::Instance().ForUI) << "the popup opens over the car game";
  const float angle = game->waterBottle->eulerAngles().z;
  Seconds(1.5f);
  EXPECT_EQ(game->waterBottle->eulerAngles().z, angle) << "the pour holds still";
  EXPECT_TRUE(pour->mute) << "and is silent";
  Tap("/Settings/PanelCanvas/Panel/Card/Close");
  EXPECT_FALSE(pour->mute);
  Seconds(3.0f);
  EXPECT_FALSE(game->oilBottleFixed) << "the water's turn finished after the popup closed";
  EXPECT_TRUE(GameManager::Instance().ForMiniGame) << "the game goes on";
  // Home in the middle of the oil's turn.
  DragPiece(game->oilBottle.get(), Centre(CarRepairMiniGame::kSteps[1].zone));
  Seconds(2.5f);
  Tap("/Settings/GearCanvas/Gear");
  Tap("/Settings/PanelCanvas/Panel/Card/Home");
  Seconds(0.5f);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "Loading");
  ExpectAllGivenBack();
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  Seconds(5.5f);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "1.MainMenu");
  ExpectAllGivenBack();
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

// While a game owns the screen, the buttons that serve nobody then (the way out, the character
// bar's button, a door's go-in button) step aside on the smallest screen, where they would lie over
// the game's panel: they are not drawn and a touch there reaches the game. The gear stays (its
// popup pauses the game). They come back when the game is given up in the room, and the popup
// opened and closed over the game leaves them aside.
TEST_F(RepairGamesPlay, TheScreenButtonsStepAsideWhileAGameRunsAndComeBackAfter) {
  for (const GameStart& c : kGames) {
    SCOPED_TRACE(c.marker);
    TearDown();
    SetUp();
    E().SetScreenSize(1024, 768);
    Play(c.scene, CharacterBarController::kMoveSeconds + 0.1f);
    if (std::string(c.scene) == "2.Exterior") {  // the house door open: its go-in button shows
      LookAt(At("/HouseDoor")->position().x + 3);
      TapWorld(At("/HouseDoor")->position() + Vec3(0, 1.5f, 0));
      Seconds(0.5f);
    }
    std::vector<eng::Canvas*> aside;
    for (auto* b : E().FindComponents<eng::UIButton>())
      if (b->isActiveAndEnabled() && !b->gameObject()->IsChildOf(At("/Settings")))
        aside.push_back(b->gameObject()->GetComponentInParent<eng::Canvas>());
    ASSERT_GE(aside.size(), 2u) << "the bar's button and a way out or a door's button";
    eng::Canvas* gear = At("/Settings/GearCanvas")->GetComponent<eng::Canvas>();
    SceneObject* marker = At(c.marker);
    LookAt(marker->position().x);
    TapWorld(marker->position());
    ASSERT_TRUE(MiniGameScreen::Held());
    for (eng::Canvas* canvas : aside) {
      EXPECT_FALSE(canvas->enabled()) << canvas->gameObject()->Path() << " still shows over the game";
      EXPECT_TRUE(MiniGameScreen::SteppedAside(*canvas->gameObject()));
    }
    EXPECT_TRUE(gear->enabled()) << "the gear serves during the game";
    Frames(1);
    for (const GameStart& other : kGames) {
      if (std::string(other.scene) != c.scene || std::string(other.marker) == c.marker) continue;
      EXPECT_FALSE(At(other.marker)->GetComponent<eng::SpriteRenderer>()->enabled())
          << other.marker << ": another game's marker is not drawn while this one runs";
    }
    EXPECT_EQ(MiniGameScreen::CanvasesAside(), static_cast<int>(aside.size()));
    // A touch where the bar's button was is the game's: the bar stays shut, the game goes on.
    eng::Bounds bar = eng::UIRect::ScreenRectOf(At("/Main Camera/CharacterBar/BarCanvas/BarButton"));
    eng::test::TouchDown(bar.center());
    Frames(1);
    EXPECT_FALSE(E().ui().IsPointerOverUI()) << "nothing of the UI lies there now";
    eng::test::TouchUp(bar.center());
    Seconds(1.0f);
    EXPECT_FALSE(CharacterBarController::instance->isCharacterPanelOpen);
    EXPECT_TRUE(MiniGameScreen::Held());
    // The settings popup over the game, closed again: the game still runs, the buttons stay aside.
    Tap("/Settings/GearCanvas/Gear");
    Tap("/Settings/PanelCanvas/Panel/Card/Close");
    Frames(2);
    for (eng::Canvas* canvas : aside) EXPECT_FALSE(canvas->enabled()) << canvas->gameObject()->Path();
    // The game given up in the room (switched off): everything comes back.
    RepairGame* running = nullptr;
    for (RepairGame* g : E().FindComponents<RepairGame>())
      if (g->Running()) running = g;
    ASSERT_NE(running, nullptr);
    running->SetEnabled(false);
    Frames(1);
    ExpectAllGivenBack();
    EXPECT_EQ(MiniGameScreen::CanvasesAside(), 0);
    Frames(1);
    for (const GameStart& other : kGames) {
      if (std::string(other.scene) != c.scene || std::string(other.marker) == c.marker) continue;
      EXPECT_TRUE(At(other.marker)->GetComponent<eng::SpriteRenderer>()->enabled()) << other.marker;
    }
    for (eng::Canvas* canvas : aside) {
      EXPECT_TRUE(canvas->enabled()) << canvas->gameObject()->Path() << " did not come back";
      EXPECT_FALSE(MiniGameScreen::SteppedAside(*canvas->gameObject()));
    }
  }
}

// A game that goes without giving the screen back (a fault) leaves the screen buttons switched
// off: the shell's settled check names it, and the next scene's hand-over brings nothing of it.
TEST_F(RepairGamesPlay, ScreenButtonsLeftAsideByAVanishedGameAreNamedAndTheNextSceneIsClean) {
  Play("6.Garage", CharacterBarController::kMoveSeconds + 0.1f);
  SceneObject* stray = E().CreateObject("StrayGame");
  MiniGameScreen::Take(*stray, false);
  ASSERT_GT(MiniGameScreen::CanvasesAside(), 0);
  EXPECT_EQ(ShellSettledCheck(E()), "") << "aside while the game runs is right";
  E().Destroy(stray);
  Frames(1);
  EXPECT_NE(ShellSettledCheck(E()).find("stay switched off with no game running"), std::string::npos)
      << ShellSettledCheck(E());
  Loading::LoadingScene(1);
  Seconds(5.5f);  // the ad-supported build's loading bar takes five seconds
  ASSERT_EQ(E().scenes().GetActiveScene().name, "2.Exterior");
  EXPECT_EQ(MiniGameScreen::CanvasesAside(), 0);
  EXPECT_TRUE(At("/Main Camera/CharacterBar/BarCanvas")->GetComponent<eng::Canvas>()->enabled());
  Seconds(2.0f);  // the curtain opens
  EXPECT_EQ(ShellSettledCheck(E()), "");
}

// Whatever still holds the mini-game flag when the loading screen hands over (a game gone without
// giving it back), the next scene starts without it.
TEST_F(RepairGamesPlay, TheLoadingHandOverLowersTheMiniGameFlag) {
  Play("2.Exterior", 0.5f);
  GameManager::Instance().ForMiniGame = true;
  Loading::LoadingScene(5);
  Seconds(0.2f);
  ASSERT_EQ(E().scenes().GetActiveScene().name, "Loading");
  Seconds(5.3f);
  ASSERT_EQ(E().scenes().GetActiveScene().name, "6.Garage");
  EXPECT_FALSE(GameManager::Instance().ForMiniGame);
  // And the garage's games answer their markers.
  SceneObject* marker = At("/Room/Car/Marker");
  Seconds(CharacterBarController::kMoveSeconds);
  LookAt(marker->position().x);
  TapWorld(marker->position());
  EXPECT_TRUE(E().FindComponents<CarRepairMiniGame>().at(0)->GameStarted);
}

// The back key in the middle of a game leaves the room and nothing of the game stays held.
TEST_F(RepairGamesPlay, TheBackKeyMidGameLeavesAndGivesEverythingBack) {
  for (const GameStart& c : kGames) {
    SCOPED_TRACE(c.marker);
    TearDown();
    SetUp();
    Play(c.scene, CharacterBarController::kMoveSeconds + 0.1f);
    SceneObject* marker = At(c.marker);
    LookAt(marker->position().x);
    TapWorld(marker->position());
    ASSERT_TRUE(GameManager::Instance().ForMiniGame);
    Seconds(0.5f);
    PressBack();
    Seconds(2.0f);  // the curtain closes over the room, the next comes and settles
    EXPECT_NE(E().scenes().GetActiveScene().name, c.scene);
    ExpectAllGivenBack();
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A restless child on the garage and the house front: drags that pass over the start markers,
// taps on the markers in the middle of a drag (the finger lifts and comes down on the marker
// while the carried thing is still being let go), games opened and left by the back key half
// way. Whatever happens, once the finger is still nothing stays held.
class RestlessRepairGames : public RepairGamesPlay, public ::testing::WithParamInterface<std::string> {};

TEST_P(RestlessRepairGames, MarkersTappedMidDragAndBackPressedMidGameLeaveNothingHeld) {
  std::mt19937 rng(20270103);
  int gamesOpened = 0, leftMidGame = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    TearDown();
    SetUp();
    Play(GetParam(), CharacterBarController::kMoveSeconds + 0.1f);
    PlayInvariants invariants;
    invariants.SceneStarted(E());
    std::vector<RepairGame*> games = E().FindComponents<RepairGame>();
    ASSERT_FALSE(games.empty());
    std::vector<Interactable*> items;
    for (Interactable* it : E().FindComponents<Interactable>())
      if (!it->gameObject()->IsChildOf(eng::Camera::main()->gameObject())) items.push_back(it);
    ASSERT_FALSE(items.empty());
    for (int drag = 0; drag < 12; ++drag) {
      RepairGame* g = games[rng() % games.size()];
      SceneObject* marker = nullptr;
      for (const char* path : {"/Room/Car/Marker", "/Room/Cupboard/Closed/Marker",
                               "/Windows/RepairWindow/Marker", "/Windows/PlantWindow/Marker"})
        if (SceneObject* m = E().FindByPath(path); m && m->activeInHierarchy() && rng() % 2) marker = m;
      SceneObject* item = items[rng() % items.size()]->gameObject();
      if (!item->activeInHierarchy()) continue;
      LookAt(item->position().x);
      Vec3 from = item->position() + Vec3(0, 0.1f, 0);
      Vec3 to = marker ? marker->position() : from + Vec3(1.5f, 0.5f, 0);
      eng::test::TouchDownWorld(from);
      Frames(1);
      for (int i = 1; i <= 3; ++i) {
        eng::test::TouchMoveWorld(from + (to - from) * (i / 3.0f));
        Frames(1);
      }
      eng::test::TouchUpWorld(to);
      Frames(1);
      if (marker) TapWorld(marker->position());  // while the carried thing is being let go
      Seconds(0.6f);
      if (marker && !GameManager::Instance().ForMiniGame && rng() % 2) TapWorld(marker->position());
      if (MiniGameScreen::Held()) {
        ++gamesOpened;
        Seconds(static_cast<float>(rng() % 30) / 10.0f);  // some way into a step
        if (rng() % 2) {
          ++leftMidGame;
          PressBack();
          Seconds(2.0f);  // the curtain closes over the room, the next comes and settles
          ExpectAllGivenBack();
          break;  // the room is left; the next round comes back to it
        }
        for (RepairGame* r : games)
          if (r->Running()) {
            r->SetEnabled(false);
            Frames(1);
            r->SetEnabled(true);
          }
      }
      (void)g;
    }
    Seconds(2.0f);
    if (E().scenes().GetActiveScene().name == GetParam()) {
      EXPECT_EQ(invariants.Check(E()), "");
    }
    ExpectAllGivenBack();
  }
  EXPECT_GT(gamesOpened, 0) << "the script must really open the games";
  EXPECT_GT(leftMidGame, 0) << "and leave some of them by the back key";
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

INSTANTIATE_TEST_SUITE_P(Rooms, RestlessRepairGames, ::testing::Values("6.Garage", "2.Exterior"),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           return i.param.substr(i.param.find('.') + 1);
                         });

}  // namespace
}  // namespace game
