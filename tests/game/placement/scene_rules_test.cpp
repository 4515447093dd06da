// What the checker asks of play scenes: draggables, placing areas, ground and the scene's systems.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "tests/scenes/RulesTestSupport.h"
#include "tests/scenes/SceneTestSupport.h"

namespace game::test {
namespace {

using eng::SceneProblems;

class PlaySceneRulesTest : public eng::test::SceneTest {};

SceneProblems Check(const std::string& text) { return eng::test::RuleProblems(text, "room.json"); }

// Looks for a fragment of a message, so a scene may raise further problems and still satisfy its
// case.
bool Mentions(const SceneProblems& p, const std::string& part) {
  return eng::test::ProblemsWith(p, part) > 0;
}

/// A small play scene; each `$NAME` is replaced by a case's text (empty keeps the good form).
std::string Room(const std::string& groundWidth, const std::string& cupBox, const std::string& cupAreas,
                 const std::string& systems) {
  // The arguments are pasted into the JSON as they are, so each must be valid at its place:
  // groundWidth a bare number, cupBox an array of two numbers, cupAreas and systems
  // comma-separated objects without the outer brackets. The background is 20 wide and so spans x
  // -10 to 10, which a ground width of 20 just covers.
  return R"({"objects": [
    {"name": "Background", "components": [{"type": "SpriteRenderer", "sprite": "art/kitchen/wall_plain",
      "drawMode": "sliced", "size": [20, 10]}]},
    {"name": "Floor", "children": [
      {"name": "Ground", "tag": "Ground", "position": [0, -3.5],
       "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [)" +
         groundWidth + R"(, 3]}]}]},
    {"name": "Table", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [3, 1]},
      {"type": "PlacingObjectData", "arrayOfPoints": [{"ref": "./P0"}]}], "children": [{"name": "P0"}]},
    {"name": "Lamp", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "Cup", "components": [{"type": "SpriteRenderer", "sprite": "art/kitchen/cup"},
      {"type": "BoxCollider2D", "size": )" +
         cupBox + R"(},
      {"type": "Interactable", "arrayOfAreasToCollideWith": [)" +
         cupAreas + R"(]}]},
    {"name": "Systems", "components": [)" +
         systems + R"(], "children": [
      {"name": "Fx", "components": [{"type": "AudioSource"}]}, {"name": "Loop", "components": [{"type": "AudioSource"}]}]}
  ]})";
}

// The "./" paths start from the Systems object that holds these components, so Fx and Loop must
// stay its children; "/Background" starts from the scene's root.
const std::string kGoodSystems = R"({"type": "MainScript", "bgTransform": {"ref": "/Background"}},
  {"type": "ItemMover", "interactableLayer": ["InteractableObject"]},
  {"type": "SoundManager", "effectSource": {"ref": "./Fx", "type": "AudioSource"},
   "loopSource": {"ref": "./Loop", "type": "AudioSource"}})";
// Table carries a PlacingObjectData beside this collider, which Lamp lacks; that difference is
// what the accepted-area case relies on.
const std::string kTableArea = R"({"ref": "/Table", "type": "BoxCollider2D"})";

// This is the baseline for the cases below: if the good room itself raised problems, a match there
// would say little about the part that was changed.
TEST_F(PlaySceneRulesTest, AGoodRoomPasses) {
  SceneProblems p = Check(Room("20", "[0.6, 0.7]", kTableArea, kGoodSystems));
  EXPECT_TRUE(p.empty()) << eng::test::Lines(p);
}

TEST_F(PlaySceneRulesTest, EachBrokenObligationIsNamed) {
  // `what` only labels a failure, while `expected` must stay a literal piece of the checker's
  // message, so rewording that message means changing it here too.
  struct Case {
    const char* what;
    std::string scene;
    const char* expected;
  };
  // Every case changes one argument of the good room. A ground 12 wide centred on 0 reaches x -6
  // to 6 and leaves 4 uncovered at each side; the thin cup's box is 0.3 high instead of 0.7; and
  // the last case points bgTransform at Floor, which has no SpriteRenderer.
  const Case cases[] = {
      {"ground with a gap at the sides", Room("12", "[0.6, 0.7]", kTableArea, kGoodSystems),
       "do not cover the background from x -10 to 10"},
      {"a thin draggable", Room("20", "[0.6, 0.3]", kTableArea, kGoodSystems), "too small a target"},
      {"an accepted area that is no placing area",
       Room("20", "[0.6, 0.7]", R"({"ref": "/Lamp", "type": "BoxCollider2D"})", kGoodSystems),
       "(/Lamp) is not a placing area"},
      {"no drag controller",
       Room("20", "[0.6, 0.7]", kTableArea, R"({"type": "MainScript", "bgTransform": {"ref": "/Background"}},
         {"type": "SoundManager", "effectSource": {"ref": "./Fx", "type": "AudioSource"}, "loopSource": {"ref": "./Loop", "type": "AudioSource"}})"),
       "exactly one ItemMover"},
      {"a drag controller that sees no draggables",
       Room("20", "[0.6, 0.7]", kTableArea, R"({"type": "MainScript", "bgTransform": {"ref": "/Background"}},
         {"type": "ItemMover", "interactableLayer": ["Default"]},
         {"type": "SoundManager", "effectSource": {"ref": "./Fx", "type": "AudioSource"}, "loopSource": {"ref": "./Loop", "type": "AudioSource"}})"),
       "leaves out \"InteractableObject\""},
      {"a background without a picture",
       Room("20", "[0.6, 0.7]", kTableArea, R"({"type": "MainScript", "bgTransform": {"ref": "/Floor"}},
         {"type": "ItemMover", "interactableLayer": ["InteractableObject"]},
         {"type": "SoundManager", "effectSource": {"ref": "./Fx", "type": "AudioSource"}, "loopSource": {"ref": "./Loop", "type": "AudioSource"}})"),
       "SpriteRenderer"},
  };
  for (const Case& c : cases) {
    SceneProblems p = Check(c.scene);
    // A failed expectation does not end the loop, so one run reports every case that misses its
    // message, along with the problems that were found instead.
    EXPECT_TRUE(Mentions(p, c.expected))
        << c.what << ": expected a problem mentioning '" << c.expected << "', got:\n"
        << eng::test::Lines(p);
  }
}

}  // namespace
}  // namespace game::test
