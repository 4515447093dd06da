/*
 * Pins down the table that maps 32 layer indices to names, and the bit masks built from it.
 * Definitions change state that belongs to the running engine, so a new engine begins again with
 * the built-in names. Refused definitions and unknown mask names are counted through the log's
 * problem counter, which the tests read at the end.
 */
#include "engine/physics/Layers.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

using LayersTest = EngineTest;

TEST_F(LayersTest, BuiltInNamesAndIndices) {
  struct Case {
    int index;
    const char* name;
  };
  for (const Case& c : {Case{0, "Default"}, Case{1, "TransparentFX"}, Case{2, "Ignore Raycast"},
                        Case{4, "Water"}, Case{5, "UI"}}) {
    EXPECT_EQ(Layers::NameToLayer(c.name), c.index) << c.name;
    EXPECT_EQ(Layers::LayerToName(c.index), c.name);
  }
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  // Index 3 is in range but has no name, and reads the same as an index out of range.
  EXPECT_EQ(Layers::LayerToName(3), "");
  EXPECT_EQ(Layers::LayerToName(-1), "");
  EXPECT_EQ(Layers::LayerToName(32), "");
}

TEST_F(LayersTest, DefaultQueryMaskLeavesOutIgnoreRaycastOnly) {
  LayerMask m = Layers::DefaultQueryMask();
  for (int i = 0; i < 32; ++i) EXPECT_EQ(m.Contains(i), i != 2) << i;
}

TEST_F(LayersTest, GameLayersAreDefinedAndMasked) {
  Layers::Define(8, "InteractableObject");
  Layers::Define(31, "Top");
  EXPECT_EQ(Layers::NameToLayer("InteractableObject"), 8);
  LayerMask m = Layers::GetMask({"InteractableObject", "Water", "Top"});
  // Bit 31 is the sign bit, so it is shifted as unsigned and then cast; the expected mask is a
  // negative int.
  EXPECT_EQ(m.bits, (1 << 8) | (1 << 4) | static_cast<int>(1u << 31));
  EXPECT_EQ(Layers::GetMask({}).bits, 0);
  Layers::Define(8, "");  // freed
  EXPECT_EQ(Layers::NameToLayer("InteractableObject"), -1);
  EXPECT_EQ(Log::ProblemCount(), 0);
}

TEST_F(LayersTest, BadDefinitionsAreRefusedWithAnError) {
  Layers::Define(2, "Mine");
  Layers::Define(-1, "Neg");
  Layers::Define(32, "Big");
  EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(Layers::NameToLayer("Neg"), -1);
  EXPECT_EQ(Layers::NameToLayer("Big"), -1);
  EXPECT_EQ(Log::ProblemCount(), 3);
}

TEST_F(LayersTest, UnknownMaskNamesAddNothingAndWarnOnce) {
  LayerMask m = Layers::GetMask({"Missing", "Default"});
  // The same unknown name again: the count below stays at 1.
  Layers::GetMask({"Missing"});
  EXPECT_EQ(m.bits, 1);
  EXPECT_EQ(Log::ProblemCount(), 1);
}

TEST_F(LayersTest, ANewEngineStartsFromTheBuiltInNames) {
  Layers::Define(8, "InteractableObject");
  // The old engine is destroyed before the new one is built, so the two never exist together.
  engine.reset();
  engine = std::make_unique<Engine>(config);
  EXPECT_EQ(Layers::NameToLayer("InteractableObject"), -1);
  EXPECT_EQ(Layers::NameToLayer("Water"), 4);
}

}  // namespace
}  // namespace eng::test
