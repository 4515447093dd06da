#pragma once
#include <SDL.h>

#include <map>
#include <vector>

#include "engine/input/Input.h"

namespace eng::sdl {

/// How window coordinates map to the engine's screen pixels this frame.
struct PixelMapping {
  int pixelWidth = 1, pixelHeight = 1;
  /// Pixels per window point (high-DPI screens have more than one).
  float scaleX = 1, scaleY = 1;
};

/// What an SDL event asked of the front end besides input.
struct PumpResult {
  bool quit = false;
  bool toggleFullscreen = false;
  bool resized = false;
};

/// Turns SDL events into the engine's input events: the mouse as itself (the engine makes it the
/// first touch), real touches with SDL's normalised positions scaled to pixels, Escape and the
/// phone's back key as Back, F11 as the fullscreen toggle. Positions leave with the origin at the
/// bottom-left, in real pixels, at the centre of the pixel pointed at.
class InputPump {
 public:
  /// Translates one event, appending to `out` and noting window requests in `result`.
  void Translate(const SDL_Event& event, const PixelMapping& map, std::vector<InputEvent>& out,
                 PumpResult& result);
  /// Drains SDL's queue through Translate.
  PumpResult Poll(const PixelMapping& map, std::vector<InputEvent>& out);
  /// Number of fingers currently down.
  size_t fingersDown() const { return fingers_.size(); }

 private:
  /// Small, stable finger ids: the lowest free number when a finger lands.
  int FingerId(SDL_FingerID sdlId, bool allocate);
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace eng::sdl
