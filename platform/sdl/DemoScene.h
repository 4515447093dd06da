#pragma once

namespace eng {
class Engine;
}

namespace eng::sdl {

/// A small scene built in code (camera, ground, house, sun, a rainbow line and a toy that follows
/// the pointer) so the front end has something to show and tests have something to drive before
/// any scene file exists. Scene name "Demo".
class DemoScene {
 public:
  static constexpr const char* kName = "Demo";
  /// Adds the demo's objects to the engine's scene.
  static void Build(Engine& engine);
};

}  // namespace eng::sdl
