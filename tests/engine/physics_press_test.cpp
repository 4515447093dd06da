#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "tests/engine/physics_test_util.h"
#include "tests/engine/render_test_sprites.h"
#include "tests/harness/InputHelpers.h"

namespace eng::test {
namespace {

// Outlives a single test, so SetUp empties it; otherwise entries from an earlier test would break
// the exact comparisons.
std::vector<std::string> g_presses;

// Logs "<object>.<hook>".
class PressLog : public Component {
  ENG_COMPONENT(PressLog)
 public:
  void OnMouseDown() override { g_presses.push_back(gameObject()->name + ".Down"); }
  void OnMouseDrag() override { g_presses.push_back(gameObject()->name + ".Drag"); }
  void OnMouseUp() override { g_presses.push_back(gameObject()->name + ".Up"); }
};

class PressTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_presses.clear();
    Make("Cam", {0, 0, -10})->AddComponent<Camera>();
  }
  /// A 2x2 box at `pos`, drawn on `sortingLayer` / `order` (no renderer when the layer is empty).
  SceneObject* Pressable(const std::string& name, Vec3 pos, const char* sortingLayer = "", int order = 0) {
    SceneObject* o = Make(name, pos);
    AddBox(o, {2, 2});
    o->AddComponent<PressLog>();
    if (*sortingLayer) {
      auto* r = o->AddComponent<SpriteRenderer>();
      r->sortingLayerName = sortingLayer;
      r->sortingOrder = order;
    }
    return o;
  }
  using Log = std::vector<std::string>;
};

// The cup covers x from -1 to 1 and the plate from 4 to 6, so the touch ends well inside the
// plate. The frame of the press logs no drag and neither does the frame of the release: two held
// frames and one moved frame give the three drags.
TEST_F(PressTest, DownDragEachFrameAndUpGoToThePressedObject) {
  SceneObject* cup = Pressable("cup", {0, 0, 0});
  Pressable("plate", {5, 0, 0});
  TouchDownWorld({0.5f, 0.5f, 0});
  Frames(1);
  EXPECT_EQ(g_presses, (Log{"cup.Down"}));
  EXPECT_EQ(E().physics().pressed(), cup);
  Frames(2);                  // held still: a drag every frame
  TouchMoveWorld({5, 0, 0});  // over the plate now: the cup keeps the press
  Frames(1);
  TouchUpWorld({5, 0, 0});
  Frames(1);
  EXPECT_EQ(g_presses, (Log{"cup.Down", "cup.Drag", "cup.Drag", "cup.Drag", "cup.Up"}));
  EXPECT_EQ(E().physics().pressed(), nullptr);
  Frames(2);
  EXPECT_EQ(g_presses.size(), 5u);
}

// The rules, strongest first: drawn beats not drawn, then the sorting layer, then the order within
// the layer, then the later place in the hierarchy. For example, order 0 on Character_Layer beats
// order 9 on Default, and even order -50 beats an object with no renderer.
TEST_F(PressTest, TheObjectDrawnOnTopTakesThePress) {
  struct Case {
    const char* label;
    const char* backLayer;
    int backOrder;
    const char* frontLayer;
    int frontOrder;
    bool frontWins;
  };
  // "front" is made second, so it is later in the hierarchy.
  const Case cases[] = {
      {"higher order", "Default", 0, "Default", 3, true},
      {"lower order loses though later", "Default", 4, "Default", 1, false},
      {"higher layer beats order", "Default", 9, "Drag_Layer", 0, true},
      {"lower layer loses", "Character_Layer", 0, "Default", 9, false},
      {"drawn beats not drawn", "", 0, "Default", -50, true},
      {"not drawn loses", "Default", -50, "", 0, false},
      {"tie: later in hierarchy", "Default", 2, "Default", 2, true},
  };
  auto draw = [](SceneObject* o, const char* layer, int order) {
    if (!*layer) return;
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sortingLayerName = layer;
    r->sortingOrder = order;
  };
  for (const Case& c : cases) {
    // The boxes span -1 to 1 and -0.5 to 1.5 in x, so 0.25 lies in both and -0.9 in the back one
    // alone.
    SceneObject* back = Pressable("back", {0, 0, 0});
    SceneObject* front = Pressable("front", {0.5f, 0, 0});
    draw(back, c.backLayer, c.backOrder);
    draw(front, c.frontLayer, c.frontOrder);
    EXPECT_EQ(E().physics().PressTargetAt({0.25f, 0}), c.frontWins ? front : back) << c.label;
    EXPECT_EQ(E().physics().PressTargetAt({-0.9f, 0}), back) << c.label;  // only the back one there
    // Each pair is removed before the next is made, or older boxes would compete at the same
    // points.
    E().Destroy(back);
    E().Destroy(front);
    Frames(1);
  }
  EXPECT_EQ(E().physics().PressTargetAt({0, 0}), nullptr);
}

// A collider that reaches past its object's picture (a patch's tall watering box) does not take a
// press where another object draws: the fence drawn there takes it, though drawn further back.
// Where neither draws, the topmost picture decides as before.
TEST_F(PressTest, AnObjectDrawingAtThePointComesBeforeOneWhoseColliderOnlyReachesIt) {
  SceneObject* fence = Pressable("fence", {0, 0, 0}, "Default", -80);
  fence->GetComponent<SpriteRenderer>()->sprite = MakeSprite({2, 2});
  SceneObject* patch = Make("patch", {0.5f, -3, 0});  // its 2 x 8 box reaches up over the fence
  AddBox(patch, {2, 8});
  auto* soil = patch->AddComponent<SpriteRenderer>();
  soil->sprite = MakeSprite({2, 1});  // the soil shows only at the bottom of the box
  soil->sortingOrder = 5;
  EXPECT_EQ(E().physics().PressTargetAt({0.25f, 0}), fence) << "the fence shows there, the patch does not";
  EXPECT_EQ(E().physics().PressTargetAt({0.5f, -3}), patch) << "on its soil the patch takes it";
  EXPECT_EQ(E().physics().PressTargetAt({1.25f, 0.5f}), patch) << "only the patch's box there";
  fence->GetComponent<SpriteRenderer>()->sprite =
      MakeSprite({0.2f, 0.2f});  // the fence no longer shows there
  EXPECT_EQ(E().physics().PressTargetAt({0.25f, 0.5f}), patch) << "neither draws there: the topmost picture";
}

TEST_F(PressTest, ARendererOnAChildCountsForItsObject) {
  Pressable("plain", {0, 0, 0}, "Default", 5);
  // The doll has no renderer of its own; the one on its child lifts it above order 5 on Default.
  // Once that is disabled the doll counts as not drawn, and the plain box wins.
  SceneObject* doll = Pressable("doll", {0, 0, 0});
  auto* r = Make("body", {0, 0, 0}, doll)->AddComponent<SpriteRenderer>();
  r->sortingLayerName = "Character_Layer";
  EXPECT_EQ(E().physics().PressTargetAt({0, 0}), doll);
  r->SetEnabled(false);  // a disabled renderer draws nothing
  EXPECT_EQ(E().physics().PressTargetAt({0, 0})->name, "plain");
}

TEST_F(PressTest, NoPressOverTheUIOrOnEmptyGroundOrOnIgnoredLayers) {
  SceneObject* cup = Pressable("cup", {0, 0, 0});
  SceneObject* canvas = Make("Canvas");
  canvas->AddComponent<Canvas>();
  Make("Cover", {}, canvas)->AddComponent<UIImage>();  // no rect: fills the screen
  TouchDownWorld({0, 0, 0});
  Frames(1);
  TouchUpWorld({0, 0, 0});
  Frames(1);
  EXPECT_EQ(g_presses, Log{});
  // With the cover gone, the next taps are refused for other reasons: empty ground, then the
  // layer.
  E().Destroy(canvas);
  Frames(1);
  TouchDownWorld({4, 4, 0});  // nothing there
  Frames(1);
  TouchUpWorld({4, 4, 0});
  Frames(1);
  cup->layer = Layers::kIgnoreRaycast;
  TouchDownWorld({0, 0, 0});
  Frames(1);
  TouchUpWorld({0, 0, 0});
  Frames(1);
  EXPECT_EQ(g_presses, Log{});
  // Shows that the cup could take a press all along, so the empty logs above come from the cover
  // and the layer.
  cup->layer = 0;  // the same tap now lands
  TouchDownWorld({0, 0, 0});
  Frames(1);
  TouchUpWorld({0, 0, 0});
  Frames(1);
  EXPECT_EQ(g_presses, (Log{"cup.Down", "cup.Up"}));
}

TEST_F(PressTest, APressedObjectDestroyedWhileHeldGetsNothingMore) {
  SceneObject* cup = Pressable("cup", {0, 0, 0});
  TouchDownWorld({0, 0, 0});
  Frames(1);
  // Destroyed while held: no drag or release may follow, and the physics world must drop its
  // pointer to the object.
  E().Destroy(cup);
  Frames(2);
  TouchUpWorld({0, 0, 0});
  Frames(1);
  EXPECT_EQ(g_presses, (Log{"cup.Down"}));
  EXPECT_EQ(E().physics().pressed(), nullptr);
  // Inside the fixture, Log names the vector alias, so the engine's log needs its namespace.
  EXPECT_EQ(eng::Log::ProblemCount(), 0);
}

}  // namespace
}  // namespace eng::test
