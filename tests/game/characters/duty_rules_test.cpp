// The duties of every play scene, as the scene checker states them: the character bar hangs under
// the camera, the first view shows a whole character from 16:9 to 21:9 (at least part of one on
// 4:3), the room is at least 24
// units wide with the first view inside it, and nothing a child taps (a carryable thing, a tap
// prop) starts under a screen button, with the character bar closed or open.
// One small play scene, broken once per duty; each problem names the object and the fix.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/Harness.h"
#include "tests/scenes/RulesTestSupport.h"

namespace game::test {
namespace {

using eng::SceneProblems;
using eng::test::Lines;
using eng::test::ProblemsAbout;
using eng::test::ProblemsWith;

class DutyRulesTest : public eng::test::EngineTest {};

/// What a case changes in the good scene (empty keeps the good form).
struct Room {
  std::string cameraX = "0";
  bool barUnderCamera = true;
  std::string width = "30";
  std::string kidX = "1";
  std::string cup = "[3, -3]";
  std::string kidInBar = "false";
  std::string lamp;  // where a tap prop stands ("" for none)
  bool gearHiddenWhileOpen = false;
};

/// The bar, 3 units high (the open bar lowers the camera by that much), with its toggle button at
/// the bottom-left corner (150 x 150 canvas units, its middle 100 units in from each edge, on a
/// canvas of 1080 units high), which rises by 324 canvas units (3 units) with the open bar.
std::string Bar(bool gearHidden) {
  return std::string(R"({"name": "CharacterBar", "components": [
    {"type": "SpriteRenderer", "sprite": "art/ui/bar", "drawMode": "sliced", "size": [14, 3]},
    {"type": "CharacterBarController", "characterPanelTransform": {"ref": "./BarCanvas/BarButton"},
     "ButtonYPositionWithHiddenPanel": 100, "ButtonYPositionWithShowingPanel": 424)") +
         (gearHidden ? R"(, "hiddenWhileOpen": [{"ref": "/Settings/GearCanvas/Gear"}])" : "") + R"(}],
  "children": [{"name": "BarCanvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "BarButton", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "anchoredPosition": [100, 100], "size": [150, 150]}, {"type": "UIImage"}, {"type": "UIButton"}]}]}]})";
}

/// The gear in the top-left corner, as big and as far in as the bar's button.
constexpr const char* kGear = R"({"name": "Settings", "children": [{"name": "GearCanvas",
  "components": [{"type": "Canvas"}], "children": [{"name": "Gear", "components": [{"type": "UIRect",
    "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [100, -100], "size": [150, 150]},
    {"type": "UIImage"}, {"type": "UIButton"}]}]}]})";

std::string Scene(const Room& c) {
  const std::string bar = Bar(c.gearHiddenWhileOpen);
  const std::string lamp =
      c.lamp.empty() ? "" : R"(, {"name": "Lamp", "position": )" + c.lamp + R"(, "components": [
      {"type": "SpriteRenderer", "sprite": "art/kitchen/cup"}, {"type": "BoxCollider2D", "size": [1, 1]},
      {"type": "StateChangerObject"}]})";
  return R"({"objects": [
    {"name": "Main Camera", "position": [)" +
         c.cameraX + R"(, 0, -10], "tag": "MainCamera",
     "components": [{"type": "Camera", "orthographicSize": 5}], "children": [)" +
         (c.barUnderCamera ? bar : "") + R"(]},)" + (c.barUnderCamera ? "" : bar + ",") + R"(
    {"name": "Systems", "components": [{"type": "MainScript", "bgTransform": {"ref": "/Background"}}]},
    {"name": "Background", "components": [{"type": "SpriteRenderer", "sprite": "art/kitchen/wall_plain",
      "drawMode": "sliced", "size": [)" +
         c.width + R"(, 10]}]},
    {"name": "Kid", "tag": "Character", "position": [)" +
         c.kidX + R"(, -2], "components": [{"type": "SpriteRenderer", "sprite": "art/kitchen/cup"},
      {"type": "CharacterManager", "isInCharacterBar": )" +
         c.kidInBar + R"(}]},
    {"name": "Cup", "position": )" +
         c.cup + R"(, "components": [{"type": "SpriteRenderer", "sprite": "art/kitchen/cup"},
      {"type": "BoxCollider2D"}, {"type": "Interactable"}]},
    )" + std::string(kGear) +
         lamp + R"(
  ]})";
}

/// The duties' problems only (the small scene leaves out much that other rules want).
SceneProblems Duties(const Room& c) {
  SceneProblems out;
  for (const auto& p : eng::test::RuleProblems(Scene(c), "room.json"))
    for (const char* part : {"main camera", "first view", "units wide", "screen button"})
      if (p.message.find(part) != std::string::npos) {
        out.push_back(p);
        break;
      }
  return out;
}

TEST_F(DutyRulesTest, TheGoodRoomMeetsEveryDuty) {
  SceneProblems p = Duties(Room{});
  EXPECT_TRUE(p.empty()) << Lines(p);
}

TEST_F(DutyRulesTest, EachBrokenDutyNamesTheObjectAndTheFix) {
  struct Case {
    const char* what;
    Room room;
    const char* object;  // the object the problem is about ("" for the file)
    const char* says;
    int count;  // problems expected
  };
  Room barOutside, kidAway, kidAtTheEdge, kidCut, narrow, cameraAtTheEdge, cupUnderButton, kidParked,
      lampUnderGear, lampUnderOpenGear;
  barOutside.barUnderCamera = false;
  kidAway.kidX = "12";                  // beyond even the 21:9 view (x -11.7 to 11.7)
  kidAtTheEdge.kidX = "7.5";            // inside 16:9 (x -8.9 to 8.9), beyond 4:3 (x -6.7 to 6.7)
  kidCut.kidX = "8.8";                  // across the 16:9 edge (8.9): only part of the kid shows
  narrow.width = "20";                  // and a 16:9 and 21:9 view runs past it
  cameraAtTheEdge.cameraX = "5";        // 4:3 (to 11.7) and 16:9 (to 13.9) fit; 21:9 reaches 16.7
  cupUnderButton.cup = "[-8.0, -4.1]";  // under the button's middle on a 16:9 screen
  kidParked.kidInBar = "true";          // no character in the room: nothing to show
  lampUnderGear.lamp = "[-8.0, 4.1]";   // under the gear's middle on a 16:9 screen, bar closed
  // Clear of the gear with the bar closed; the open bar lowers the view 3 units, and on a 16:9
  // screen the lamp shows where the gear is (x -8.0, y 4.1); 4:3 leaves it out, 21:9 beside it.
  lampUnderOpenGear.lamp = "[-8.0, 1.1]";
  const Case cases[] = {
      {"the bar outside the camera", barOutside, "/CharacterBar",
       "must be a child of the main camera ('/Main Camera')", 1},
      {"no character in any first view", kidAway, "/Main Camera", "shows no whole character: move '/Kid'", 2},
      {"no character at all in the 4:3 view", kidAway, "/Main Camera",
       "on a 4:3 screen (1024x768) the first view (x -6.7 to 6.7) shows no character at all: move '/Kid'", 1},
      {"no character in the 4:3 view", kidAtTheEdge, "/Main Camera",
       "on a 4:3 screen (1024x768) the first view", 1},
      {"a character cut at the 16:9 edge", kidCut, "/Main Camera", "on a 16:9 screen (1280x720)", 1},
      {"a narrow room", narrow, "/Background", "the room is 20.0 units wide", 1},
      {"the narrow room's view runs past it", narrow, "/Main Camera", "runs past the room", 1},
      {"the camera near the room's end", cameraAtTheEdge, "/Main Camera",
       "on a 21:9 screen (2520x1080) the first view (x -6.7 to 16.7) runs past the room", 1},
      {"a cup under the bar's button", cupUnderButton, "/Cup",
       "starts under the screen button '/Main Camera/CharacterBar/BarCanvas/BarButton'", 1},
      {"a tap prop under the gear", lampUnderGear, "/Lamp",
       "starts under the screen button '/Settings/GearCanvas/Gear' on a 16:9 screen (1280x720): ", 1},
      {"a tap prop under the gear once the bar is open", lampUnderOpenGear, "/Lamp",
       "starts under the screen button '/Settings/GearCanvas/Gear' on a 16:9 screen (1280x720) with the "
       "character bar open",
       1},
  };
  for (const Case& c : cases) {
    SceneProblems p = Duties(c.room);
    EXPECT_EQ(ProblemsAbout(p, c.object, c.says), c.count) << c.what << ":\n" << Lines(p);
  }
  // The open bar that hides the gear leaves the lamp clear.
  Room gearAside = lampUnderOpenGear;
  gearAside.gearHiddenWhileOpen = true;
  EXPECT_EQ(ProblemsWith(Duties(gearAside), "screen button"), 0) << Lines(Duties(gearAside));
  // With every character parked in the bar there is nobody to show: no problem of the first view.
  EXPECT_EQ(ProblemsWith(Duties(kidParked), "first view"), 0) << Lines(Duties(kidParked));
}

}  // namespace
}  // namespace game::test
