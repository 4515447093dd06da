// Play scripts on the rooms' newest props: the bathroom behind the bedroom's door (the flush, the
// bath's bubbles, the pairs and the duck card), the living room's fireplace and radio, the
// garden's kite and the garage's vending machine.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/HandlingTwoItems.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/props/AttacherObjects.h"
#include "game/props/ForBublleMachine.h"
#include "game/props/ForFireArea.h"
#include "game/props/HandlingSoundsOfInstruments.h"
#include "game/props/ThreadRenderer.h"
#include "game/props/VendingMachine.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

// Plays the rooms with simulated touches and keys, then reads the outcome from scene objects,
// particle systems, audio voices and the static locks. Each test loads its room with Play before
// it looks anything up. Most steps then follow one path: LookAt sets the camera, TapAt or Carry
// acts, Seconds lets the reaction run, and the expectations are read. The waits are part of the
// check, since many effects must be seen while they last or after they have ended. Each test
// closes by demanding that the log counted no problem.
class NewPropsPlay : public PlaySceneTest {
 protected:
  // Down and up go out in separate frames, so the press is handled before the release arrives. The
  // settle time is picked by the caller to suit the reaction: 1.6 s for the vending machine's
  // drop, but only 0.05 s for the bath's short splash.
  void TapAt(Vec3 at, float settle = 0.1f) {
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchUpWorld(at);
    Frames(1);
    Seconds(settle);
  }
  // Sets the camera outright instead of swiping, so no camera gesture mixes into the test. The
  // frame afterwards lets the scene run once with the new view before the next touch.
  void LookAt(float x) {
    At("/Main Camera")->SetPosition({x, 0, -10});
    Frames(1);
  }
  // Uses the middle of the collider rather than the object's position, because the box that takes
  // the touch may be offset from the pivot. The object must carry a BoxCollider2D.
  Vec3 BoxCentre(SceneObject* o) {
    eng::Bounds b = o->GetComponent<eng::BoxCollider2D>()->bounds();
    return {b.center().x, b.center().y, 0};
  }
  // Looks for part of a clip name among the mixer's present voices, so it answers what is sounding
  // now, whereas PlayCount also counts sounds that have ended.
  bool Hearing(const std::string& part) {
    for (const auto& v : E().audio().voices())
      if (v.clipName.find(part) != std::string::npos) return true;
    return false;
  }
  // The locks and the selected item are static, so they are not tied to one object or room: a
  // gesture that failed to clear one would carry over into the next. EXPECT rather than ASSERT
  // reports all three at once.
  void ExpectNothingHeld() {
    EXPECT_FALSE(ItemMover::stop);
    EXPECT_FALSE(CameraController::stop);
    EXPECT_EQ(ItemMover::selectedItem.get(), nullptr);
  }
};

TEST_F(NewPropsPlay, TheBedroomsDoorLeadsIntoTheBathroomAndItsDoorAndBackKeyLeadBack) {
  // Waits a tenth of a second longer than the character bar's move time before anything is
  // touched.
  Play("4.BedRoom", CharacterBarController::kMoveSeconds + 0.1f);
  LookAt(-8);
  TapAt(At("/BathroomDoor/Closed")->position(), 0.3f);
  // The arrow sits under the door's canvas and must be active before it can be tapped; without it
  // the rest of the trip means nothing, so the test stops here.
  ASSERT_TRUE(At("/BathroomDoor/DoorCanvas/ToBathroom")->activeSelf()) << "the open door shows its arrow";
  Tap("/BathroomDoor/DoorCanvas/ToBathroom");
  Seconds(2.5f);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "7.Bathroom");
  Seconds(0.5f);
  // The key stays down for two frames before it is let go, so the press is seen as held and then
  // released.
  eng::test::KeyDown(eng::KeyCode::Back);
  Frames(2);
  eng::test::KeyUp(eng::KeyCode::Back);
  Seconds(3.0f);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "4.BedRoom") << "the back key goes back to the bedroom";
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

// Starts each of its tests in the bathroom. The base SetUp runs first and the room is played on
// top of it.
class BathroomPlay : public NewPropsPlay {
 protected:
  void SetUp() override {
    NewPropsPlay::SetUp();
    Play("7.Bathroom", CharacterBarController::kMoveSeconds + 0.1f);
  }
};

TEST_F(BathroomPlay, TheToiletFlushesAndTheBubblesTakeTheColourOfWhatIsPutInTheBath) {
  LookAt(-5);
  SceneObject* toilet = At("/Bathroom/Toilet");
  // The swirl is looked at about 0.2 s after the tap and again 2 s later, so it has to start
  // promptly and also end by itself.
  TapAt(BoxCentre(toilet), 0.2f);
  EXPECT_TRUE(At("/Bathroom/Toilet/Swirl")->activeSelf()) << "the water swirls";
  EXPECT_TRUE(Hearing("flush"));
  Seconds(2.0f);
  EXPECT_FALSE(At("/Bathroom/Toilet/Swirl")->activeSelf());
  ExpectNothingHeld();
  // The towel changes its colour, the mirror twinkles.
  auto* towel = At("/Bathroom/TowelRail")->GetComponent<eng::SpriteRenderer>();
  // A copy of the path, because the same renderer is read again after the tap and would otherwise
  // be compared with itself.
  const std::string before = towel->sprite.path();
  TapAt(BoxCentre(At("/Bathroom/TowelRail")), 0.1f);
  EXPECT_NE(towel->sprite.path(), before);
  LookAt(0);
  TapAt(BoxCentre(At("/Bathroom/Mirror")), 0.1f);
  EXPECT_TRUE(At("/Bathroom/Mirror/Twinkle")->activeSelf());
  ExpectNothingHeld();

  LookAt(4);
  auto* bubbles = At("/Bathroom/Bath/BubbleMachine/Bubbles")->GetComponent<eng::ParticleSystem>();
  auto* machine = At("/Bathroom/Bath/BubbleMachine")->GetComponent<ForBublleMachine>();
  EXPECT_TRUE(bubbles->isPlaying()) << "the bath bubbles from the start";
  SceneObject* boat = At("/Toys/Boat");
  // The boat goes in first and sets the colour. The duck follows one unit to the right and must
  // leave that colour alone, so the order of the two carries matters.
  Carry(boat, At("/Bathroom/Bath/InBath")->position());
  Seconds(0.6f);
  EXPECT_EQ(bubbles->startColor, machine->BlueColor) << "the blue boat's bubbles";
  EXPECT_TRUE(boat->IsChildOf(At("/Bathroom/Bath/InBath"))) << "it floats in the bath";
  SceneObject* duck = At("/Toys/Duck");
  Carry(duck, At("/Bathroom/Bath/InBath")->position() + Vec3(1.0f, 0, 0));
  Seconds(0.6f);
  EXPECT_EQ(bubbles->startColor, machine->BlueColor) << "the yellow duck keeps the colour";
  ExpectNothingHeld();
  // A tap on the bath's side splashes: a burst of bubbles with a pop, and nothing is picked up.
  auto* splash = At("/Bathroom/Bath/Splash")->GetComponent<eng::ParticleSystem>();
  // The splash has to be idle beforehand, or finding it playing after the tap would prove nothing.
  EXPECT_FALSE(splash->isPlaying());
  // Clears the counters so that the single pop expected below can only come from this tap.
  E().audio().ResetPlayCounts();
  TapAt(At("/Bathroom/Bath")->position() + Vec3(-1.2f, 0.5f, 0), 0.05f);
  EXPECT_TRUE(splash->isPlaying()) << "the bath splashes";
  EXPECT_EQ(E().audio().PlayCount("bubble_pop"), 1);
  ExpectNothingHeld();
  EXPECT_TRUE(boat->IsChildOf(At("/Bathroom/Bath/InBath"))) << "the boat floats on";
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(BathroomPlay, ThePairsGoBackTogetherAndTheDuckCardBecomesTheDuck) {
  // Found by name instead of by path, since the maracas change parent between the girl's hands and
  // the basket.
  SceneObject* left = E().FindObject("MaracaLeft");
  SceneObject* right = E().FindObject("MaracaRight");
  ASSERT_TRUE(left && right);
  ASSERT_TRUE(left->GetComponent<HandlingTwoItems>()->isHanded) << "the girl holds her maracas";
  // The press is split from the release so that the object which took it can be read while the
  // finger is down. Only the left maraca is touched; the right one has to follow it home.
  eng::test::TouchDownWorld(left->position());
  Frames(1);
  SceneObject* pressed = E().physics().pressed();
  EXPECT_EQ(pressed, left) << (pressed ? pressed->Path() : std::string("nothing")) << " took the press";
  eng::test::TouchUpWorld(left->position());
  Seconds(1.0f);
  EXPECT_EQ(left->parent(), At("/Pairs/MaracaBasket"));
  EXPECT_EQ(right->parent(), At("/Pairs/MaracaBasket")) << "both went back";
  ExpectNothingHeld();
  // The basket given to the girl: she takes them again.
  SceneObject* basket = At("/Pairs/MaracaBasket");
  Carry(basket, E().FindObject("Girl")->Find("PlacingObjectForLeftHand")->position());
  Seconds(0.8f);
  EXPECT_TRUE(left->GetComponent<HandlingTwoItems>()->isHanded);
  ExpectNothingHeld();

  // The boy's card: a tap brings the real duck into the finger.
  SceneObject* hand = E().FindObject("Boy")->Find("PlacingObjectForLeftHand")->Find("Point");
  SceneObject* card = hand->Find("DuckCard");
  SceneObject* realDuck = hand->Find("Duck");
  ASSERT_TRUE(card && realDuck);
  Vec3 at = card->position();
  // The touch lands on the card, yet the item in the finger must be the real duck, a different
  // object under the same hand.
  eng::test::TouchDownWorld(at);
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), realDuck) << "the duck, not the boy";
  Vec3 to = At("/Bathroom/Bath/InBath")->position();
  // Six even moves with a frame each, so the drag passes through points on the way: i = 3 lies
  // halfway. The float divisor matters, as whole-number division would give 0 until the last step.
  for (int i = 1; i <= 6; ++i) {
    eng::test::TouchMoveWorld(at + (to - at) * (i / 6.0f));
    Frames(1);
  }
  eng::test::TouchUpWorld(to);
  Seconds(0.7f);
  EXPECT_TRUE(realDuck->IsChildOf(At("/Bathroom/Bath/InBath"))) << "the real duck swims in the bath";
  ExpectNothingHeld();
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(NewPropsPlay, TheFireplaceLightsWithTheLighterOnceALogLiesOnItsGrateAndTheRadioPlaysOnItsShelf) {
  Play("3.KitchenLiving", 1.0f);
  LookAt(10);
  auto* fire = At("/Hearth/Fireplace")->GetComponent<ForFireArea>();
  SceneObject* lighter = At("/Hearth/Lighter");
  Vec3 hearth = BoxCentre(At("/Hearth/Fireplace"));
  // The lighter comes to the bare grate first and must fail, which shows that the later flame
  // depends on the log and not on the lighter alone.
  Carry(lighter, hearth);
  Seconds(1.2f);
  EXPECT_FALSE(fire->Fire->isEmitting()) << "no wood, no fire";
  Carry(At("/Hearth/Log1"), At("/Hearth/Fireplace/Grate")->position());
  Seconds(0.6f);
  EXPECT_TRUE(fire->WoodLies());
  Carry(lighter, hearth);
  Seconds(0.3f);
  EXPECT_TRUE(fire->Fire->isEmitting()) << "the log burns";
  Seconds(1.0f);  // the lighter falls back to the floor
  ExpectNothingHeld();

  SceneObject* radio = At("/Hearth/Radio");
  EXPECT_FALSE(Hearing("radio_loop"));
  // Let go half a unit above the shelf, the radio must still end up as a child of the shelf's own
  // spot.
  Carry(radio, At("/Hearth/RadioShelf/Top")->position() + Vec3(0, 0.5f, 0));
  Seconds(0.6f);
  EXPECT_EQ(radio->parent(), At("/Hearth/RadioShelf/Top/RadioSpot"));
  EXPECT_TRUE(Hearing("radio_loop")) << "on its shelf the radio plays";
  E().settings().SetInt("Volume", 0);
  Frames(2);
  EXPECT_FALSE(Hearing("radio_loop")) << "silent with the music switched off";
  // Turns the music back on so the muted setting does not outlast this check.
  E().settings().SetInt("Volume", 1);
  ExpectNothingHeld();
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(NewPropsPlay, TheKiteStaysOnItsThreadAndFliesBackHome) {
  Play("2.Exterior", CharacterBarController::kMoveSeconds + 0.1f);
  SceneObject* kite = At("/Kite/PinkKite");
  auto* a = kite->GetComponent<AttacherObjects>();
  const Vec3 home = kite->position();
  SceneObject* grip = kite->Find("Grip");
  SceneObject* tie = At("/Kite/Post/Tie");
  ASSERT_TRUE(a->threadUsing);
  Vec3 from = home;
  eng::test::TouchDownWorld(from);
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), kite);
  // The finger runs to 15 units left and 3 down, about 15.3 from home, while the kite is held to
  // its thread. The length is measured in x and y on each frame, so a brief overstretch is caught
  // too; 1e-3 allows for rounding.
  for (int i = 1; i <= 30; ++i) {
    eng::test::TouchMoveWorld(from + Vec3(-0.5f * i, -0.1f * i, 0));
    Frames(1);
    Vec3 d = grip->position() - tie->position();
    EXPECT_LE(std::sqrt(d.x * d.x + d.y * d.y), a->threadLength + 1e-3f) << "frame " << i;
  }
  eng::LineRenderer* line = a->threadUsing->line();
  // Point 1 of the line is the kite's end and must sit on the grip even while the finger is far
  // away.
  EXPECT_NEAR(glm::distance(line->GetPosition(1), grip->position()), 0, 1e-3f);
  eng::test::TouchUpWorld(from + Vec3(-15, -3, 0));
  Seconds(0.6f);
  EXPECT_NEAR(glm::distance(kite->position(), home), 0, 1e-3f);
  EXPECT_EQ(line->sortingLayerName, "Default");
  ExpectNothingHeld();
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(NewPropsPlay, TheVendingMachineGivesANewCopyEachTimeAndNeverMoreThanItsCap) {
  Play("6.Garage", CharacterBarController::kMoveSeconds + 0.1f);
  LookAt(6);
  auto* m = At("/Vending/Machine")->GetComponent<VendingMachine>();
  Vec3 juice = At("/Vending/Machine/Window/Juice")->position();
  Vec3 button = At("/Vending/Machine/Button")->position();
  // Runs four rounds more than the cap, so the last ones ask a machine that may already be full. A
  // cap of 5, say, would give 9 rounds.
  for (int k = 0; k < m->maxCopies + 4; ++k) {
    TapAt(juice, 0.1f);
    TapAt(button, 1.6f);
    EXPECT_LE(static_cast<int>(m->Copies().size()), m->maxCopies);
  }
  // The limit inside the loop would also hold for a machine that gives nothing; this shows the cap
  // is really reached. It also guards the meaning of back() below, which needs at least one copy.
  EXPECT_EQ(static_cast<int>(m->Copies().size()), m->maxCopies);
  SceneObject* copy = m->Copies().back();
  EXPECT_GT(copy->position().y, -5.0f);
  EXPECT_LT(copy->position().y, -1.8f) << "it dropped out onto the floor";
  EXPECT_FALSE(At("/Vending/Templates/JuiceBox")->activeSelf()) << "the template stays put";
  ExpectNothingHeld();
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

}  // namespace
}  // namespace game
