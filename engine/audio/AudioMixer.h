#pragma once

namespace eng {

class Engine;

class AudioMixer {
 public:
  explicit AudioMixer(Engine& engine) : engine_(engine) {}

 private:
  Engine& engine_;
};

}  // namespace eng
