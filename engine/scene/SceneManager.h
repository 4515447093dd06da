#pragma once

namespace eng {

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  /// End of frame: performs a requested scene load.
  void ProcessPendingLoad();
 private:
  Engine& engine_;
};

}  // namespace eng
