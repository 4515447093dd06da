#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng::test {

constexpr float kFrame = 1.0f / 60.0f;

/// A fresh engine per test, stepped in fixed 1/60 s frames. Settings go to a temporary folder.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs `n` frames of 1/60 s.
  void Frames(int n = 1);
  /// Runs whole frames until at least `s` seconds of real time passed.
  void Seconds(float s);
  /// A new active object at `pos` under `parent` (root when null).
  SceneObject* Make(const std::string& name, Vec3 pos = {0, 0, 0}, SceneObject* parent = nullptr);
  Engine& E() { return *engine; }

  EngineConfig config;
  std::filesystem::path dataDir;
  std::unique_ptr<Engine> engine;
};

}  // namespace eng::test
