// What the checker asks of switches, cyclers, dispensers, glasses and the juicer in scene files.
#include <iterator>

#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "tests/scenes/RulesTestSupport.h"
#include "tests/scenes/SceneTestSupport.h"

namespace game::test {
namespace {

using eng::SceneProblems;
using eng::test::ProblemsAbout;

// No scene is played here: each test writes a small scene as JSON, runs the checker over it and
// counts the problems by object path and by a part of the message.
class PropsRulesTest : public eng::test::SceneTest {};

// The file name is the same for all the tests here, since they tell problems apart by object path
// and message.
SceneProblems Check(const std::string& text) { return eng::test::RuleProblems(text, "props.json"); }

// Sound and broken props share one scene, so the test also shows that a fault in one prop is not
// reported on its neighbour.
TEST_F(PropsRulesTest, TapPropRulesNameThePropAndWhatItLacks) {
  // In a reference, "./" starts at the object that holds the component, "/" at the top of the
  // scene, and "." is the object itself. Lamp is the complete example; the others each lack
  // something or contradict themselves.
  SceneProblems p = Check(R"({"objects": [
    {"name": "Lamp", "components": [{"type": "BoxCollider2D"},
      {"type": "SwitcherObject", "arrayOfToTurnOn": [{"ref": "./Glow"}], "tappingSound": "sounds/click.wav"}],
     "children": [{"name": "Glow"}]},
    {"name": "DeadSwitch", "components": [{"type": "SwitcherObject", "isParticleSystemBased": true}]},
    {"name": "OnePicture", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"},
      {"type": "StateChangerObject", "arrayOfSpritesToChangeWith": ["art/kitchen/cup"]}]},
    {"name": "Store", "children": [{"name": "Cup", "components": [{"type": "SpriteRenderer"},
      {"type": "BoxCollider2D", "size": [0.6, 0.7]}, {"type": "Interactable"}]}]},
    {"name": "Rack", "components": [{"type": "BoxCollider2D"},
      {"type": "ObjectGenerator", "isGenerateInfinite": false, "tappingSound": "sounds/click.wav",
       "arrayOfObjectsHolding": [{"ref": "/Store/Cup"}, {"ref": "./Inside"}]}],
     "children": [{"name": "Base"}, {"name": "Loose"},
                  {"name": "Inside", "components": [{"type": "SpriteRenderer"},
                   {"type": "BoxCollider2D", "size": [0.6, 0.7]}, {"type": "Interactable"}]}]},
    {"name": "Tumbler", "tag": "Glass", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}]},
    {"name": "Cup2", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"},
      {"type": "FillingGlass", "MyFillingLayer": {"ref": ".", "type": "SpriteRenderer"}}]}
  ]})");
  // An empty part matches any message, so this asks for no problem at all on the lamp.
  EXPECT_EQ(ProblemsAbout(p, "/Lamp", ""), 0);
  EXPECT_EQ(ProblemsAbout(p, "/DeadSwitch", "BoxCollider2D"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/DeadSwitch", "tappingSound"), 1);
  // With isParticleSystemBased set, the switch needs particle systems instead of the
  // arrayOfToTurnOn list that the lamp uses.
  EXPECT_EQ(ProblemsAbout(p, "/DeadSwitch", "arrayOfParticleSystems"), 1);
  // A single picture gives nothing to change to, so a list that is merely not empty is still
  // refused.
  EXPECT_EQ(ProblemsAbout(p, "/OnePicture", "two or more"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/OnePicture", "tappingSound"), 1);
  // Inside is listed as stock and is also a child of the rack. A finite dispenser releases its
  // stock first and then its own children, so the object would come up twice.
  EXPECT_EQ(ProblemsAbout(p, "/Rack/Inside", "must not sit under its ObjectGenerator"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Rack", "instantiationPoint"), 1);
  // The rack's stock is finite, so its children after the first are released too, and one without
  // an Interactable could not be dragged.
  EXPECT_EQ(ProblemsAbout(p, "/Rack/Loose", "give it an Interactable"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Rack/Base", ""), 0) << "child 0 stays with the rack";
  // The rule works in both directions: a tagged glass needs the component, and Cup2 below, which
  // has the component, needs the tag.
  EXPECT_EQ(ProblemsAbout(p, "/Tumbler", "FillingGlass"), 1);
  // The juice level is shown by changing the height of a sliced picture, so the filling layer must
  // use that draw mode.
  EXPECT_EQ(ProblemsAbout(p, "/Cup2", "sliced"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Cup2", "tagged"), 1);
}

// The scene has the jug in the right place and most of the other parts wrong, so a passing rule is
// tested beside the failing ones.
TEST_F(PropsRulesTest, TheJuicerNeedsItsJugOnTheSpotAndTheFruitUnderTheLid) {
  // Spot holds the jug as its first child. Pour has a solid box and no JM, Image is not sliced,
  // and the lid names no area that it covers.
  SceneProblems p = Check(R"({"objects": [
    {"name": "Juicer", "components": [{"type": "BoxCollider2D"},
      {"type": "JucierMachine", "myChild": {"ref": "./Spot"}, "JucierChild": {"ref": "./Top"},
       "Cap": {"ref": "./Lid", "type": "LockerObject"}, "JUG": {"ref": "./Spot/Jug/Image"},
       "JUGCollider": {"ref": "./Spot/Jug/Pour"}, "juiceLayer": {"ref": "./Spot/Jug/Image"},
       "jucieLayeimages": ["art/kitchen/cup"]}],
     "children": [
       {"name": "Spot", "children": [{"name": "Jug", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"},
          {"type": "Interactable"}],
          "children": [{"name": "Image", "components": [{"type": "SpriteRenderer"}]},
                       {"name": "Pour", "components": [{"type": "BoxCollider2D"}, {"type": "CollisionForJuiceMachine"}]}]}]},
       {"name": "Top"},
       {"name": "Lid", "components": [{"type": "LockerObject", "isAngleBased": false,
          "CloseStateImage": {"ref": "./Shut"}, "OpenStateImage": [{"ref": "./Open"}],
          "openingSound": "sounds/click.wav", "closingSound": "sounds/click.wav"}],
        "children": [{"name": "Shut"}, {"name": "Open"}]}]}
  ]})");
  // One picture is given and still reported, so the list has to do more than exist.
  EXPECT_EQ(ProblemsAbout(p, "/Juicer", "jucieLayeimages"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Juicer", "ParticleColor"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Juicer", "JucierSound"), 1);
  // A lid pins only what lies in the areas it lists. Without Top among them, the fruit could be
  // pulled out during a run.
  EXPECT_EQ(ProblemsAbout(p, "/Juicer", "inner areas"), 1) << "the fruit's place is not under the lid";
  // Image serves as the juice layer here, and a run sets the height of that layer.
  EXPECT_EQ(ProblemsAbout(p, "/Juicer/Spot/Jug/Image", "sliced"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Juicer/Spot/Jug/Pour", "must be a trigger"), 1);
  EXPECT_EQ(ProblemsAbout(p, "/Juicer/Spot/Jug/Pour", "JM"), 2) << "unset, and so not this juicer";
  // A count of zero shows that the rule accepts a jug that is the first child of the spot.
  EXPECT_EQ(ProblemsAbout(p, "/Juicer", "first child must be the jug"), 0);
}

TEST_F(PropsRulesTest, DeskLampAndDecorationRulesNameWhatIsMissing) {
  // GoodPaper is the complete example. SolidPaper differs from it only in its collider not being a
  // trigger. Arm has its foreArm set, but to an object outside its upperArm, and a lowerLength of
  // exactly 0, which is refused because the length must be above 0.
  SceneProblems p = Check(R"({"objects": [
    {"name": "GoodPaper", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "isTrigger": true},
      {"type": "ForPaperCollision", "myChangingImages": ["art/kitchen/cup"]}]},
    {"name": "BarePaper", "components": [{"type": "ForPaperCollision"}]},
    {"name": "SolidPaper", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"},
      {"type": "ForPaperCollision", "myChangingImages": ["art/kitchen/cup"]}]},
    {"name": "LoosePencil", "tag": "Pencile", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Handle", "components": [{"type": "HingeMachinesObjects"}]},
    {"name": "Arm", "components": [{"type": "JointedArm", "target": {"ref": "/Handle"}, "upperArm": {"ref": "./U"},
       "foreArm": {"ref": "/Handle"}, "lowerLength": 0}], "children": [{"name": "U"}]},
    {"name": "Lights", "components": [{"type": "DacingLights"}]},
    {"name": "Star", "components": [{"type": "BlinkEffect"}]},
    {"name": "Card", "components": [{"type": "SpriteRenderer"}, {"type": "FlipImage"}]},
    {"name": "Car", "components": [{"type": "RollWhenLetGo"}]}
  ]})");
  // One expected problem: the object's path and a piece of the message.
  struct Want {
    const char* path;
    const char* part;
  };
  // The pieces are compared with the checker's own words, so "a Interactable" and "a
  // ActionHandler" have to stay spelled as the checker writes them.
  const Want wants[] = {{"/BarePaper", "needs a SpriteRenderer"},
                        {"/BarePaper", "needs a Collider2D"},
                        {"/BarePaper", "myChangingImages needs at least 1"},
                        {"/SolidPaper", "must be a trigger"},
                        {"/LoosePencil", "tagged 'Pencile' needs a Interactable"},
                        {"/Handle", "needs a Collider2D"},
                        {"/Handle", "needs a ActionHandler"},
                        {"/Handle", "IK_CCD must be set"},
                        {"/Arm", "foreArm must be a child of its upperArm"},
                        {"/Arm", "must be above 0"},
                        {"/Lights", "needs a SpriteRenderer"},
                        {"/Lights", "ColorToChange needs at least 1"},
                        {"/Star", "needs a SpriteRenderer"},
                        {"/Card", "faceSprite must be set"},
                        {"/Card", "backSprite must be set"},
                        {"/Car", "needs a Interactable"},
                        {"/Car", "rollSound must be set"}};
  // Each pair must be found exactly once, so a rule that reports the same fault twice fails as
  // well.
  for (const Want& w : wants) EXPECT_EQ(ProblemsAbout(p, w.path, w.part), 1) << w.path << ": " << w.part;
  EXPECT_EQ(ProblemsAbout(p, "/GoodPaper", ""), 0);
  // The table has 17 rows, so the scene must give 17 problems. A new rule that applies to one of
  // these objects needs a new row here, or this count fails.
  EXPECT_EQ(p.size(), std::size(wants)) << "nothing else is reported";
}

// This rule looks at the whole scene rather than at one object: a handler that is complete in
// itself is still reported when no controller is present.
TEST_F(PropsRulesTest, AnActionHandlerNeedsOneTouchControllerInItsScene) {
  const char* without = R"({"objects": [
    {"name": "Head", "components": [{"type": "BoxCollider2D"}, {"type": "ActionHandler"}]}]})";
  // The search goes by message alone, without an object path.
  EXPECT_EQ(eng::test::ProblemsWith(Check(without), "exactly one TouchController"), 1);
  const char* with = R"({"objects": [{"name": "Touch", "components": [{"type": "MainScript"}]},
    {"name": "Selector", "components": [{"type": "TouchController"}]},
    {"name": "Head", "components": [{"type": "BoxCollider2D"}, {"type": "ActionHandler"}]}]})";
  // The bare type name is searched for, which is wider than the phrase above, so any complaint
  // about the controller would fail this.
  EXPECT_EQ(eng::test::ProblemsWith(Check(with), "TouchController"), 0);
}

// Several of these rules follow a reference: Template and Juice are reported because another
// object uses them as something to copy.
TEST_F(PropsRulesTest, TheReactivePropsThreadsAndTheVendingMachineEachNameWhatTheyLack) {
  // Template has its line and both points but is active and untagged. Machine lists two items and
  // only one object to generate, so the lists do not pair up, and its maxCopies of 0 would allow
  // no copy.
  SceneProblems p = Check(R"({"objects": [
    {"name": "Toilet", "components": [{"type": "Flush"}]},
    {"name": "Bath", "components": [{"type": "BoxCollider2D"}, {"type": "ForBublleMachine"}]},
    {"name": "Fireplace", "components": [{"type": "ForFireArea"}]},
    {"name": "Stand", "components": [{"type": "HandlingSoundsOfInstruments", "instrumentNames": ["Guitar"]}]},
    {"name": "Thread", "tag": "Thread", "components": [{"type": "ThreadRenderer"}]},
    {"name": "Line", "components": [{"type": "LineDraw"}]},
    {"name": "Template", "components": [{"type": "LineRenderer"},
      {"type": "ThreadRenderer", "arrayOfThreadPoints": [{"ref": "./A"}, {"ref": "./B"}]}],
     "children": [{"name": "A"}, {"name": "B"}]},
    {"name": "Kite", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"},
      {"type": "AttacherObjects", "ThreadTemplate": {"ref": "/Template"}, "threadWidth": 0}, {"type": "ThreadHandler"}]},
    {"name": "Juice", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}, {"type": "Interactable"}]},
    {"name": "Machine", "components": [{"type": "VendingMachine", "maxCopies": 0,
      "ItemsInMachine": [{"ref": "./Icon", "type": "BoxCollider2D"}, {"ref": "./Icon", "type": "BoxCollider2D"}],
      "ObjectsToGenerate": [{"ref": "/Juice"}], "ButtonToGenerate": {"ref": "./Icon"}}],
     "children": [{"name": "Icon", "components": [{"type": "BoxCollider2D"}]}]}
  ]})");
  struct Case {
    const char* path;
    const char* part;
  };
  // The piece ".Fire must" begins with a dot so that it matches the field and not the start of the
  // object's name, Fireplace. Likewise "as long as each other" is expected on two objects, and the
  // path keeps them apart.
  const Case cases[] = {
      {"/Toilet", "BoxCollider2D"},        {"/Toilet", "waterLayer"},
      {"/Toilet", "FlushSound"},           {"/Bath", "myBubbles"},
      {"/Bath", "must be a trigger"},      {"/Fireplace", "Collider2D"},
      {"/Fireplace", ".Fire must"},        {"/Fireplace", "checkForChild"},
      {"/Stand", "as long as each other"}, {"/Thread", "LineRenderer"},
      {"/Thread", "arrayOfThreadPoints"},  {"/Line", "StartingPoint"},
      {"/Kite", "startingStaticPoint"},    {"/Kite", "threadWidth"},
      {"/Template", "must be inactive"},   {"/Template", "tagged \"Thread\""},
      {"/Machine", "maxCopies"},           {"/Machine", "as long as each other"},
      {"/Machine", "SpriteRenderer"},      {"/Machine", "dropSound"},
      {"/Juice", "must be inactive"},
  };
  // Unlike the decorations test, this one does not check the total, so further problems in the
  // scene go unnoticed. On a failure the full list is printed, which shows how the message reads
  // now.
  for (const Case& c : cases)
    EXPECT_EQ(ProblemsAbout(p, c.path, c.part), 1) << c.path << ": " << c.part << "\n" << eng::test::Lines(p);
}

}  // namespace
}  // namespace game::test
