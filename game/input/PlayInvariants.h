#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Engine;
}

namespace game {

/// The rules a play scene keeps once the finger has been still for a while, whatever was done to
/// it before: no drag or camera lock and no mode flag left held, nothing selected; every object
/// the scene started with still there; every draggable object inside the room, where some camera
/// position shows it, not under the screen buttons wherever the camera goes, at a scale that can
/// be seen; no placing point holding two objects.
class PlayInvariants {
 public:
  /// Remembers the draggable objects the current scene starts with.
  void SceneStarted(eng::Engine& engine);
  /// The first rule that does not hold, or empty.
  std::string Check(eng::Engine& engine) const;

 private:
  struct Known {
    eng::Ref<eng::SceneObject> object;
    std::string path;
  };
  /// True when no camera place shows a part of `o` beside the screen buttons.
  bool UnderButtonsEverywhere(eng::Engine& engine, const eng::SceneObject& o) const;

  std::vector<Known> started_;
  std::optional<float> restY_;  // the camera's height as the scene started (the bar closed)
};

}  // namespace game
