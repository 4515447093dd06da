#pragma once

namespace eng {

class Engine;

class RenderSystem {
 public:
  explicit RenderSystem(Engine& engine) : engine_(engine) {}

 private:
  Engine& engine_;
};

}  // namespace eng
