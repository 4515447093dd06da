/*
 * Checks that an object made without a parent keeps its position and becomes the only root.
 */
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

TEST_F(EngineTest, MakesObjectsAtTheRoot) {
  SceneObject* a = Make("A", {1, 2, 0});
  EXPECT_EQ(a->position(), Vec3(1, 2, 0));
  EXPECT_EQ(E().roots().size(), 1u);
}

}  // namespace
}  // namespace eng::test
