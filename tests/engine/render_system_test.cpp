/*
 * Checks what the render system puts into a frame's draw list and in which order. Scene tests
 * create objects through one fixture, build the list and compare the names read back from it, so a
 * failure shows the whole order at once. Items are ranked by sorting layer, then order, then place
 * in the scene tree; camera culling removes some, and contributor callbacks add others while the
 * list is being built. Changes to a scene show up at the next build, which is why tests alter a
 * field and simply ask for the names again.
 */
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render_test_sprites.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

class RenderSystemTest : public EngineTest {
 protected:
  // Returns the component rather than the object so that a test can change its layer, order or
  // sprite later. Position defaults to the origin, so overlapping sprites differ only in the keys
  // under test.
  SpriteRenderer* Sprite(const std::string& name, const std::string& layer = "Default", int order = 0,
                         SceneObject* parent = nullptr, Vec3 pos = {0, 0, 0}) {
    SceneObject* o = Make(name, pos, parent);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = MakeSprite({1, 1});
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
  }
  /// Names of the objects whose items are in the list, in draw order ("-" for contributor items).
  std::vector<std::string> Drawn() {
    std::vector<std::string> out;
    // Every call builds a new list, so one call stands for one frame. Items from scene renderers
    // carry their source; those without one are named by their texture, which contributors here
    // use as a tag.
    for (const DrawItem& it : E().render().BuildDrawList())
      out.push_back(it.source ? it.source->gameObject()->name : (it.texture.empty() ? "-" : it.texture));
    return out;
  }
  using Names = std::vector<std::string>;
};

TEST(SortingLayersTest, NamesBackToFront) {
  ASSERT_EQ(SortingLayers::Names().size(), 3u);
  EXPECT_EQ(SortingLayers::IndexOf("Default"), 0);
  EXPECT_EQ(SortingLayers::IndexOf("Character_Layer"), 1);
  EXPECT_EQ(SortingLayers::IndexOf("Drag_Layer"), 2);
  EXPECT_TRUE(SortingLayers::Exists("Drag_Layer"));
  // Lookup is case-sensitive: the same name in lower case counts as unknown.
  EXPECT_FALSE(SortingLayers::Exists("drag_layer"));
}

TEST_F(RenderSystemTest, SortsByLayerThenOrderThenHierarchy) {
  Sprite("dragTop", "Drag_Layer", -5);
  Sprite("defaultHigh", "Default", 10);
  Sprite("characterLow", "Character_Layer", -100);
  Sprite("defaultLow", "Default", -1);
  Sprite("defaultHighLater", "Default", 10);
  // The orders are chosen to work against the layers: characterLow at -100 still follows
  // defaultHigh at 10, and dragTop at -5 still comes last. The two sprites at order 10 tie, so the
  // earlier sibling draws first.
  EXPECT_EQ(Drawn(), (Names{"defaultLow", "defaultHigh", "defaultHighLater", "characterLow", "dragTop"}));
}

TEST_F(RenderSystemTest, HierarchyOrderIsDepthFirst) {
  // Same layer and order everywhere: the scene tree decides, parents before their children,
  // a whole subtree before the next sibling.
  SpriteRenderer* a = Sprite("A");
  Sprite("A1", "Default", 0, a->gameObject());
  SpriteRenderer* a2 = Sprite("A2", "Default", 0, a->gameObject());
  Sprite("A2x", "Default", 0, a2->gameObject());
  Sprite("B");
  EXPECT_EQ(Drawn(), (Names{"A", "A1", "A2", "A2x", "B"}));
  // Moving a child to the front of its siblings moves its draw too.
  a2->gameObject()->SetSiblingIndex(0);
  EXPECT_EQ(Drawn(), (Names{"A", "A2", "A2x", "A1", "B"}));
  // Order beats hierarchy: a child with a lower order draws before its parent.
  a2->sortingOrder = -1;
  // A2x does not inherit its parent's order. It stays at 0 and keeps its place in the tree, so A
  // now draws between A2 and its child.
  EXPECT_EQ(Drawn(), (Names{"A2", "A", "A2x", "A1", "B"}));
}

TEST_F(RenderSystemTest, ObjectsWithoutRenderersStillCountInTheHierarchy) {
  SceneObject* group = Make("Group");
  Sprite("Late", "Default", 0);
  Sprite("InGroup", "Default", 0, group);
  // InGroup was created last, but its parent precedes Late among the roots, so tree position wins
  // over creation time.
  EXPECT_EQ(Drawn(), (Names{"InGroup", "Late"}));
  EXPECT_LT(E().render().HierarchyIndex(group), E().render().HierarchyIndex(E().FindObject("Late")));
}

TEST_F(RenderSystemTest, UnknownLayerWarnsOncePerNameAndSortsAsDefault) {
  Sprite("character", "Character_Layer", 0);
  Sprite("typo1", "Charcter_Layer", 5);
  Sprite("typo2", "Charcter_Layer", 6);
  Sprite("other", "Foreground", 7);
  Sprite("plain", "Default", 1);
  // Both misspelt names fall back to layer 0 and keep their own orders, giving 1, 5, 6, 7 ahead of
  // the sprite in layer 1.
  EXPECT_EQ(Drawn(), (Names{"plain", "typo1", "typo2", "other", "character"}));
  Drawn();  // a second frame warns no more
  EXPECT_EQ(Log::Count("unknown sorting layer 'Charcter_Layer', drawing it as 'Default'"), 1);
  EXPECT_EQ(Log::Count("unknown sorting layer 'Foreground', drawing it as 'Default'"), 1);
  // Three sprites use unknown layers, but they share two names, so two warnings is the total after
  // two builds.
  EXPECT_EQ(Log::ProblemCount(), 2);
}

TEST_F(RenderSystemTest, LayerChangesApplyNextFrame) {
  SpriteRenderer* a = Sprite("a", "Default", 0);
  Sprite("b", "Character_Layer", 0);
  EXPECT_EQ(Drawn(), (Names{"a", "b"}));
  // A plain field write with no notification to the render system; the next build has to pick up
  // the new name by itself.
  a->sortingLayerName = "Drag_Layer";
  EXPECT_EQ(Drawn(), (Names{"b", "a"}));
}

TEST_F(RenderSystemTest, InactiveDisabledAndDestroyedRenderersAreLeftOut) {
  Sprite("visible");
  SpriteRenderer* disabled = Sprite("disabled");
  disabled->SetEnabled(false);
  SpriteRenderer* inactive = Sprite("inactive");
  inactive->gameObject()->SetActive(false);
  SceneObject* hiddenParent = Make("hiddenParent");
  Sprite("underHidden", "Default", 0, hiddenParent);
  hiddenParent->SetActive(false);
  SpriteRenderer* destroyed = Sprite("destroyed");
  E().Destroy(destroyed->gameObject());  // inactive at once, removed at the end of the frame
  SpriteRenderer* noSprite = Sprite("noSprite");
  // An empty sprite reference keeps the item out even though the component is enabled and its
  // object active.
  noSprite->sprite = {};
  EXPECT_EQ(Drawn(), (Names{"visible"}));

  disabled->SetEnabled(true);
  hiddenParent->SetActive(true);
  Frames(1);
  // Renderers that come back take their old places in the tree rather than going to the end. The
  // inactive and sprite-less ones were not restored, and the destroyed one must not return.
  EXPECT_EQ(Drawn(), (Names{"visible", "disabled", "underHidden"}));
}

TEST_F(RenderSystemTest, LineRenderersSortWithSprites) {
  Sprite("back", "Default", 0);
  SceneObject* lo = Make("line");
  auto* line = lo->AddComponent<LineRenderer>();
  line->positions = {{0, 0, 0}, {1, 0, 0}};
  line->sortingLayerName = "Drag_Layer";
  Sprite("front", "Character_Layer", 50);
  // The line has the higher layer, so it draws after front despite that sprite's order of 50.
  EXPECT_EQ(Drawn(), (Names{"back", "front", "line"}));
}

TEST_F(RenderSystemTest, KeysInTheListMatchTheRenderers) {
  SpriteRenderer* a = Sprite("a", "Character_Layer", 4);
  Sprite("child", "Drag_Layer", -2, a->gameObject());
  const DrawList& list = E().render().BuildDrawList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].key.layer, 1);
  EXPECT_EQ(list[0].key.order, 4);
  EXPECT_EQ(list[1].key.layer, 2);
  EXPECT_EQ(list[1].key.order, -2);
  // The child has its own layer and order, but its hierarchy value is still larger than its
  // parent's, as depth-first numbering requires.
  EXPECT_LT(list[0].key.hierarchy, list[1].key.hierarchy);
}

// ---------------------------------------------------------------------------------------------
// Camera view and culling
// ---------------------------------------------------------------------------------------------

TEST_F(RenderSystemTest, CarriesTheMainCameraView) {
  EXPECT_FALSE(E().render().BuildDrawList().camera.valid);
  SceneObject* co = Make("Main Camera", {3, 1, -10});
  co->tag = "MainCamera";
  auto* cam = co->AddComponent<Camera>();
  cam->orthographicSize = 2;
  cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  E().SetScreenSize(800, 400);
  const CameraView& v = E().render().BuildDrawList().camera;
  EXPECT_TRUE(v.valid);
  // The orthographic size is half the view height. Size 2 on an 800x400 screen gives a view 4 high
  // and 8 wide, centred on (3, 1): x from -1 to 7 and y from -1 to 3.
  ExpectNear(v.world.min, {-1, -1}, "view min");
  ExpectNear(v.world.max, {7, 3}, "view max");
  EXPECT_EQ(v.background, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(v.screenWidth, 800);
  EXPECT_EQ(v.screenHeight, 400);
  // Screen pixels start at the bottom left with y growing upwards, so the camera's own position
  // lands at half the width and half the height.
  ExpectNear(v.WorldToScreen({3, 1}), {400, 200}, "centre pixel");
  ExpectNear(v.WorldToScreen({-1, -1}), {0, 0}, "bottom-left pixel");
}

TEST_F(RenderSystemTest, CullsRenderersOutsideTheView) {
  Sprite("inside", "Default", 0, nullptr, {0, 0, 0});
  Sprite("edge", "Default", 1, nullptr, {9.3f, 0, 0});  // half of it overlaps the view's right edge
  Sprite("farRight", "Default", 2, nullptr, {20, 0, 0});
  Sprite("below", "Default", 3, nullptr, {0, -6, 0});
  // Without a camera nothing is culled.
  EXPECT_EQ(Drawn(), (Names{"inside", "edge", "farRight", "below"}));
  Make("Cam", {0, 0, -10})->AddComponent<Camera>();  // 1920x1080, size 5: x in +-8.89, y in +-5
  // Sprites are one unit wide around their centre. The one at x 9.3 begins at 8.8, just inside the
  // edge at 8.89, and stays; the one at y -6 ends at -5.5, wholly below the view.
  EXPECT_EQ(Drawn(), (Names{"inside", "edge"}));
  EXPECT_EQ(E().render().culledCount(), 2u);
  E().render().SetCulling(false);
  EXPECT_EQ(Drawn().size(), 4u);
}

// ---------------------------------------------------------------------------------------------
// Contributors
// ---------------------------------------------------------------------------------------------

DrawItem& AddFlat(DrawList& list, const char* tag, SortKey key, bool screen) {
  // The key is filled in after the quad is added, so sorting must wait until the contributors have
  // returned.
  DrawItem& it = list.AddQuad({Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, Color::White(), screen);
  it.texture = tag;
  it.key = key;
  return it;
}

TEST_F(RenderSystemTest, ContributorWorldItemsMergeByKeyAndScreenItemsGoLastInOrder) {
  Sprite("ground", "Default", 0);
  Sprite("hero", "Character_Layer", 0);
  Sprite("dragged", "Drag_Layer", 0);
  RenderSystem& rs = E().render();
  rs.AddContributor([](DrawList& l) {
    AddFlat(l, "ui1", {}, true);
    AddFlat(l, "sparks", {1, 5, 0}, false);  // over the hero, under the dragged object
  });
  rs.AddContributor([](DrawList& l) {
    AddFlat(l, "ui2", {-9, -9, 0}, true);  // screen-space keys are ignored: order added wins
    AddFlat(l, "dust", {0, -1, 0}, false);
  });
  // Dust has order -1 in layer 0 and goes below ground. Sparks has order 5 in layer 1, which puts
  // it between hero at order 0 and dragged in layer 2.
  EXPECT_EQ(Drawn(), (Names{"dust", "ground", "hero", "sparks", "dragged", "ui1", "ui2"}));
  const DrawList& list = rs.drawList();
  EXPECT_TRUE(list[5].screenSpace);
  EXPECT_TRUE(list[6].screenSpace);
  EXPECT_FALSE(list[3].screenSpace);
}

TEST_F(RenderSystemTest, EqualKeysDrawSceneRenderersFirst) {
  SpriteRenderer* a = Sprite("a", "Default", 3);
  // Borrowing the sprite's own hierarchy index makes all three parts of the two keys equal,
  // leaving only the tie rule to decide.
  uint32_t h = E().render().HierarchyIndex(a->gameObject());
  E().render().AddContributor([h](DrawList& l) { AddFlat(l, "fx", {0, 3, h}, false); });
  EXPECT_EQ(Drawn(), (Names{"a", "fx"}));
}

TEST_F(RenderSystemTest, ContributorsSeeTheCameraView) {
  Make("Cam")->AddComponent<Camera>()->orthographicSize = 3;
  float seenHeight = 0;
  E().render().AddContributor([&](DrawList& l) { seenHeight = l.camera.world.size().y; });
  E().render().BuildDrawList();
  // The camera view must be filled in before contributors run. A half height of 3 is seen as a
  // full height of 6.
  EXPECT_FLOAT_EQ(seenHeight, 6);
}

TEST_F(RenderSystemTest, RemovedContributorsStopAddingItems) {
  RenderSystem& rs = E().render();
  auto first = rs.AddContributor([](DrawList& l) { AddFlat(l, "first", {}, true); });
  rs.AddContributor([](DrawList& l) { AddFlat(l, "second", {}, true); });
  EXPECT_EQ(Drawn(), (Names{"first", "second"}));
  rs.RemoveContributor(first);
  rs.RemoveContributor(first);   // twice is harmless
  rs.RemoveContributor(999999);  // unknown too
  EXPECT_EQ(Drawn(), (Names{"second"}));
  EXPECT_EQ(rs.contributorCount(), 1u);
}

TEST_F(RenderSystemTest, ContributorsMayAddAndRemoveWhileRunning) {
  RenderSystem& rs = E().render();
  RenderSystem::ContributorId self = 0, victim = 0;
  int added = 0;
  // The ids are captured by reference because self gets its value only when AddContributor
  // returns, after this callback has been created. A copy would still hold 0.
  self = rs.AddContributor([&](DrawList& l) {
    AddFlat(l, "once", {}, true);
    rs.RemoveContributor(self);    // removes itself mid-call
    rs.RemoveContributor(victim);  // and one that has not run yet this frame
    // By the time this callback runs, the one that added it has been removed, so it captures only
    // the test's local counter.
    rs.AddContributor([&added](DrawList& l2) {
      ++added;
      AddFlat(l2, "late", {}, true);
    });
  });
  victim = rs.AddContributor([](DrawList& l) { AddFlat(l, "victim", {}, true); });
  EXPECT_EQ(Drawn(), (Names{"once"}));  // the new one starts next frame
  EXPECT_EQ(Drawn(), (Names{"late"}));
  // A count of one after two builds shows that the new callback was not also run in the frame that
  // added it.
  EXPECT_EQ(added, 1);
  EXPECT_EQ(rs.contributorCount(), 1u);
}

TEST_F(RenderSystemTest, ListStorageIsReusedAcrossFrames) {
  for (int i = 0; i < 10; ++i)
    Sprite("s" + std::to_string(i), "Default", i, nullptr, {float(i) * 0.1f, 0, 0});
  const DrawList& l1 = E().render().BuildDrawList();
  const DrawItem* firstData = l1.begin();
  ASSERT_EQ(l1.size(), 10u);
  const DrawList& l2 = E().render().BuildDrawList();
  // The same scene needs the same ten slots, so an unchanged start address shows that the second
  // build refilled the storage instead of allocating anew.
  EXPECT_EQ(l2.begin(), firstData);
  EXPECT_EQ(l2.size(), 10u);
  EXPECT_EQ(l2[9].key.order, 9);
}

}  // namespace
}  // namespace eng::test
