#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "tests/harness/Harness.h"

namespace eng::test {

/// The small scene and prefab files these tests read (tests/scenes/fixtures).
inline std::filesystem::path SceneFixtures() {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

/// Log lines (any level) that contain `part`.
inline int LogLinesWith(std::string_view part) {
  int n = 0;
  for (const auto& l : Log::Lines()) n += l.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

/// An engine test whose asset folders start at the shipped content and are put back afterwards.
class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    AssetDatabase::ResetDirs();
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    AssetDatabase::ResetDirs();
  }
  /// Reads scenes, prefabs, clips and sounds from the fixtures folder (sprites stay the built ones).
  void UseFixtures() { AssetDatabase::SetSourceDir(SceneFixtures()); }
};

}  // namespace eng::test
