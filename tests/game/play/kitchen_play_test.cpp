// Play scripts on the shipped kitchen: drag with a finger, let go, and look where things went.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class KitchenPlay : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    Play("3.KitchenLiving", 2.0f / 60);
  }
  PlacingObjectData* Area(const std::string& path) { return At(path)->GetComponent<PlacingObjectData>(); }
  static float Distance(const SceneObject* a, const SceneObject* b) {
    return glm::distance(a->position(), b->position());
  }
};

TEST_F(KitchenPlay, BootsWithoutAProblemInTheLog) {
  Frames(120);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(KitchenPlay, CupDroppedOnTheTableSettlesOnTheNearestFreePointThenRaisesPlaced) {
  SceneObject* cup = At("/Items/Cup");
  PlacingObjectData* table = Area("/Kitchen/Table/Area");
  SceneObject* p0 = table->arrayOfPoints[0].get();
  std::vector<SceneObject*> placed;
  table->OnObjectPlaced().Add([&](SceneObject* point) { placed.push_back(point); });

  // Released between point 0 and the banana on point 1, nearer point 0.
  Carry(cup, p0->position() + Vec3(0.35f, 0.1f, 0));
  Frames(3);  // the 0.05 s release has run: the cup is on its way
  EXPECT_EQ(cup->parent(), p0);
  EXPECT_TRUE(ItemMover::stop) << "the drag lock is held until the cup arrives";
  EXPECT_TRUE(placed.empty()) << "placed is raised on arrival, not at the drop";
  Seconds(0.3f);
  EXPECT_LT(Distance(cup, p0), 1e-4f);
  EXPECT_FALSE(ItemMover::stop);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0], p0);
  // The table's sprite is the reference: the cup is drawn just in front of it.
  int tableOrder = At("/Kitchen/Table")->GetComponent<eng::SpriteRenderer>()->sortingOrder;
  EXPECT_EQ(cup->GetComponent<Interactable>()->GetLowesetSortingOrder(), tableOrder + 1);
  EXPECT_EQ(cup->GetComponent<eng::SpriteRenderer>()->sortingLayerName, "Default");
}

TEST_F(KitchenPlay, MugReleasedInMidAirAboveTheShelfSlidesOntoTheFreePoint) {
  SceneObject* mug = At("/Items/Mug");
  PlacingObjectData* shelf = Area("/Kitchen/Shelf/Area");
  SceneObject* free = shelf->arrayOfPoints[1].get();  // the other two hold a cup and a mug
  ASSERT_EQ(free->childCount(), 0u);
  Carry(mug, free->position() + Vec3(-0.2f, 2.0f, 0));
  Seconds(0.4f);
  EXPECT_EQ(mug->parent(), free);
  EXPECT_LT(Distance(mug, free), 1e-4f);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(KitchenPlay, AppleDroppedOnTheFloorStaysAndIsSortedAmongItsNeighbours) {
  SceneObject* apple = At("/Items/Apple");
  SceneObject* mug = At("/Items/Mug");
  // In front of the mug (lower on the screen), overlapping it.
  Vec3 spot = mug->position() + Vec3(0.2f, -0.3f, 0);
  Carry(apple, spot);
  Seconds(0.2f);
  EXPECT_LT(glm::distance(apple->position(), spot), 1e-3f) << "an object let go over the floor stays there";
  EXPECT_EQ(apple->parent(), At("/Floor"));
  EXPECT_FALSE(ItemMover::stop);
  int mugOrder = mug->GetComponent<Interactable>()->GetHighestSortingOrder();
  int appleOrder = apple->GetComponent<Interactable>()->GetLowesetSortingOrder();
  EXPECT_GT(appleOrder, mugOrder) << "the nearer object draws in front";
  EXPECT_EQ(mug->GetComponent<Interactable>()->GetLowesetSortingOrder(), 1)
      << "the rearmost starts at the scene minimum";
}

TEST_F(KitchenPlay, OrangePutInTheBinShrinksAwayAndComesBackToItsStart) {
  SceneObject* orange = At("/Items/Orange");
  Vec3 start = orange->position();
  Vec3 startScale = orange->localScale();
  SceneObject* bin = Area("/Kitchen/Bin/Area")->arrayOfPoints[0].get();
  Carry(orange, bin->position());
  Seconds(0.2f);
  EXPECT_LT(orange->localScale().x, startScale.x) << "it shrinks into the bin";
  Seconds(0.4f);
  EXPECT_LT(glm::distance(orange->position(), start), 1e-4f);
  EXPECT_NEAR(orange->localScale().x, startScale.x, 1e-5f);
  EXPECT_EQ(bin->childCount(), 0u);
  EXPECT_FALSE(ItemMover::stop);
}

// A tap on the bin's body rocks it on its foot with the clack of its lid, each time; what is
// dropped in it still goes in.
TEST_F(KitchenPlay, TheBinRocksWithAClackWhenTapped) {
  Seconds(1.0f);
  SceneObject* bin = At("/Kitchen/Bin");
  const Vec3 body = bin->position() + Vec3(0, 0.5f, 0);
  for (int tap = 1; tap <= 2; ++tap) {
    eng::test::TouchDownWorld(body);
    Frames(1);
    eng::test::TouchUpWorld(body);
    Frames(6);
    EXPECT_GT(std::abs(std::remainder(bin->localEulerAngles().z, 360.0f)), 1.0f) << "it rocks, tap " << tap;
    EXPECT_EQ(E().audio().PlayCount("lid_close"), tap);
    Seconds(0.6f);
    EXPECT_NEAR(std::remainder(bin->localEulerAngles().z, 360.0f), 0.0f, 0.01f) << "and stands still again";
  }
  EXPECT_FALSE(ItemMover::selectedItem);
}

TEST_F(KitchenPlay, TheBoyPlaysTheInstrumentOnTheStandAndStopsWhenItIsTaken) {
  auto* boy = E().FindObject("Boy")->GetComponent<eng::AnimationPlayer>();  // he stands on the floor
  EXPECT_EQ(boy->currentClipName(), "PlayGuitar");
  SceneObject* guitar = At("/Living/InstrumentSpot/Point/Guitar");
  Carry(guitar, guitar->position() + Vec3(-1.5f, -2.0f, 0));
  Seconds(0.2f);
  EXPECT_EQ(boy->currentClipName(), "Ideal Position");
  // The baja on the stand makes him play the baja.
  SceneObject* baja = At("/Items/Baja");
  Carry(baja, At("/Living/InstrumentSpot/Point")->position());
  Seconds(0.4f);
  EXPECT_EQ(baja->parent(), At("/Living/InstrumentSpot/Point"));
  EXPECT_EQ(boy->currentClipName(), "PlayBaja");
}

TEST_F(KitchenPlay, FruitCanBePutOnTheCarriedPlate) {
  SceneObject* plate = At("/Items/Plate");
  SceneObject* melon = At("/Kitchen/Counter/Area/P0/Melon");
  Carry(melon, plate->position() + Vec3(0, 0.35f, 0));
  Seconds(0.3f);
  EXPECT_EQ(melon->parent(), At("/Items/Plate/Area")) << "an area without points adopts what lands in it";
  // Carrying the plate carries the melon along.
  Vec3 before = melon->position() - plate->position();
  Carry(plate, plate->position() + Vec3(1.5f, -0.5f, 0), Vec3(0, -0.1f, 0),
        4);  // by its rim, below the melon
  Seconds(0.3f);
  EXPECT_LT(glm::distance(melon->position() - plate->position(), before), 0.3f);
}

}  // namespace
}  // namespace game
