// The physics world rebuilds only the colliders whose objects moved; every way of moving must
// still reach triggers and queries.
#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "engine/physics/BroadphaseGrid.h"
#include "tests/engine/physics_test_util.h"

namespace eng::test {
namespace {

class Counter : public Component {
  ENG_COMPONENT(Counter)
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++enters; }
  void OnTriggerExit2D(Collider2D*) override { ++exits; }
};

class MovesTest : public EngineTest {};

TEST_F(MovesTest, MovingAParentMovesTheChildsColliderIntoATrigger) {
  SceneObject* zone = Make("zone", {10, 0, 0});
  AddBox(zone, {2, 2}, true);
  auto* heard = zone->AddComponent<Counter>();
  SceneObject* parent = Make("parent");
  SceneObject* child = Make("child", {0, 0, 0}, parent);
  AddCircle(child, 0.5f);
  Seconds(0.1f);
  EXPECT_EQ(heard->enters, 0);
  parent->SetPosition({10, 0, 0});
  Seconds(0.1f);
  EXPECT_EQ(heard->enters, 1);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({10, 0}, 0.1f, LayerMask{~0})),
            (std::vector<std::string>{"zone", "child"}));
  parent->SetLocalScale({0.01f, 0.01f, 1});  // scale shrinks the child's circle away from the edge
  child->SetLocalPosition({300, 0, 0});      // 3 units right of the zone centre once scaled
  Seconds(0.1f);
  EXPECT_EQ(heard->exits, 1);
}

TEST_F(MovesTest, ColliderMovedWhileDisabledIsSeenWhereItIsOnReturn) {
  SceneObject* zone = Make("zone");
  AddBox(zone, {2, 2}, true);
  auto* heard = zone->AddComponent<Counter>();
  SceneObject* o = Make("o", {5, 0, 0});
  auto* box = AddBox(o, {1, 1});
  Seconds(0.1f);
  box->SetEnabled(false);
  o->SetPosition({0, 0, 0});
  Seconds(0.1f);
  EXPECT_EQ(heard->enters, 0);
  box->SetEnabled(true);
  Seconds(0.1f);
  EXPECT_EQ(heard->enters, 1);
}

// Contacts skip objects where nobody listens (a pair of two such objects is not even kept); a
// listener added later, or copied with its object, hears from the next step on: an overlap that
// is still there comes to it as an enter, so its enters and exits pair up.
TEST_F(MovesTest, ListenersAddedLaterOrCopiedHearContacts) {
  SceneObject* zone = Make("zone");
  AddBox(zone, {4, 4}, true);
  SceneObject* visitor = Make("visitor", {5, 0, 0});
  AddBox(visitor, {1, 1});
  Seconds(0.1f);
  visitor->SetPosition({0, 0, 0});
  Seconds(0.1f);
  EXPECT_EQ(Engine::Get().physics().overlapCount(), 0u);  // nobody listens: no pair kept
  auto* late = visitor->AddComponent<Counter>();
  Seconds(0.1f);
  EXPECT_EQ(late->enters, 1);
  EXPECT_EQ(late->exits, 0);
  visitor->SetPosition({5, 0, 0});
  Seconds(0.1f);
  EXPECT_EQ(late->enters, 1);
  EXPECT_EQ(late->exits, 1);
  SceneObject* copy = Engine::Get().Instantiate(*visitor, Vec3{0, 0, 0}, Quat{1, 0, 0, 0});
  const int copiedEnters = copy->GetComponent<Counter>()->enters;  // the count is copied too
  Seconds(0.1f);
  EXPECT_EQ(copy->GetComponent<Counter>()->enters, copiedEnters + 1);
}

// More moves than the change list keeps between two steps: the world falls back to checking
// every pose, and still sees where things ended up.
TEST_F(MovesTest, VeryManyMovesBetweenStepsStillArrive) {
  SceneObject* zone = Make("zone", {50, 0, 0});
  AddBox(zone, {2, 2}, true);
  auto* heard = zone->AddComponent<Counter>();
  SceneObject* o = Make("o");
  AddBox(o, {1, 1});
  SceneObject* still = Make("still", {-50, 0, 0});
  AddBox(still, {1, 1});
  Seconds(0.1f);
  for (int i = 0; i < 70000; ++i) {
    o->SetPosition({float(i % 40), 0, 0});
    (void)o->position();  // settles the pose, so the next move is a new change
  }
  o->SetPosition({50, 0, 0});
  Seconds(0.1f);
  EXPECT_EQ(heard->enters, 1);
  EXPECT_EQ(Physics2D::OverlapPoint({-50, 0})->gameObject(), still);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

// The grid against its own rule (an entry is returned when its cells meet the query's), for
// entries packed in a room, then with a few far apart (the cells leave their block), then many more.
TEST(BroadphaseGridTest, AnswersStayTheSameWhateverHoldsTheCells) {
  BroadphaseGrid grid(1.0f);
  std::vector<Bounds> boxes;
  std::vector<bool> present;
  auto cellsMeet = [](const Bounds& a, const Bounds& b) {
    return std::floor(a.min.x) <= std::floor(b.max.x) && std::floor(b.min.x) <= std::floor(a.max.x) &&
           std::floor(a.min.y) <= std::floor(b.max.y) && std::floor(b.min.y) <= std::floor(a.max.y);
  };
  auto box = [](Vec2 c, float half) { return Bounds{c - Vec2(half), c + Vec2(half)}; };
  auto check = [&](const char* phase) {
    for (int q = 0; q < 150; ++q) {
      const Bounds& anchor = boxes[static_cast<size_t>(Random::Range(0, static_cast<int>(boxes.size())))];
      Bounds probe =
          box(anchor.center() + Vec2(Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f)), 1.2f);
      std::vector<int> got;
      grid.Query(probe, got);
      std::sort(got.begin(), got.end());
      std::vector<int> expected;
      for (size_t id = 0; id < boxes.size(); ++id)
        if (present[id] && cellsMeet(boxes[id], probe)) expected.push_back(static_cast<int>(id));
      ASSERT_EQ(got, expected) << phase << " query " << q;
    }
  };
  auto set = [&](int id, const Bounds& b) {
    if (static_cast<size_t>(id) >= boxes.size()) boxes.resize(id + 1), present.resize(id + 1);
    boxes[id] = b;
    present[id] = true;
    grid.Set(id, b);
  };
  for (int i = 0; i < 300; ++i) set(i, box({Random::Range(0.0f, 25.0f), Random::Range(0.0f, 25.0f)}, 0.4f));
  check("room");
  set(300, box({4000, -3000}, 0.5f));
  set(301, box({-2500, 6000}, 0.5f));
  for (int i = 0; i < 300; i += 7)
    set(i, box({Random::Range(0.0f, 25.0f), Random::Range(0.0f, 25.0f)}, 0.3f));
  check("spread");
  for (int id : {300, 301, 5, 6}) {
    grid.Remove(id);
    present[id] = false;
  }
  for (int i = 302; i < 1400; ++i)
    set(i, box({Random::Range(0.0f, 60.0f), Random::Range(0.0f, 60.0f)}, 0.45f));
  check("many more");
  EXPECT_EQ(grid.size(), static_cast<size_t>(std::count(present.begin(), present.end(), true)));
}

class StayCounter : public Component {
  ENG_COMPONENT(StayCounter)
 public:
  int stays = 0;
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
};
// Adds listeners to its own object from inside its enter (the object's component list grows
// while the hand-out reads it).
class Grower : public Component {
  ENG_COMPONENT(Grower)
 public:
  StayCounter* added = nullptr;
  void OnTriggerEnter2D(Collider2D*) override {
    for (int i = 0; i < 8; ++i) added = gameObject()->AddComponent<StayCounter>();
  }
};

// Stays reach the components that listen for them, also ones added by a hook during the step
// before; a hook that adds components while the hand-out reads the list is safe.
TEST_F(MovesTest, StaysReachListenersAndAHookMayAddComponents) {
  SceneObject* zone = Make("zone");
  AddBox(zone, {4, 4}, true);
  auto* zoneStays = zone->AddComponent<StayCounter>();
  SceneObject* visitor = Make("visitor", {0, 0, 0});
  AddBox(visitor, {1, 1});
  auto* grower = visitor->AddComponent<Grower>();
  Seconds(0.1f);  // 5 fixed steps: one enter, then stays
  ASSERT_NE(grower->added, nullptr);
  EXPECT_GE(zoneStays->stays, 3);
  EXPECT_GE(grower->added->stays, 3);
  EXPECT_LE(grower->added->stays, zoneStays->stays);
}

}  // namespace
}  // namespace eng::test
