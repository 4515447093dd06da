/*
 * Drops a shovel and a seed bag on a garden patch and samples the scene at set times after the
 * release. The first dig closes the dig area and opens the seed area, sowing closes that one and
 * opens the area for covering, and the covering dig closes the last and marks the patch ready. A
 * drop is taken only by the area open at that moment, so the steps depend on their order. DropAt
 * gives the release time, and Until runs on to a number of seconds after it, so times start again
 * with every drop.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/tween/Tweens.h"
#include "tests/game/garden/garden_fixture.h"

namespace game::test {
namespace {

using DiggingTest = GardenFixture;

// One sample of the animation. The moves take half a second each and the samples come about 0.03 s
// after a move ends, so the position is where that move ended while orders and parts may already
// belong to the next.
struct Stage {
  double at;  // seconds after the finger lifted
  Vec3 pos;   // the tool's local position about its point
  int shovelOrder, soilOrder;
  float soilAlpha;
  bool surface, hole, mound;
  bool draggable;
};

void ExpectStage(GardenFixture& f, const Stage& s, const char* what) {
  // The samples run through the same checks in a loop, so the trace is what tells which stage
  // failed.
  SCOPED_TRACE(::testing::Message() << what << " at " << s.at << " s");
  Vec3 p = f.shovel->gameObject()->localPosition();
  // The tolerance leaves room for the little way the tool has already gone on its next move.
  EXPECT_NEAR(p.x, s.pos.x, 0.05f);
  EXPECT_NEAR(p.y, s.pos.y, 0.05f);
  EXPECT_EQ(f.shovel->gameObject()->GetComponent<eng::SpriteRenderer>()->sortingOrder, s.shovelOrder);
  // The soil on the blade is the shovel's first child. It is drawn one order above the shovel and
  // hidden through its alpha, not by deactivation.
  EXPECT_EQ(f.shovel->gameObject()->GetChild(0)->GetComponent<eng::SpriteRenderer>()->sortingOrder,
            s.soilOrder);
  EXPECT_FLOAT_EQ(f.shovel->gameObject()->GetChild(0)->GetComponent<eng::SpriteRenderer>()->color.a,
                  s.soilAlpha);
  // The parts are picked by index: 2 is the untouched surface, 3 the hole and 1 the mound.
  // Reordering them in the fixture would break these checks.
  EXPECT_EQ(f.parts[2]->activeSelf(), s.surface);
  EXPECT_EQ(f.parts[3]->activeSelf(), s.hole);
  EXPECT_EQ(f.parts[1]->activeSelf(), s.mound);
  EXPECT_EQ(f.shovel->isAllowToDrag, s.draggable);
}

TEST_F(DiggingTest, TheFirstDigIsFiveHalfSecondMovesWithItsOrdersSoilAndParts) {
  double t = DropAt(shovel, PatchPoint());
  Until(t, 0.4);
  EXPECT_FALSE(shovel->isAllowToDrag) << "not draggable from the release on";
  EXPECT_EQ(shovel->gameObject()->parent(), patch->DigArea->gameObject()->GetChild(0))
      << "settled on the dig point";
  const Vec3 lift = ShovalCollision::kLift, aside = ShovalCollision::kAside, in = ShovalCollision::kIn;
  // Settling takes the first half second and five moves follow, which gives 0.5 + 5 * 0.5 = 3 s
  // until the shovel is free. Order 3 puts the blade behind the surface and order 6 in front.
  const Stage stages[] = {
      {1.03, lift, 3, 4, 0, true, false, false, false},   // up, then into the ground behind the surface
      {1.53, in, 3, 4, 1, false, false, false, false},    // the surface goes, the blade carries soil
      {2.03, lift, 6, 7, 1, false, false, false, false},  // lifted in front
      {2.53, aside, 6, 7, 0, false, true, false, false},  // thrown aside: the hole shows
  };
  for (const Stage& s : stages) {
    Until(t, s.at);
    ExpectStage(*this, s, "first dig");
  }
  EXPECT_EQ(E().audio().PlayCount("dig"), 1);
  // 2.97 and 3.06 enclose the end at 3 s from both sides.
  Until(t, 2.97);
  EXPECT_FALSE(shovel->isAllowToDrag);
  Until(t, 3.06);
  EXPECT_TRUE(shovel->isAllowToDrag) << "draggable again after 3 s";
  EXPECT_EQ(ShovelOrder(), 8);
  EXPECT_EQ(SoilOrder(), 9);
  EXPECT_TRUE(patch->isDigged);
  // Exactly one of the three areas is open now, the one for seeds, which is what makes sowing the
  // next possible step.
  EXPECT_FALSE(patch->DigArea->enabled());
  EXPECT_TRUE(patch->SeedArea->enabled());
  EXPECT_FALSE(patch->AfterDigArea->enabled());
  EXPECT_EQ(PatchOf(shovel->gameObject()), nullptr)
      << "handed to the drop again, it leaves the closed dig area";
}

TEST_F(DiggingTest, SowingTipsPoursTwoSecondsStraightensAndChoosesTheFlower) {
  double t = DropAt(shovel, PatchPoint());
  Until(t, 3.2);
  // From here on t is the bag's release, so the times below no longer count from the shovel's.
  t = DropAt(bag, PatchPoint());
  Until(t, 0.4);
  EXPECT_FALSE(bag->isAllowToDrag);
  EXPECT_FALSE(Seeds()->isEmitting());
  // Settling and tipping take half a second each, so the bag is tipped at 1 s, pours until 3 s and
  // is straight again at 3.5 s.
  Until(t, 1.1);
  EXPECT_TRUE(patch->isSeeded);
  EXPECT_NEAR(Angle(bag->gameObject()), SeedBag::kTipAngle, 1.0f);
  EXPECT_NEAR(bag->gameObject()->localPosition().x, SeedBag::kTipPlace.x, 0.01f);
  EXPECT_NEAR(bag->gameObject()->localPosition().y, SeedBag::kTipPlace.y, 0.01f);
  EXPECT_TRUE(Seeds()->isEmitting()) << "the seeds fall while the bag is tipped";
  Until(t, 3.0);
  EXPECT_TRUE(Seeds()->isEmitting());
  // The flower gets its sprite at the end of the sowing, not when the seeds start to fall.
  EXPECT_FALSE(flower->GetComponent<eng::SpriteRenderer>()->sprite);
  Until(t, 3.1);
  EXPECT_FALSE(Seeds()->isEmitting()) << "the seeds stop when the bag starts to straighten";
  EXPECT_FALSE(bag->isAllowToDrag);
  Until(t, 3.6);
  EXPECT_NEAR(Angle(bag->gameObject()), 0, 0.5f);
  EXPECT_TRUE(bag->isAllowToDrag) << "draggable again after 3.5 s";
  EXPECT_EQ(flower->GetComponent<eng::SpriteRenderer>()->sprite->name, "yellow")
      << "FlowerImage[numberOfBag]";
  EXPECT_FALSE(patch->SeedArea->enabled());
  EXPECT_TRUE(patch->AfterDigArea->enabled());
}

TEST_F(DiggingTest, TheCoveringDigIsFourMovesAndLeavesThePatchReady) {
  DigAndSow();
  double t = DropAt(shovel, PatchPoint());
  // Still the count from the first dig: the release itself plays nothing, the sound follows during
  // the moves.
  EXPECT_EQ(E().audio().PlayCount("dig"), 1);
  const Vec3 lift = ShovalCollision::kLift, aside = ShovalCollision::kAside, in = ShovalCollision::kIn;
  // Settling and four moves make 0.5 + 4 * 0.5 = 2.5 s. Unlike in the first dig, the shovel keeps
  // its resting orders 8 and 9 throughout.
  const Stage stages[] = {
      {1.03, aside, 8, 9, 1, false, false, false, false},  // at the heap beside the hole: it fills the hole
      {1.53, lift, 8, 9, 1, false, false, false, false},   // lifted with the soil
      {2.03, in, 8, 9, 0, false, false, true, false},      // back over the seeds: the mound shows
      {2.45, in, 8, 9, 0, false, false, true, false},      // a pause in place
  };
  for (const Stage& s : stages) {
    Until(t, s.at);
    ExpectStage(*this, s, "covering dig");
  }
  EXPECT_EQ(E().audio().PlayCount("dig"), 2);
  EXPECT_FALSE(patch->isReady);
  Until(t, 2.56);
  EXPECT_TRUE(patch->isReady) << "ready 2.5 s after the release";
  EXPECT_TRUE(shovel->isAllowToDrag);
  EXPECT_EQ(ShovelOrder(), 8);
  EXPECT_EQ(SoilOrder(), 9) << "the soil image keeps its order";
  // With all three areas closed, a finished patch has nowhere left to take a tool.
  EXPECT_FALSE(patch->DigArea->enabled());
  EXPECT_FALSE(patch->SeedArea->enabled());
  EXPECT_FALSE(patch->AfterDigArea->enabled());
}

TEST_F(DiggingTest, DropsOutOfOrderAreNotTakenAndTheToolIsFreeAgainAfterHalfASecond) {
  struct Case {
    const char* what;
    int digsFirst;  // 0: untouched patch, 1: dug, 2: dug and sown and covered
    bool useBag;
  };
  const Case cases[] = {{"a seed bag on an untouched patch", 0, true},
                        {"the shovel on a dug patch before sowing", 1, false},
                        {"a seed bag on a covered patch", 2, true},
                        {"the shovel on a ready patch", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the scene so that no case inherits the patch of the one before. The calls stay
    // paired, because the framework's own SetUp is matched by the first TearDown and the last
    // SetUp by the framework's TearDown.
    TearDown();
    SetUp();
    if (c.digsFirst >= 1) {
      double t = DropAt(shovel, PatchPoint());
      Until(t, 3.2);
    }
    if (c.digsFirst >= 2) {
      double t = DropAt(bag, PatchPoint());
      // 3.7 and 2.7 lie just past the ends of sowing at 3.5 s and covering at 2.5 s, so the next
      // tool meets a patch at rest.
      Until(t, 3.7);
      t = DropAt(shovel, PatchPoint());
      Until(t, 2.7);
      ASSERT_TRUE(patch->isReady);
    }
    // The right values differ from case to case, so they are noted before the drop and compared
    // afterwards.
    bool digged = patch->isDigged, seeded = patch->isSeeded, ready = patch->isReady;
    bool hole = parts[3]->activeSelf();
    int digs = E().audio().PlayCount("dig");
    Interactable* tool = c.useBag ? bag : shovel;
    Vec3 drop = PatchPoint() + Vec3(0.9f, 0, 0);  // beside the tool already there, still on the patch
    double t = DropAt(tool, drop);
    Until(t, 0.3);
    EXPECT_FALSE(tool->isAllowToDrag);
    EXPECT_EQ(PatchOf(tool->gameObject()), nullptr) << "no open area took it";
    Until(t, 0.6);
    EXPECT_TRUE(tool->isAllowToDrag);
    // Four seconds outlast the longest sequence, the 3.5 s of sowing, so one started by mistake
    // would have left its mark.
    Until(t, 4.0);
    EXPECT_EQ(patch->isDigged, digged);
    EXPECT_EQ(patch->isSeeded, seeded);
    EXPECT_EQ(patch->isReady, ready);
    EXPECT_EQ(parts[3]->activeSelf(), hole);
    EXPECT_EQ(E().audio().PlayCount("dig"), digs);
  }
}

TEST_F(DiggingTest, AToolReleasedAwayFromAPatchIsDraggableAgainAfterHalfASecond) {
  for (Interactable* tool : {shovel, bag}) {
    double t = DropAt(tool, {-8, -3, 0});
    // At 0.5 s the tool is still held and by 0.6 s it is free, with no patch involved.
    Until(t, 0.5);
    EXPECT_FALSE(tool->isAllowToDrag) << tool->gameObject()->name;
    Until(t, 0.6);
    EXPECT_TRUE(tool->isAllowToDrag) << tool->gameObject()->name;
  }
  EXPECT_FALSE(patch->isDigged);
  EXPECT_FALSE(patch->isSeeded);
}

TEST_F(DiggingTest, TheFlowerGrowsOnlyOnAReadyPatchAndStopsAtFullSize) {
  struct Case {
    bool ready;
    float scale;
    bool grows;
  };
  // The scale is tested before the step and the step is not cut off: 0.9999 still grows by a full
  // step and may end above 1, while 1.0 and 1.2 stay as they are.
  for (Case c : {Case{false, 0.3f, false}, Case{true, 0.3f, true}, Case{true, 0.9999f, true},
                 Case{true, 1.0f, false}, Case{true, 1.2f, false}}) {
    eng::Tweens::Kill(flower);  // the bounce of a flower that grew full in an earlier case
    patch->isReady = c.ready;
    flower->SetLocalScale({c.scale, c.scale, 1});
    // One frame provides the deltaTime that both FlowerGrowing and the expected value use.
    Frames(1);
    patch->FlowerGrowing();
    float expected = c.grows ? c.scale + eng::Time::deltaTime() * MudDigging::kGrowthPerSecond : c.scale;
    EXPECT_FLOAT_EQ(flower->localScale().x, expected) << c.ready << " " << c.scale;
    EXPECT_FLOAT_EQ(flower->localScale().y, expected) << c.ready << " " << c.scale;
  }
}

TEST_F(DiggingTest, AnUnknownSeedKindKeepsTheFlowerAndWarns) {
  // The number has to be set before sowing, since the flower is chosen then; 7 has no picture in
  // FlowerImage.
  seedBag->numberOfBag = 7;
  DigAndSow();
  EXPECT_FALSE(flower->GetComponent<eng::SpriteRenderer>()->sprite);
  EXPECT_TRUE(eng::Log::Contains("MudDigging on /Patch has no FlowerImage[7]; the flower keeps its sprite"));
  EXPECT_TRUE(patch->AfterDigArea->enabled()) << "the patch still goes on to covering";
}

}  // namespace
}  // namespace game::test
