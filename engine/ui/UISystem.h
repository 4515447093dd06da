#pragma once

namespace eng {

class Engine;
class SceneObject;

class UISystem {
 public:
  explicit UISystem(Engine& engine) : engine_(engine) {}
  /// Frame step 2: pointer over UI, button press and click, selection.
  void ProcessEvents();
  /// True when the pointer (first touch) is over an interactive UI element this frame.
  bool IsPointerOverUI() const;
  /// The UI's currently selected element, or nullptr.
  SceneObject* selected() const;

 private:
  Engine& engine_;
};

}  // namespace eng
