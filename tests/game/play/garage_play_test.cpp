// The shipped garage in its first form: things go on the shelves and the workbench, and the arrow
// goes back out to the garden.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/CharacterBarController.h"
#include "game/input/ItemMover.h"
#include "game/shell/Loading.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

// Loads the garage and drags two things by touch, then leaves through the arrow. A dropped thing
// becomes the child of a point, and that point is a child of the area, so the checks look two
// parents up. The exit comes last because it replaces the scene that the earlier paths belong to.
class GaragePlay : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    Play("6.Garage", CharacterBarController::kMoveSeconds + 0.1f);
  }
};

TEST_F(GaragePlay, ToysAndToolsGoOnTheShelvesAndTheArrowLeadsBackOut) {
  eng::SceneObject* ball = At("/Items/Ball");
  Carry(ball, At("/Room/ShelfLow/Area")->position());
  Seconds(0.6f);
  EXPECT_EQ(ball->parent()->parent(), At("/Room/ShelfLow/Area")) << "on a free point of the low shelf";
  eng::SceneObject* toolbox = At("/Room/ShelfLow/Area/P0/Toolbox");
  Carry(toolbox, At("/Room/Workbench/Top")->position() + eng::Vec3(1.0f, 0, 0));
  Seconds(0.6f);
  EXPECT_EQ(toolbox->parent()->parent(), At("/Room/Workbench/Top"));
  EXPECT_FALSE(ItemMover::stop);
  Tap("/Main Camera/ToExterior/SceneButton");
  Frames(12);  // the loading screen is made ready over a few frames
  EXPECT_EQ(E().scenes().GetActiveScene().name, "Loading") << "the way out passes the loading screen";
  EXPECT_EQ(Loading::SceneToLoad, 1);
  Seconds(5.5f);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "2.Exterior");
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

// The workbench's vice answers a tap: its screw turns with a creak and the jaws close, and the next
// tap opens them again.
TEST_F(GaragePlay, TheViceClosesAndOpensWithACreak) {
  eng::SceneObject* vice = At("/Room/Workbench/Vice");
  eng::Camera* cam = eng::Camera::main();
  cam->gameObject()->SetPosition({vice->position().x + 4, 0, -10});
  Frames(1);
  auto* sr = vice->GetComponent<eng::SpriteRenderer>();
  const eng::Vec3 at{sr->bounds().center().x, sr->bounds().center().y, 0};
  for (const char* look : {"art/garage/vice_shut", "art/garage/vice"}) {
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchUpWorld(at);
    Frames(2);
    EXPECT_EQ(sr->sprite.path(), look);
  }
  EXPECT_EQ(E().audio().PlayCount("vice_turn"), 2);
  EXPECT_FALSE(ItemMover::selectedItem) << "nothing was picked up";
}

}  // namespace
}  // namespace game
