/*
 * Checks point, circle, ray and collider queries against scenes whose answers can be worked out by
 * hand, and then against a direct test of every collider in a random scene. Overlap results come
 * in creation order, ray results by distance with creation order breaking ties, so most lists are
 * compared exactly. A layer mask filters the candidates, and disabled or inactive colliders are
 * left out. Queries are also made straight after moves and field edits, without a frame between,
 * to show that cached shapes and the grid are brought up to date on demand.
 */
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/physics/Layers.h"
#include "tests/engine/physics_test_util.h"

namespace eng::test {
namespace {

// Used as the ray length when a mask has to be passed but no limit is wanted.
constexpr float kInf = std::numeric_limits<float>::infinity();

class QueriesTest : public EngineTest {
 protected:
  // The object's layer is what the query masks test; size is in local units, so the object's scale
  // still applies to it.
  SceneObject* Boxed(const std::string& name, Vec3 pos, Vec2 size = {1, 1}, int layer = 0) {
    SceneObject* o = Make(name, pos);
    o->layer = layer;
    AddBox(o, size);
    return o;
  }
};

// The three boxes coincide, so the mask alone decides what is found. A default-made LayerMask lets
// every layer through, while LayerMask{0} lets none through. The ray meets all of them at the same
// distance, which is why its hits can be compared with the same creation-order list.
TEST_F(QueriesTest, MasksSelectLayers) {
  Layers::Define(8, "InteractableObject");
  Boxed("onDefault", {0, 0, 0}, {1, 1}, 0);
  Boxed("ignored", {0, 0, 0}, {1, 1}, 2);
  Boxed("interactable", {0, 0, 0}, {1, 1}, 8);
  struct Case {
    const char* label;
    LayerMask mask;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"default", Layers::DefaultQueryMask(), {"onDefault", "interactable"}},
      {"game layer", Layers::GetMask({"InteractableObject"}), {"interactable"}},
      {"no filter", LayerMask{}, {"onDefault", "ignored", "interactable"}},
      {"nothing", LayerMask{0}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.1f, 0.1f}, 0.1f, c.mask)), c.expected) << c.label;
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 5}, {0, -1}, kInf, c.mask)), c.expected) << c.label;
  }
  // The default arguments use the default mask.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f)),
            (std::vector<std::string>{"onDefault", "interactable"}));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject()->name, "onDefault");
  EXPECT_EQ(
      Physics2D::OverlapCircle({0, 0}, 0.1f, Layers::GetMask({"InteractableObject"}))->gameObject()->name,
      "interactable");
}

TEST_F(QueriesTest, OverlapResultsComeInCreationOrder) {
  SceneObject* parent = Make("Parent");
  Boxed("b", {0.2f, 0, 0});
  SceneObject* a = Make("a", {-0.2f, 0, 0}, parent);  // earlier in the hierarchy, made later
  AddBox(a, {1, 1});
  Boxed("c", {0, 0.3f, 0});
  SceneObject* copy = E().Instantiate(*E().FindObject("b"));
  copy->name = "copyOfB";
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.2f)),
            (std::vector<std::string>{"b", "a", "c", "copyOfB"}));
  // The single-result query returns the first entry of the full list.
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.2f)->gameObject()->name, "b");
}

TEST_F(QueriesTest, QueriesSeeTriggersButNotDisabledOrInactiveColliders) {
  SceneObject* trig = Make("trigger");
  AddBox(trig, {1, 1}, true);
  SceneObject* parent = Make("parent");
  SceneObject* child = Boxed("child", {0, 0, 0});
  child->SetParent(parent);
  SceneObject* off = Boxed("disabled", {0, 0, 0});
  off->GetComponent<Collider2D>()->SetEnabled(false);
  SceneObject* doomed = Boxed("doomed", {0, 0, 0});

  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f)),
            (std::vector<std::string>{"trigger", "child", "doomed"}));
  parent->SetActive(false);
  E().Destroy(doomed);  // inactive at once, freed at the end of the frame
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"trigger"}));
  EXPECT_TRUE(Physics2D::RaycastAll({0, 5}, {0, -1}).size() == 1);
  // Switching colliders back on does not move them to the end: child and disabled return to their
  // creation order. The frame that follows frees the doomed object.
  parent->SetActive(true);
  off->GetComponent<Collider2D>()->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f)),
            (std::vector<std::string>{"trigger", "child", "disabled"}));
  // A template outside the scene is never seen.
  auto tmpl = Engine::CreateDetached("template");
  // At 5x5 this box would cover the origin, so a count of 3 shows it was left out.
  AddBox(tmpl.get(), {5, 5});
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f).size(), 3u);
}

TEST_F(QueriesTest, RotatedBoxesAreOrientedBoxes) {
  // Turned by 90 degrees, the 4 by 0.5 bar covers x from 0.75 to 1.25 and y from -1 to 3. The
  // point (2.5, 1) was inside before the turn and must now be outside.
  SceneObject* o = Boxed("bar", {1, 1, 0}, {4, 0.5f});
  auto* box = o->GetComponent<BoxCollider2D>();
  o->SetEulerAngles({0, 0, 90});
  struct Case {
    Vec2 p;
    bool inside;
  };
  for (const Case& c : {Case{{1, 2.9f}, true}, Case{{1, -0.9f}, true}, Case{{2.5f, 1}, false},
                        Case{{1.2f, 1}, true}, Case{{1.3f, 1}, false}}) {
    EXPECT_EQ(box->OverlapPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(Physics2D::OverlapPoint(c.p) == box, c.inside);
  }
  Bounds b = box->bounds();
  EXPECT_NEAR(b.min.x, 0.75f, 1e-5f);
  EXPECT_NEAR(b.max.y, 3.0f, 1e-5f);
  // At 45 degrees the box's corner region is outside although its bounds cover it.
  o->SetEulerAngles({0, 0, 45});
  // The bounds reach (2 + 0.25) * 0.707 = 1.59 from the centre on each axis. The corner tested is
  // 1.54 out on both, which is 2.18 along the bar and past its half length of 2; the point 1.3 out
  // on both is 1.84 along it and still inside.
  b = box->bounds();
  Vec2 corner = b.max - Vec2(0.05f);
  EXPECT_TRUE(b.Contains(corner));
  EXPECT_FALSE(box->OverlapPoint(corner));
  EXPECT_TRUE(box->OverlapPoint(Vec2(1, 1) + Vec2(1.3f, 1.3f)));
}

TEST_F(QueriesTest, BoxFollowsScaleOffsetAndTurnsOutOfThePlane) {
  SceneObject* parent = Make("parent", {10, 0, 0});
  parent->SetLocalScale({2, 3, 1});
  SceneObject* o = Make("o", {10, 0, 0}, parent);  // at the parent's origin
  auto* box = AddBox(o, {1, 1}, false, {0.5f, 0});
  // Offset 0.5 -> 1 world unit right; size 1x1 -> 2x3.
  Bounds b = box->bounds();
  EXPECT_NEAR(b.min.x, 10.0f, 1e-5f);
  EXPECT_NEAR(b.max.x, 12.0f, 1e-5f);
  EXPECT_NEAR(b.max.y, 1.5f, 1e-5f);
  EXPECT_TRUE(box->OverlapPoint({11.5f, 0}));
  // A turn of 60 degrees about y shows the box half as wide, like its sprite; 90 leaves no area.
  o->SetLocalEulerAngles({0, 60, 0});
  b = box->bounds();
  // The turn scales the offset as well as the width: the centre moves from 11 to 10.5 and the box
  // now covers x from 10 to 11.
  EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
  EXPECT_TRUE(box->OverlapPoint({10.5f, 0}));
  EXPECT_FALSE(box->OverlapPoint({11.5f, 0}));  // inside before the turn
  o->SetLocalEulerAngles({0, 90, 0});
  EXPECT_FALSE(box->OverlapPoint({10.1f, 0}));
  // A circle of 0.05 around 10.1 reaches back to 10.05 and misses the line; one of 0.15 reaches
  // 9.95 and touches it.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({10.1f, 0}, 0.05f).empty());
  EXPECT_EQ(Physics2D::OverlapCircleAll({10.1f, 0}, 0.15f).size(),
            1u);  // the edge-on box is a line at x = 10
}

// The scale's sign is ignored: a y scale of -4 turns radius 0.5 into 2. A scale of zero leaves
// radius 0.
TEST_F(QueriesTest, CircleRadiusScalesByTheLargerAxisAndStaysRound) {
  SceneObject* o = Make("disc");
  auto* c = AddCircle(o, 0.5f);
  struct Case {
    Vec3 scale;
    float radius;
  };
  for (const Case& k :
       {Case{{1, 1, 1}, 0.5f}, Case{{3, 1, 1}, 1.5f}, Case{{1, -4, 1}, 2.0f}, Case{{0, 0, 1}, 0.0f}}) {
    o->SetLocalScale(k.scale);
    EXPECT_NEAR(c->bounds().max.x, k.radius, 1e-5f);
    EXPECT_NEAR(c->bounds().max.y, k.radius, 1e-5f);
    // With radius 0 the points below would all fall on the centre, so just the bounds are checked.
    if (k.radius > 0) {
      EXPECT_TRUE(c->OverlapPoint({0, k.radius * 0.99f}));
      // On the diagonal, 0.7 of the radius on both axes is 0.99 of it from the centre, and 0.72 is
      // 1.02. The pair would not differ if the shape were a box as large as the bounds.
      EXPECT_TRUE(c->OverlapPoint({k.radius * 0.7f, k.radius * 0.7f}));
      EXPECT_FALSE(c->OverlapPoint({k.radius * 0.72f, k.radius * 0.72f}));
    }
  }
}

TEST_F(QueriesTest, RaysHitNearestFirstAndFromInsideAtZero) {
  Boxed("ground", {0, -4, 0}, {10, 1});
  Boxed("inside", {0, 0, 0}, {2, 2});
  Boxed("shelf", {0, -2, 0}, {3, 0.5f});
  SceneObject* ball = Make("ball", {0, -3, 0});
  AddCircle(ball, 0.25f);
  Boxed("aside", {5, -2, 0});
  // The ray starts inside the 2x2 box, so that hit has distance 0, the start as its point and a
  // normal that faces back along the ray. The others are measured from y = 0.5 to their tops:
  // -1.75 gives 2.25, -2.75 gives 3.25 and -3.5 gives 4. Distances are in world units although the
  // direction has length 2.
  auto hits = Physics2D::RaycastAll({0, 0.5f}, {0, -2});  // direction need not be unit length
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"inside", "shelf", "ball", "ground"}));
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].point, Vec2(0, 0.5f));
  EXPECT_EQ(hits[0].normal, Vec2(0, 1));
  EXPECT_NEAR(hits[1].distance, 2.25f, 1e-5f);
  EXPECT_NEAR(hits[1].point.y, -1.75f, 1e-5f);
  EXPECT_NEAR(hits[1].normal.y, 1.0f, 1e-5f);
  EXPECT_NEAR(hits[2].distance, 3.25f, 1e-5f);
  EXPECT_NEAR(hits[3].distance, 4.0f, 1e-5f);
  EXPECT_EQ(hits[3].fraction, 0);  // no length limit
  // A limited ray stops short and reports its fraction.
  auto near = Physics2D::RaycastAll({0, 0.5f}, {0, -1}, 3.0f);
  ASSERT_EQ(Names(near), (std::vector<std::string>{"inside", "shelf"}));
  // The shelf lies 2.25 along a ray of length 3, so the fraction is 0.75; the ball at 3.25 is out
  // of reach.
  EXPECT_NEAR(near[1].fraction, 0.75f, 1e-5f);
  // A sideways ray hits the side face.
  auto side = Physics2D::RaycastAll({-8, -2}, {1, 0});
  ASSERT_EQ(Names(side), (std::vector<std::string>{"shelf", "aside"}));
  EXPECT_NEAR(side[0].normal.x, -1.0f, 1e-5f);
}

TEST_F(QueriesTest, EqualRayDistancesKeepCreationOrder) {
  SceneObject* early = Boxed("early", {1, 0, 0});
  Boxed("late", {-1, 0, 0});
  // Both boxes now share one place, so the ray meets them at exactly the same distance of 2.5.
  early->SetPosition({-1, 0, 0});
  early->SetAsLastSibling();  // hierarchy order plays no part
  auto hits = Physics2D::RaycastAll({-1, 3}, {0, -1});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].distance, hits[1].distance);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"early", "late"}));
}

TEST_F(QueriesTest, BadQueryInputFindsNothing) {
  Boxed("box", {0, 0, 0});
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(Physics2D::RaycastAll({0, 5}, {0, 0}).empty());
  EXPECT_TRUE(Physics2D::RaycastAll({0, 5}, {0, -1}, -1.0f).empty());
  EXPECT_TRUE(Physics2D::RaycastAll({0, 5}, {kNaN, -1}).empty());
  EXPECT_TRUE(Physics2D::RaycastAll({kNaN, 5}, {0, -1}).empty());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({kNaN, 0}, 1).empty());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, kNaN).empty());
  // The box ends at x = 0.5. Treated as a point, 0.6 misses it; a radius of 1 would have reached
  // it.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.6f, 0}, -1).size(), 0u);  // negative radius is a point
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.4f, 0}, -1).size(), 1u);
  // Starts with an entry so that the check below proves the list is cleared even when the collider
  // is null.
  std::vector<Collider2D*> out{nullptr};
  EXPECT_EQ(Physics2D::OverlapCollider(nullptr, out), 0);
  EXPECT_TRUE(out.empty());
}

TEST_F(QueriesTest, FarAwayAndHugeCollidersAreStillFound) {
  // Floats near 1e9 are 64 apart, so adding the half width of 0.5 changes nothing; the box must
  // still be found there by circle and by ray.
  Boxed("far", {1e9f, 0, 0}, {1, 1});
  Boxed("huge", {0, 0, 0}, {500, 500});
  SceneObject* broken = Make("broken");
  // An infinite size must not make the collider turn up in any of the three results, nor hide the
  // others.
  AddBox(broken, {std::numeric_limits<float>::infinity(), 1});
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1e9f, 0}, 1)), (std::vector<std::string>{"far"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({200, 200}, 0.1f)), (std::vector<std::string>{"huge"}));
  EXPECT_EQ(Names(Physics2D::RaycastAll({1e9f, 100}, {0, -1})), (std::vector<std::string>{"far"}));
}

TEST_F(QueriesTest, OverlapColliderExcludesItselfAndHonoursTheMask) {
  Layers::Define(9, "Other");
  SceneObject* me = Boxed("me", {0, 0, 0}, {2, 2});
  auto* myBox = me->GetComponent<BoxCollider2D>();
  AddCircle(me, 0.2f);  // another collider of the same object is not the collider itself
  // Its left edge is at x = 1, exactly where the 2x2 box ends, so contact along an edge counts as
  // overlap.
  Boxed("touching", {1.5f, 0, 0});
  Boxed("otherLayer", {-1, 0, 0}, {1, 1}, 9);
  Boxed("ignored", {0, 1, 0}, {1, 1}, 2);
  Boxed("apart", {3, 0, 0});
  std::vector<Collider2D*> out;
  // Without a mask even the Ignore Raycast layer is included; the default mask in the next call
  // drops that box and leaves 3.
  EXPECT_EQ(Physics2D::OverlapCollider(myBox, out), 4);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"me", "touching", "otherLayer", "ignored"}));
  EXPECT_EQ(Physics2D::OverlapCollider(myBox, Layers::DefaultQueryMask(), out), 3);
  EXPECT_EQ(Physics2D::OverlapCollider(myBox, Layers::GetMask({"Other"}), out), 1);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"otherLayer"}));
  // A disabled collider overlaps nothing, and the list from the previous call is emptied.
  myBox->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapCollider(myBox, out), 0);
  EXPECT_TRUE(out.empty());
}

TEST_F(QueriesTest, ShapesFollowMovesAndFieldEdits) {
  SceneObject* parent = Make("parent");
  SceneObject* o = Boxed("o", {0, 0, 0});
  o->SetParent(parent);
  auto* box = o->GetComponent<BoxCollider2D>();
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
  parent->SetPosition({5, 0, 0});  // moving the parent moves the shape
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), box);
  // Centred at x = 5, the box now covers -5 to 15, so 14 is inside. The offset of -10 then moves
  // it to -15 to 5, which leaves 14 out and takes -4 in.
  box->size = {20, 1};  // a field written directly is seen by the next query
  EXPECT_EQ(Physics2D::OverlapPoint({14, 0}), box);
  box->offset = {-10, 0};
  EXPECT_EQ(Physics2D::OverlapPoint({14, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({-4, 0}), box);
  o->SetParent(nullptr, false);  // local pose kept: back near the origin
  // The local position is the origin, so with the offset the box covers -20 to 0.
  EXPECT_EQ(Physics2D::OverlapPoint({-9, 0}), box);
}

TEST_F(QueriesTest, DisabledColliderBoundsHoldNoPoint) {
  SceneObject* o = Boxed("o", {2, 3, 0});
  auto* box = o->GetComponent<BoxCollider2D>();
  EXPECT_TRUE(box->bounds().Contains({2, 3}));
  box->SetEnabled(false);
  // The bounds shrink to almost nothing around the object's position, yet must not contain even
  // that centre.
  Bounds b = box->bounds();
  EXPECT_FALSE(b.Contains({2, 3}));
  EXPECT_NEAR(b.center().x, 2.0f, 1e-6f);
  EXPECT_NEAR(b.size().x, 0.0f, 1e-5f);
  EXPECT_FALSE(box->OverlapPoint({2, 3}));
  box->SetEnabled(true);
  o->SetActive(false);
  EXPECT_FALSE(box->bounds().Contains({2, 3}));
}

// The grid must never change an answer: compare against testing every collider directly.
TEST_F(QueriesTest, BroadphaseAgreesWithTestingEveryCollider) {
  // Filled in creation order, which lets the overlap results be compared as they come, without
  // sorting.
  std::vector<Collider2D*> all;
  for (int i = 0; i < 400; ++i) {
    SceneObject* o =
        Make("c" + std::to_string(i), {Random::Range(-30.0f, 30.0f), Random::Range(-10.0f, 10.0f), 0});
    o->SetEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
    if (i % 3 == 0) {
      all.push_back(AddCircle(o, Random::Range(0.05f, 2.0f)));
    } else {
      // Width alone is stretched, up to 120 units, so such a box crosses many cells at whatever
      // angle it was turned.
      float big = i % 50 == 1 ? 40.0f : 1.0f;  // a few span many cells
      all.push_back(AddBox(o, {Random::Range(0.1f, 3.0f) * big, Random::Range(0.1f, 3.0f)}));
    }
  }
  for (int q = 0; q < 200; ++q) {
    Vec2 p{Random::Range(-35.0f, 35.0f), Random::Range(-12.0f, 12.0f)};
    float r = Random::Range(0.0f, 3.0f);
    Shape2D probe = Shape2D::Circle(p, r);
    std::vector<Collider2D*> expected;
    for (auto* c : all)
      if (c->worldShape().Overlaps(probe)) expected.push_back(c);
    ASSERT_EQ(Physics2D::OverlapCircleAll(p, r, LayerMask{}), expected) << "query " << q;

    float angle = Random::Range(0.0f, 6.2831853f);
    Vec2 dir{std::cos(angle), std::sin(angle)};
    // Odd rounds cast without a limit; even ones stop after 1 to 40 units, so both ways of walking
    // the grid are compared.
    float limit = q % 2 ? kInf : Random::Range(1.0f, 40.0f);
    std::vector<Collider2D*> rayExpected;
    for (auto* c : all) {
      float d;
      Vec2 n;
      if (c->worldShape().Raycast(p, dir, limit, d, n)) rayExpected.push_back(c);
    }
    std::vector<Collider2D*> rayGot;
    for (const auto& h : Physics2D::RaycastAll(p, dir, limit, LayerMask{})) rayGot.push_back(h.collider);
    // Hits come by distance while the direct test goes by creation, so both lists are sorted by
    // pointer and only membership is compared.
    std::sort(rayGot.begin(), rayGot.end());
    std::sort(rayExpected.begin(), rayExpected.end());
    ASSERT_EQ(rayGot, rayExpected) << "ray " << q;
    // Move a few colliders between queries so the grid has to keep up.
    all[q % all.size()]->gameObject()->SetPosition(
        {Random::Range(-30.0f, 30.0f), Random::Range(-10.0f, 10.0f), 0});
  }
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// Queries skip their rescan while nothing moved; every kind of change must still get through.
TEST_F(QueriesTest, ChangesReachQueriesOnAStillScene) {
  SceneObject* o = Boxed("o", {0, 0, 0});
  auto* box = o->GetComponent<BoxCollider2D>();
  SceneObject* disc = Make("disc", {10, 0, 0});
  auto* circle = AddCircle(disc, 0.5f);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0}), nullptr);
  // The radius becomes 1.5, so the disc at x = 10 reaches 11.5 and covers 11.4.
  circle->radius += 1;  // assignments are seen at once
  EXPECT_EQ(Physics2D::OverlapPoint({11.4f, 0}), circle);
  box->size.x = 10;  // a write to one component: seen from the next frame on
  Frames(1);
  EXPECT_EQ(Physics2D::OverlapPoint({4.9f, 0}), box);
  // A shape rebuilt outside the queries (bounds() reads it) still reaches the grid.
  o->SetPosition({-20, 0, 0});
  // Reading the bounds refreshes the shape before a query runs. The query must still notice the
  // change, find the box at its new span of -25 to -15 and no longer find it at the origin.
  EXPECT_NEAR(box->bounds().center().x, -20.0f, 1e-5f);
  EXPECT_EQ(Physics2D::OverlapPoint({-24.9f, 0}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

}  // namespace
}  // namespace eng::test
