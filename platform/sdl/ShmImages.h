#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace eng::sdl {

/// Two pictures of an X11 window in memory shared with the X server, shown without waiting.
///
/// SDL's own window pixels are one shared image that is sent to the server and then waited for
/// until the server has copied it (a whole 1080p frame: 8 MB, a third of a millisecond and more
/// on the frame's path). Here the game draws one picture while the server copies the other: Put
/// returns at once, and a picture is drawn into again only after the server said it is done with
/// it (WaitDone, normally long since true by then).
///
/// Only for a local X server with the shared-memory extension and a 24-bit true-colour window
/// (red, green, blue in the low three bytes of 32-bit pixels, as ARGB8888 holds them: the server
/// ignores the top byte). Elsewhere Open says why not and the window keeps SDL's way.
class ShmImages {
 public:
  /// Two `width` x `height` pictures for `window`; nullptr and `why` where this display cannot.
  static std::unique_ptr<ShmImages> Open(SDL_Window* window, int width, int height, std::string& why);
  ShmImages(const ShmImages&) = delete;
  ShmImages& operator=(const ShmImages&) = delete;
  /// Waits for the server to finish with both pictures, then lets them go.
  ~ShmImages();

  int width() const;
  int height() const;
  /// Bytes from one row of a picture to the next (the same for both).
  int pitch() const;
  /// Picture `i` (0 or 1): width x height ARGB8888 pixels.
  void* pixels(int i) const;
  /// Asks the server to copy `rect` of picture `i` into the window, and returns without waiting.
  void Put(int i, const SDL_Rect& rect);
  /// Returns once the server has read picture `i` for its last Put (at once when it has).
  void WaitDone(int i);
  /// How often WaitDone found the server not yet done and had to wait (for measurements).
  long waits() const;

 private:
  struct Impl;
  explicit ShmImages(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl
