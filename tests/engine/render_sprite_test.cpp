/*
 * Checks the sprite renderer's world bounds and the quads it emits, and the field registration of
 * the render components. Tests pose an object, give its renderer a sprite and compare the bounds
 * or the draw-list items with hand-computed corners. Simple sprites give one quad and sliced ones
 * a grid of up to nine, with flips, pivot, rotation and scale applied to both. The registration
 * test stands apart: it creates components by type name and lists their fields with a visitor.
 */
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render_test_sprites.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

// ---------------------------------------------------------------------------------------------
// World bounds
// ---------------------------------------------------------------------------------------------

struct BoundsCase {
  // Becomes part of the generated test name, so it must be unique and hold only characters that
  // are valid in an identifier.
  const char* name;
  Vec2 spriteSize;
  // A fraction of the sprite's size measured from its bottom-left corner; this point lands on the
  // object's position. Pivot (1, 1) on a 2 by 1 sprite therefore puts the picture at (-2, -1) to
  // (0, 0).
  Vec2 pivot;
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
  bool flipX, flipY;
  // The expected world box, axis-aligned even when the sprite is turned.
  Vec2 min, max;
};

class SpriteBounds : public EngineTest, public ::testing::WithParamInterface<BoundsCase> {};

// In each case a corner is taken relative to the pivot, flipped, scaled, rotated, then moved, and
// the box encloses the results in x and y. For flipXAboutPivot, x from 0 to 2 becomes -2 to 0, and
// position 3 makes it 1 to 3.
TEST_P(SpriteBounds, MatchesTheProjectedCorners) {
  const BoundsCase& c = GetParam();
  SceneObject* o = Make("S", c.position);
  o->SetLocalEulerAngles(c.euler);
  o->SetLocalScale(c.scale);
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSprite(c.spriteSize, c.pivot);
  sr->flipX = c.flipX;
  sr->flipY = c.flipY;
  Bounds b = sr->bounds();
  ExpectNear(b.min, c.min, "min");
  ExpectNear(b.max, c.max, "max");
}

// Half the diagonal of a 2 by 2 square, which is how far its corners reach along the axes after a
// 45 degree turn. Centred at x = 1, the box runs from about -0.41 to 2.41.
const float kR2 = std::sqrt(2.0f);
// Order matters in the combined cases. In scaleThenRotate the unit square is first stretched to 2
// by 1 and then stood upright, giving 1 by 2. In rotate90PivotCorner the far corner (2, 1) goes to
// (-1, 2), so the box extends left of the pivot. In turnAboutX the half height 0.5 shrinks by cos
// 60 to 0.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBounds,
    ::testing::Values(
        BoundsCase{"centred",
                   {2, 1},
                   {0.5f, 0.5f},
                   {3, 4, 0},
                   {0, 0, 0},
                   {1, 1, 1},
                   false,
                   false,
                   {2, 3.5f},
                   {4, 4.5f}},
        BoundsCase{
            "pivotBottomLeft", {2, 1}, {0, 0}, {3, 4, 0}, {0, 0, 0}, {1, 1, 1}, false, false, {3, 4}, {5, 5}},
        BoundsCase{
            "pivotTopRight", {2, 1}, {1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false, false, {-2, -1}, {0, 0}},
        // A flip mirrors the picture about the pivot.
        BoundsCase{
            "flipXAboutPivot", {2, 1}, {0, 0}, {3, 4, 0}, {0, 0, 0}, {1, 1, 1}, true, false, {1, 4}, {3, 5}},
        BoundsCase{
            "flipYAboutPivot", {2, 1}, {0, 0}, {3, 4, 0}, {0, 0, 0}, {1, 1, 1}, false, true, {3, 3}, {5, 4}},
        BoundsCase{"flipCentredNoChange",
                   {2, 1},
                   {0.5f, 0.5f},
                   {0, 0, 0},
                   {0, 0, 0},
                   {1, 1, 1},
                   true,
                   true,
                   {-1, -0.5f},
                   {1, 0.5f}},
        BoundsCase{"rotate90",
                   {2, 1},
                   {0.5f, 0.5f},
                   {0, 0, 0},
                   {0, 0, 90},
                   {1, 1, 1},
                   false,
                   false,
                   {-0.5f, -1},
                   {0.5f, 1}},
        BoundsCase{"rotate45",
                   {2, 2},
                   {0.5f, 0.5f},
                   {1, 0, 0},
                   {0, 0, 45},
                   {1, 1, 1},
                   false,
                   false,
                   {1 - kR2, -kR2},
                   {1 + kR2, kR2}},
        BoundsCase{"rotate90PivotCorner",
                   {2, 1},
                   {0, 0},
                   {0, 0, 0},
                   {0, 0, 90},
                   {1, 1, 1},
                   false,
                   false,
                   {-1, 0},
                   {0, 2}},
        BoundsCase{"nonUniformScale",
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0, 0},
                   {0, 0, 0},
                   {2, 3, 1},
                   false,
                   false,
                   {-1, -1.5f},
                   {1, 1.5f}},
        BoundsCase{"negativeScaleMirrors",
                   {2, 1},
                   {0, 0},
                   {0, 0, 0},
                   {0, 0, 0},
                   {-1, 1, 1},
                   false,
                   false,
                   {-2, 0},
                   {0, 1}},
        BoundsCase{"scaleThenRotate",
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0, 0},
                   {0, 0, 90},
                   {2, 1, 1},
                   false,
                   false,
                   {-0.5f, -1},
                   {0.5f, 1}},
        // A turn of 60 degrees about y halves the width (cos 60), the height stays.
        BoundsCase{"turnAboutY",
                   {2, 1},
                   {0.5f, 0.5f},
                   {0, 0, 0},
                   {0, 60, 0},
                   {1, 1, 1},
                   false,
                   false,
                   {-0.5f, -0.5f},
                   {0.5f, 0.5f}},
        BoundsCase{"turnAboutYEdgeOn",
                   {2, 1},
                   {0.5f, 0.5f},
                   {5, 0, 0},
                   {0, 90, 0},
                   {1, 1, 1},
                   false,
                   false,
                   {5, -0.5f},
                   {5, 0.5f}},
        BoundsCase{"turnAboutX",
                   {2, 1},
                   {0.5f, 0.5f},
                   {0, 0, 0},
                   {60, 0, 0},
                   {1, 1, 1},
                   false,
                   false,
                   {-1, -0.25f},
                   {1, 0.25f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, SpriteBoundsFollowTheParentsNonUniformScale) {
  // Parent scale applies after the child's rotation: a rotated square under a wide parent is wide.
  SceneObject* parent = Make("P");
  parent->SetLocalScale({2, 1, 1});
  SceneObject* child = Make("C", {0, 0, 0}, parent);
  child->SetLocalEulerAngles({0, 0, 90});
  child->SetLocalScale({1, 0.5f, 1});
  auto* sr = child->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSprite({1, 1});
  // Child: [-0.5,0.5] x [-0.25,0.25], turned: [-0.25,0.25] x [-0.5,0.5], parent doubles x.
  Bounds b = sr->bounds();
  // Multiplying the two local scales to (2, 0.5) before turning would instead give a box 0.5 wide
  // and 2 high, so this case tells the two orders apart.
  ExpectNear(b.min, {-0.5f, -0.5f}, "min");
  ExpectNear(b.max, {0.5f, 0.5f}, "max");
}

TEST_F(EngineTest, SpriteBoundsWithoutSpriteAreAZeroBoxAtThePosition) {
  SceneObject* o = Make("S", {2, -3, 1});
  // A zero-sized box stays zero under any scale, so only the position counts.
  o->SetLocalScale({4, 4, 1});
  auto* sr = o->AddComponent<SpriteRenderer>();
  Bounds b = sr->bounds();
  ExpectNear(b.min, {2, -3}, "min");
  ExpectNear(b.max, {2, -3}, "max");
  DrawList list;
  sr->Emit(list, {});
  EXPECT_TRUE(list.empty());
}

TEST_F(EngineTest, SlicedBoundsUseTheSizeFieldNotTheSprite) {
  SceneObject* o = Make("S", {1, 1, 0});
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSlicedSprite({1, 1}, 0.25f);
  sr->drawMode = SpriteDrawMode::sliced;
  // The size replaces the sprite's own 1 by 1. Around the pivot at (1, 1) a 4 by 2 box reaches
  // from (-1, 0) to (3, 2).
  sr->size = {4, 2};
  Bounds b = sr->bounds();
  ExpectNear(b.min, {-1, 0}, "min");
  ExpectNear(b.max, {3, 2}, "max");
  sr->drawMode = SpriteDrawMode::simple;  // simple mode ignores `size`
  ExpectNear(sr->bounds().size(), {1, 1}, "simple size");
}

TEST_F(EngineTest, SpriteBoundsFollowMovesOfTheObject) {
  SceneObject* o = Make("S");
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSprite({1, 1});
  ExpectNear(sr->bounds().center(), {0, 0}, "before");
  o->SetPosition({7, 1, 0});
  // The new position must show on the next bounds call, with no emit or frame in between.
  ExpectNear(sr->bounds().center(), {7, 1}, "after");
}

// ---------------------------------------------------------------------------------------------
// Draw-list quads
// ---------------------------------------------------------------------------------------------

TEST_F(EngineTest, SimpleSpriteEmitsOneQuadWithCornersUvColourAndTexture) {
  SceneObject* o = Make("S", {1, 2, 0});
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSprite({2, 1}, {0.5f, 0.5f}, "art/cup");
  sr->color = {1, 0, 0, 0.5f};
  DrawList list;
  sr->Emit(list, {1, 7, 3});
  ASSERT_EQ(list.size(), 1u);
  // Corners and uv share one index order: bottom-left, bottom-right, top-right, top-left. World y
  // runs up while v runs down the image, so the bottom-left corner has v = 1.
  const DrawItem& q = list[0];
  EXPECT_EQ(q.primitive, DrawPrimitive::quad);
  ExpectNear(q.corners[0], {0, 1.5f}, "bl");
  ExpectNear(q.corners[1], {2, 1.5f}, "br");
  ExpectNear(q.corners[2], {2, 2.5f}, "tr");
  ExpectNear(q.corners[3], {0, 2.5f}, "tl");
  // uv (0,0) is the image's top-left.
  ExpectNear(q.uv[0], {0, 1}, "uv bl");
  ExpectNear(q.uv[2], {1, 0}, "uv tr");
  EXPECT_EQ(q.color, (Color{1, 0, 0, 0.5f}));
  // The texture name is the sprite's asset path with the image extension added. The sort key is
  // the one handed to Emit, passed through unchanged.
  EXPECT_EQ(q.texture, "art/cup.png");
  EXPECT_EQ(q.key, (SortKey{1, 7, 3}));
  EXPECT_FALSE(q.screenSpace);
  EXPECT_EQ(q.source, sr);
}

// A flip moves the picture to the other side of the pivot, but corner 0 stays the bottom-left on
// screen, so the quad's winding does not reverse. The mirroring shows in the uv instead: with
// flipX the bottom-left corner goes to (-2, 0) and takes u = 1, the image's right edge.
TEST_F(EngineTest, FlipsMirrorTheUvAndKeepTheCornerOrder) {
  SceneObject* o = Make("S");
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSprite({2, 1}, {0, 0});
  struct Case {
    bool fx, fy;
    Vec2 bl, uvBl, uvTr;
  } cases[] = {
      {false, false, {0, 0}, {0, 1}, {1, 0}},
      {true, false, {-2, 0}, {1, 1}, {0, 0}},
      {false, true, {0, -1}, {0, 0}, {1, 1}},
      {true, true, {-2, -1}, {1, 0}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flipX " << c.fx << " flipY " << c.fy);
    sr->flipX = c.fx;
    sr->flipY = c.fy;
    DrawList list;
    sr->Emit(list, {});
    ASSERT_EQ(list.size(), 1u);
    ExpectNear(list[0].corners[0], c.bl, "bottom-left corner");
    // The quad stays 2 by 1 in all four cases, so the opposite corner follows from the first.
    ExpectNear(list[0].corners[2], c.bl + Vec2{2, 1}, "top-right corner");
    ExpectNear(list[0].uv[0], c.uvBl, "uv bottom-left");
    ExpectNear(list[0].uv[2], c.uvTr, "uv top-right");
  }
}

TEST_F(EngineTest, TurnAboutYNarrowsTheDrawnQuad) {
  SceneObject* o = Make("Door");
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSprite({2, 3}, {0, 0.5f});  // hinged on its left edge
  float widths[3];
  // The width is 2 times the cosine of the angle: 2 at 0 degrees, 1 at 60 and about 0.035 at 89,
  // which is under the 0.05 bound below.
  const float angles[3] = {0, 60, 89};
  for (int i = 0; i < 3; ++i) {
    o->SetLocalEulerAngles({0, angles[i], 0});
    DrawList list;
    sr->Emit(list, {});
    ASSERT_EQ(list.size(), 1u);
    widths[i] = std::abs(list[0].corners[1].x - list[0].corners[0].x);
    // The pivot has x = 0, so the left corners lie on the turning axis and cannot move in x.
    EXPECT_NEAR(list[0].corners[0].x, 0, 1e-5f) << "the hinge stays put";
    EXPECT_NEAR(list[0].corners[3].y - list[0].corners[0].y, 3, 1e-5f) << "height is kept";
  }
  EXPECT_NEAR(widths[0], 2, 1e-5f);
  EXPECT_NEAR(widths[1], 1, 1e-5f);
  EXPECT_LT(widths[2], 0.05f);
}

TEST_F(EngineTest, RotationAboutZTurnsTheCorners) {
  SceneObject* o = Make("S");
  o->SetLocalEulerAngles({0, 0, 90});
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSprite({2, 1}, {0, 0});
  DrawList list;
  sr->Emit(list, {});
  ASSERT_EQ(list.size(), 1u);
  // A quarter turn sends (x, y) to (-y, x): the bottom-right corner (2, 0) goes to (0, 2) and the
  // top-left (0, 1) to (-1, 0). Corner 0 is then no longer the lowest left on screen; unlike
  // flips, rotation carries the corners along.
  ExpectNear(list[0].corners[0], {0, 0}, "bl");
  ExpectNear(list[0].corners[1], {0, 2}, "br goes up");
  ExpectNear(list[0].corners[3], {-1, 0}, "tl goes left");
}

TEST_F(EngineTest, SlicedSpriteMakesNineQuadsWithFixedCorners) {
  SceneObject* o = Make("Panel");
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSlicedSprite({1, 1}, 0.25f);
  sr->drawMode = SpriteDrawMode::sliced;
  sr->size = {3, 2};
  DrawList list;
  sr->Emit(list, {});
  // The cell index is row * 3 + column, so 0 is the bottom-left, 4 the middle and 8 the top-right.
  ASSERT_EQ(list.size(), 9u);
  // Row-major from the bottom-left; the box runs from (-1.5,-1) to (1.5,1).
  const DrawItem& corner = list[0];
  ExpectNear(corner.corners[0], {-1.5f, -1}, "corner cell min");
  // The border keeps its 0.25 whatever the size, so the middle takes the rest: 3 - 0.5 = 2.5 wide
  // and 2 - 0.5 = 1.5 high, filled from the central half of the image.
  ExpectNear(corner.corners[2], {-1.25f, -0.75f}, "corner cell keeps the border size");
  ExpectNear(corner.uv[0], {0, 1}, "corner cell uv min");
  ExpectNear(corner.uv[2], {0.25f, 0.75f}, "corner cell uv max");
  const DrawItem& middle = list[4];
  ExpectNear(middle.corners[0], {-1.25f, -0.75f}, "middle min");
  ExpectNear(middle.corners[2], {1.25f, 0.75f}, "middle stretches");
  ExpectNear(middle.uv[0], {0.25f, 0.75f}, "middle uv min");
  ExpectNear(middle.uv[2], {0.75f, 0.25f}, "middle uv max");
  const DrawItem& topRight = list[8];
  ExpectNear(topRight.corners[2], {1.5f, 1}, "top-right max");
  ExpectNear(topRight.uv[2], {1, 0}, "top-right uv max");
  for (const DrawItem& q : list) EXPECT_EQ(q.texture, "test/panel.png");
}

TEST_F(EngineTest, SlicedSpriteSmallerThanItsBordersShrinksThem) {
  SceneObject* o = Make("Panel");
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSlicedSprite({1, 1}, 0.4f);
  sr->drawMode = SpriteDrawMode::sliced;
  // The two borders want 0.8 in a width of 0.4, so both are halved to 0.2 and nothing is left for
  // a middle column. The height of 2 has room, so the vertical borders stay at 0.4 and the first
  // cell ends at y = -1 + 0.4 = -0.6.
  sr->size = {0.4f, 2};  // narrower than the two 0.4 borders
  DrawList list;
  sr->Emit(list, {});
  // No middle column: 2 columns x 3 rows.
  ASSERT_EQ(list.size(), 6u);
  // Starts from a real corner, since a box that began at the origin would take in a point that
  // might not belong to the cells.
  Bounds all{list[0].corners[0], list[0].corners[0]};
  for (const DrawItem& q : list)
    for (Vec2 c : q.corners) all.Encapsulate(c);
  ExpectNear(all.min, {-0.2f, -1}, "min");
  ExpectNear(all.max, {0.2f, 1}, "max");
  ExpectNear(list[0].corners[2], {0, -0.6f}, "left column is half the width");
}

TEST_F(EngineTest, SlicedAndFlippedMirrorsTheCells) {
  SceneObject* o = Make("Panel");
  auto* sr = o->AddComponent<SpriteRenderer>();
  // The border and pivot are changed on a copy of the sprite, which is then wrapped in a reference
  // of its own for the renderer.
  auto s = std::make_shared<Sprite>(*MakeSlicedSprite({1, 1}, 0.25f).get());
  s->borderLeft = 0.1f;  // unequal borders show the mirroring
  s->pivot = {0, 0};
  sr->sprite = AssetRef<Sprite>{s, "test/panel"};
  sr->drawMode = SpriteDrawMode::sliced;
  sr->size = {2, 1};
  sr->flipX = true;
  DrawList list;
  sr->Emit(list, {});
  ASSERT_EQ(list.size(), 9u);
  // The left border cell (u 0..0.1) now sits at the right edge, x in [-0.1, 0].
  const DrawItem& leftCell = list[0];
  ExpectNear(leftCell.corners[0], {-0.1f, 0}, "mirrored left cell min");
  ExpectNear(leftCell.corners[1], {0, 0}, "mirrored left cell max");
  ExpectNear(leftCell.uv[0], {0.1f, 1}, "uv mirrored");
  ExpectNear(leftCell.uv[1], {0, 1}, "uv mirrored");
  ExpectNear(sr->bounds().min, {-2, 0}, "bounds min");
  ExpectNear(sr->bounds().max, {0, 1}, "bounds max");
}

// ---------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------

struct NameCollector : FieldVisitorBase {
  // Filled in visiting order by one override per kind of field. The values are neither read nor
  // changed, so a freshly created component can be visited.
  std::vector<std::string> names;
  void Visit(const char* n, bool&) override { names.emplace_back(n); }
  void Visit(const char* n, int&) override { names.emplace_back(n); }
  void Visit(const char* n, float&) override { names.emplace_back(n); }
  void Visit(const char* n, std::string&) override { names.emplace_back(n); }
  void Visit(const char* n, Vec2&) override { names.emplace_back(n); }
  void Visit(const char* n, Color&) override { names.emplace_back(n); }
  void VisitAsset(const char* n, AssetRefBase&) override { names.emplace_back(n); }
  void VisitEnum(const char* n, int&, std::span<const char* const>) override { names.emplace_back(n); }
  void VisitList(const char* n, ListAccess&) override { names.emplace_back(n); }
};

// Runs without the engine fixture: finding a type, creating a component and visiting its fields
// need no scene object here.
TEST(RenderRegistration, ComponentsAreKnownByNameWithTheirFields) {
  struct Case {
    const char* type;
    // Compared as a whole list, so a renamed, added, missing or reordered field makes the test
    // fail.
    std::vector<std::string> fields;
  } cases[] = {
      {"SpriteRenderer",
       {"sprite", "color", "flipX", "flipY", "drawMode", "size", "sortingLayerName", "sortingOrder"}},
      {"LineRenderer",
       {"positions", "useWorldSpace", "startWidth", "endWidth", "startColor", "endColor", "sortingLayerName",
        "sortingOrder"}},
      {"Camera", {"orthographicSize", "backgroundColor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const ComponentType* t = ComponentRegistry::Find(c.type);
    ASSERT_NE(t, nullptr);
    // Checked before the call because calling an empty creator would end the run instead of
    // reporting this type.
    ASSERT_TRUE(t->create);
    auto comp = t->create();
    EXPECT_STREQ(comp->TypeName(), c.type);
    NameCollector v;
    comp->Fields(v);
    EXPECT_EQ(v.names, c.fields);
  }
}

}  // namespace
}  // namespace eng::test
