#pragma once

namespace eng {

class Engine;

class UISystem {
 public:
  explicit UISystem(Engine& engine) : engine_(engine) {}
  /// Frame step 2: pointer over UI, button press and click, selection.
  void ProcessEvents();
 private:
  Engine& engine_;
};

}  // namespace eng
