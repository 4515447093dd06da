/*
 * Checks how a line renderer turns its points into triangles in a draw list, and how it treats
 * world and local space, degenerate input and index errors. Tests fill the public fields, call
 * Emit with a sort key and inspect the resulting item's vertices, or ask for bounds and points
 * directly.
 */
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "tests/engine/render_test_sprites.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

TEST_F(EngineTest, LineEmitsAQuadPerSegmentWithWidthAndColourAlongItsLength) {
  SceneObject* o = Make("Thread", {100, 100, 0});  // world-space points ignore the object's pose
  auto* line = o->AddComponent<LineRenderer>();
  line->positions = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
  line->startWidth = 0.2f;
  line->endWidth = 0.6f;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 0};
  DrawList list;
  line->Emit(list, {2, 3, 4});
  ASSERT_EQ(list.size(), 1u);
  const DrawItem& it = list[0];
  EXPECT_EQ(it.primitive, DrawPrimitive::triangles);
  EXPECT_EQ(it.key, (SortKey{2, 3, 4}));
  EXPECT_TRUE(it.texture.empty());
  // Each segment takes six vertices: the first holds 0 to 5, the second 6 to 11. The middle point
  // lies at 2 of a total length of 4, so width and colour there are halfway: 0.2 to 0.6 gives 0.4,
  // and alpha 1 to 0 gives 0.5.
  ASSERT_EQ(it.vertices.size(), 12u);  // two segments, two triangles each
  // First segment along +x: starts 0.2 wide, is 0.4 wide at the middle point.
  ExpectNear(it.vertices[0].position, {0, -0.1f}, "start, right side");
  ExpectNear(it.vertices[5].position, {0, 0.1f}, "start, left side");
  ExpectNear(it.vertices[1].position, {2, -0.2f}, "middle");
  EXPECT_EQ(it.vertices[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(it.vertices[1].color, (Color{0.5f, 0, 0.5f, 0.5f}));
  // Second segment along +y ends 0.6 wide in the end colour.
  ExpectNear(it.vertices[7].position, {2.3f, 2}, "end");
  EXPECT_EQ(it.vertices[7].color, (Color{0, 0, 1, 0}));
  Bounds b = line->bounds();
  // The points span 0 to 2 on both axes, and the box grows on all sides by 0.3, half the larger of
  // the two widths.
  ExpectNear(b.min, {-0.3f, -0.3f}, "bounds min");
  ExpectNear(b.max, {2.3f, 2.3f}, "bounds max");
}

TEST_F(EngineTest, LocalSpaceLineFollowsTheObject) {
  SceneObject* o = Make("Line", {5, 1, 0});
  o->SetLocalScale({2, 2, 1});
  o->SetLocalEulerAngles({0, 0, 90});
  auto* line = o->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->positions = {{0, 0, 0}, {1, 0, 0}};
  ExpectNear(line->WorldPoint(0), {5, 1}, "first point");
  // The point (1, 0) is scaled to (2, 0), turned 90 degrees to (0, 2), then moved by (5, 1).
  ExpectNear(line->WorldPoint(1), {5, 3}, "second point turned and scaled");
  line->useWorldSpace = true;
  ExpectNear(line->WorldPoint(1), {1, 0}, "world point as given");
}

TEST_F(EngineTest, LineWithTooFewOrCoincidentPointsDrawsNothing) {
  auto* line = Make("Line", {1, 2, 0})->AddComponent<LineRenderer>();
  struct Case {
    std::vector<Vec3> points;
    // The expected number of draw items, not of segments: the three-point case has two segments
    // but gives a single item.
    size_t items;
  } cases[] = {
      {{}, 0}, {{{0, 0, 0}}, 0}, {{{1, 1, 0}, {1, 1, 0}}, 0}, {{{1, 1, 0}, {1, 1, 0}, {2, 1, 0}}, 1}};
  for (const Case& c : cases) {
    line->positions = c.points;
    DrawList list;
    line->Emit(list, {});
    EXPECT_EQ(list.size(), c.items) << c.points.size() << " points";
    if (c.items) {
      EXPECT_EQ(list[0].vertices.size(), 6u);  // the zero-length segment is skipped
    }
  }
  line->positions.clear();
  ExpectNear(line->bounds().min, {1, 2}, "empty line bounds at the position");
}

TEST_F(EngineTest, LinePositionAccessors) {
  auto* line = Make("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  EXPECT_EQ(line->positionCount(), 3);
  line->SetPosition(2, {4, 5, 0});
  EXPECT_EQ(line->GetPosition(2), Vec3(4, 5, 0));
  EXPECT_EQ(Log::ProblemCount(), 0);
  // Index 3 is one past the end of three points. Reading it gives a zero vector, and the bad write
  // and read together add one logged problem.
  line->SetPosition(3, {1, 1, 1});
  EXPECT_EQ(line->GetPosition(3), Vec3(0, 0, 0));
  EXPECT_EQ(Log::ProblemCount(), 1);
  // A negative count is taken as zero.
  line->SetPositionCount(-2);
  EXPECT_EQ(line->positionCount(), 0);
  line->SetColor({0, 1, 0, 1});
  line->SetWidth(0.5f);
  EXPECT_EQ(line->startColor, line->endColor);
  EXPECT_EQ(line->startWidth, 0.5f);
  EXPECT_EQ(line->endWidth, 0.5f);
}

}  // namespace
}  // namespace eng::test
