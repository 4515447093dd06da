#pragma once

namespace eng {

class Engine;

class AudioMixer {
 public:
  explicit AudioMixer(Engine& engine) : engine_(engine) {}
  /// Frame step 11: advances every playing voice by `dt` seconds of real time.
  void Update(float dt);

 private:
  Engine& engine_;
};

}  // namespace eng
