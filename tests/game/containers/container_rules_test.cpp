// What the checker asks of lockers and the other containers in scene files.
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "tests/scenes/RulesTestSupport.h"
#include "tests/scenes/SceneTestSupport.h"

namespace game::test {
namespace {

using eng::SceneProblems;
using eng::test::ProblemsAbout;

class ContainerRulesTest : public eng::test::SceneTest {};

SceneProblems Check(const std::string& text) { return eng::test::RuleProblems(text, "containers.json"); }

// The pair is pasted into a component as its last fields, so it carries no comma at its end. The
// text before it must end with a comma, and the text after it must close the object.
constexpr const char* kSounds = R"("openingSound": "sounds/click.wav", "closingSound": "sounds/click.wav")";

// Flawed lockers share one scene with a correct one, and a problem is looked up by the object's
// path plus a piece of its message. Expecting exactly 1 also catches a rule that reports the same
// flaw twice.
TEST_F(ContainerRulesTest, LockerRulesNameTheLockerAndWhatItLacks) {
  // One operand has to be a std::string, since + cannot join two bare character pointers.
  std::string s = kSounds;
  SceneProblems p = Check(R"({"objects": [
    {"name": "Shelf", "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "PlacingObjectData"}],
     "children": [{"name": "Pebble", "components": [{"type": "SpriteRenderer"}]}]},
    {"name": "Plain", "components": [{"type": "BoxCollider2D"}]},
    {"name": "GoodDoor", "components": [{"type": "BoxCollider2D"},
      {"type": "LockerObject", "rotationAngleY": 70, )" +
                          s + R"(}]},
    {"name": "NoBox", "components": [{"type": "LockerObject", "rotationAngleY": 70, )" +
                          s + R"(}]},
    {"name": "Ajar", "rotation": [0, 10, 0], "components": [{"type": "BoxCollider2D"},
      {"type": "LockerObject", "rotationAngleY": 20, )" +
                          s + R"(}]},
    {"name": "Carrier", "components": [{"type": "BoxCollider2D"},
      {"type": "LockerObject", "rotationAngleY": 70, "arrayOfAreaUnderConsidration": [{"ref": "./Inner"}], )" +
                          s + R"(}],
     "children": [{"name": "Inner", "components": [{"type": "BoxCollider2D", "isTrigger": true},
                   {"type": "PlacingObjectData", "arrayOfPoints": [{"ref": "./P"}]}],
                   "children": [{"name": "P"}]}]},
    {"name": "Fridge", "components": [{"type": "LockerObject", "isAngleBased": false, "isColliderBased": true,
      "CloseStateImage": {"ref": "./Shut"}, "arrayOfAreaUnderConsidration": [{"ref": "/Shelf"}, {"ref": "/Plain"}], )" +
                          s + R"(}],
     "children": [{"name": "Shut", "components": [{"type": "SpriteRenderer"}]}]},
    {"name": "Mute", "components": [{"type": "BoxCollider2D"}, {"type": "LockerObject", "rotationAngleY": 70}]}
  ]})");
  EXPECT_EQ(ProblemsAbout(p, "/GoodDoor", ""), 0);
  EXPECT_EQ(ProblemsAbout(p, "/NoBox", "BoxCollider2D"), 1);
  // Ajar rests at 10 degrees and opens to 20, so its two states lie just 10 degrees apart, while
  // the other doors go from 0 to 70.
  EXPECT_EQ(ProblemsAbout(p, "/Ajar", "within 20 degrees"), 1);
  // Inner is a child of the door that locks it and would turn along with it. The problem is filed
  // under the area, not under the locker.
  EXPECT_EQ(ProblemsAbout(p, "/Carrier/Inner", "put it on the cupboard"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Fridge", "OpenStateImage is empty"), 1);
  // Being collider based, the fridge needs a collider on its picture, and Shut has a sprite alone.
  EXPECT_EQ(ProblemsAbout(p, "/Fridge/Shut", "has no Collider2D"), 1);
  // The index counts from 0: entry 0 is the valid Shelf, entry 1 is Plain, which has a box but no
  // PlacingObjectData.
  EXPECT_EQ(ProblemsAbout(p, "/Fridge", "arrayOfAreaUnderConsidration[1] (/Plain) is not a placing area"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Shelf/Pebble", "not an Interactable"), 1);
  // Mute has a box and a usable angle, so its missing sounds are what is left to report, one
  // problem for each.
  EXPECT_EQ(ProblemsAbout(p, "/Mute", "openingSound"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Mute", "closingSound"), 1);
}

TEST_F(ContainerRulesTest, OvenCurtainCellDoorAndGuardRulesNameWhatIsWrong) {
  std::string s = kSounds;
  SceneProblems p = Check(R"({"objects": [
    {"name": "Shelf", "components": [{"type": "BoxCollider2D", "isTrigger": true},
      {"type": "PlacingObjectData", "arrayOfPoints": [{"ref": "./P"}]}], "children": [{"name": "P"}]},
    {"name": "Door", "components": [{"type": "LockerObject", "isAngleBased": false, "CloseStateImage": {"ref": "./Shut"},
      "OpenStateImage": [{"ref": "./Shut"}], "arrayOfAreaUnderConsidration": [{"ref": "/Shelf"}], )" +
                          s + R"(}],
     "children": [{"name": "Shut", "components": [{"type": "BoxCollider2D", "size": [2, 1]}]}]},
    {"name": "Stray", "components": [{"type": "ForHandlingLockerOnReset", "myLocker": {"ref": "/Door", "type": "LockerObject"}}]},
    {"name": "Oven", "position": [0, 0.5], "components": [{"type": "BoxCollider2D", "size": [2, 0.6]},
      {"type": "ForBaking", "OvenPlacingArea": {"ref": "/Stray"}, "ovenDoor": {"ref": "/Door", "type": "LockerObject"}}]},
    {"name": "Curtain", "components": [{"type": "CurtainHandler", "CurtainObject": {"ref": "./Panel"},
      "OpenClip": "anims/cup_wiggle.json", "CloseClip": "anims/cup_wiggle.json", )" +
                          s + R"(}],
     "children": [{"name": "Panel", "components": [{"type": "SpriteRenderer"}, {"type": "AnimationPlayer"}]}]},
    {"name": "Cage", "components": [{"type": "CellDoorHandler", "OpenState": {"ref": "./A", "type": "BoxCollider2D"},
      "CloseState": {"ref": "./B", "type": "BoxCollider2D"}, "Gate": {"ref": "./A"}, "GreenLight": {"ref": "./A"},
      "Redight": {"ref": "./B"}, "OpenSound": "sounds/click.wav", "CloseSound": "sounds/click.wav"}],
     "children": [{"name": "A", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
                  {"name": "B", "position": [0.5, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]}
  ]})");
  // Door locks Shelf, and Stray is a separate object that names Door as its locker.
  EXPECT_EQ(ProblemsAbout(p, "/Stray", "not on an inner area of /Door"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Oven", "BakedChicken"), 1);
  // The oven points at Stray, which is not in the door's list of areas either.
  EXPECT_EQ(ProblemsAbout(p, "/Oven", "OvenPlacingArea is not on an inner area"), 1);
  // The oven's box is 0.6 high around y 0.5, so it spans 0.2 to 0.8; the door's picture spans -0.5
  // to 0.5. They share the strip from 0.2 to 0.5.
  EXPECT_EQ(ProblemsAbout(p, "/Oven", "overlaps the touch area of its door"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Curtain/Panel", "scale 1"), 1);
  // A spans -0.5 to 0.5 and B, half a unit to the right, spans 0 to 1, so the two touch areas
  // share half their width.
  EXPECT_EQ(ProblemsAbout(p, "/Cage", "overlap"), 1);
}

}  // namespace
}  // namespace game::test
