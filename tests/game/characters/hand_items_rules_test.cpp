// What the checker asks of a pair held in two hands and of a picture held in a hand.
#include "tests/scenes/RulesTestSupport.h"
#include "tests/scenes/SceneTestSupport.h"

namespace game::test {
namespace {

using eng::SceneProblems;
using eng::test::ProblemsAbout;

class HandItemsRulesTest : public eng::test::SceneTest {};

// One scene holds all the broken objects, so each problem must be tied to the right path. Left
// names Right, but Right names itself: Left is told that its partner does not point back, and
// Right that it needs the other item. Card is set up in a hand, while its Duck is active and
// stands at the root, so both faults are reported on Duck.
TEST_F(HandItemsRulesTest, EachBrokenObligationOfAPairOrAPictureIsNamed) {
  SceneProblems p = eng::test::RuleProblems(R"({"objects": [
    {"name": "Basket", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}, {"type": "Interactable"}],
     "children": [
       {"name": "Left", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"},
         {"type": "HandlingTwoItems", "MySecondBrother": {"ref": "../Right", "type": "HandlingTwoItems"}}]},
       {"name": "Right", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"},
         {"type": "HandlingTwoItems", "MySecondBrother": {"ref": "../Right", "type": "HandlingTwoItems"}, "startInHand": true}]}]},
    {"name": "Loose", "components": [{"type": "HandlingTwoItems"}]},
    {"name": "Hand", "children": [
       {"name": "Card", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"},
         {"type": "ForHandItemTapped", "ObjectToSwitch": {"ref": "/Duck", "type": "Interactable"}}]}]},
    {"name": "Duck", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}, {"type": "Interactable"}]},
    {"name": "Blank", "components": [{"type": "ForHandItemTapped"}]}
  ]})",
                                            "hands.json");
  struct Case {
    const char* path;
    const char* part;
  };
  const Case cases[] = {
      {"/Basket/Left", "the partner's MySecondBrother"},
      {"/Basket/Right", "the other item"},
      {"/Basket/Right", "startInHand needs a handPoint"},
      {"/Loose", "BoxCollider2D"},
      {"/Loose", "MySecondBrother"},
      {"/Duck", "must start inactive"},
      {"/Duck", "same hand"},
      {"/Blank", "ObjectToSwitch"},
      {"/Blank", "SpriteRenderer"},
  };
  // Exactly one match is wanted for each row, so a rule that reports the same fault twice fails as
  // well as one that stays silent. Objects with several faults have a row for each.
  for (const Case& c : cases)
    EXPECT_EQ(ProblemsAbout(p, c.path, c.part), 1) << c.path << ": " << c.part << "\n" << eng::test::Lines(p);
}

}  // namespace
}  // namespace game::test
