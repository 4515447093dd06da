/*
 * Gives each test its own engine with an empty temporary data folder, and steps it by fixed
 * frames. SetUp creates the engine that the other helpers use, so a fixture that overrides it must
 * call it first.
 */
#include "tests/harness/Harness.h"

#include <unistd.h>

#include <cmath>
#include <random>

namespace eng::test {

void EngineTest::SetUp() {
  Log::Clear();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : leaf)
    if (c == '/') c = '_';
  // The process id and the test's full name keep tests that run at the same time out of each
  // other's folders.
  dataDir = std::filesystem::temp_directory_path() / ("playhouse-test-" + std::to_string(::getpid())) / leaf;
  std::filesystem::remove_all(dataDir);
  config.dataDir = dataDir;
  engine = std::make_unique<Engine>(config);
}

void EngineTest::TearDown() {
  // The engine goes before its folder, so nothing it does while shutting down can meet a missing
  // folder. The error_code overload reports a failed removal without throwing.
  engine.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

void EngineTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine->Step(kFrame);
}

// Rounds up to whole frames. The 1e-4 absorbs float error, so 0.6 s stays 36 frames even if the
// division lands just above 36.
void EngineTest::Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-4f))); }

SceneObject* EngineTest::Make(const std::string& name, Vec3 pos, SceneObject* parent) {
  SceneObject* o = engine->CreateObject(name, parent);
  o->SetPosition(pos);
  return o;
}

}  // namespace eng::test
