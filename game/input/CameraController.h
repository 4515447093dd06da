#pragma once

namespace game {

/// The camera scroller. The drag controller and the props that take a touch for themselves hold
/// its lock so that the camera does not scroll under a drag.
class CameraController {
 public:
  /// The camera lock: while set, the camera must not scroll.
  static inline bool stop = false;
};

}  // namespace game
