#pragma once
// Only in the web build: the browser's own image decoder, run by workers of the page.
#ifdef __EMSCRIPTEN__
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace eng::sdl {

/// Pictures decoded off the page's main thread: the page's decoder pool (platform/web/page/
/// decoder.js) reads each file from the preloaded files, decodes and resamples it in a worker
/// and hands its pixels back between frames; Take copies them into a surface. Not available when
/// the page has no pool (no workers, or the page asked for decoding on its main thread).
class PageDecoder {
 public:
  /// A finished picture: what it was asked for and, when the browser could read it, its pixels.
  struct Done {
    uint32_t id = 0;
    int density = 0, pixelsPerUnit = 0;  // the cache's when it was asked for
    SDL_Surface* surface = nullptr;      // ARGB8888, the caller's; nullptr when it could not be read
    bool opaque = false;
    std::string error;  // why not (surface null)
  };

  PageDecoder() = default;
  PageDecoder(const PageDecoder&) = delete;
  PageDecoder& operator=(const PageDecoder&) = delete;
  /// Drops whatever is still asked for.
  ~PageDecoder();

  /// True when the page has its decoder pool.
  static bool Available();
  /// Asks for `file` decoded at `width` x `height` pixels (0 x 0: its own size) as texture `id`
  /// of the cache at `density` and `pixelsPerUnit`. False when there is no pool.
  bool Start(uint32_t id, const std::string& file, int width, int height, int density, int pixelsPerUnit);
  /// The next finished picture; false when none is finished yet. `wanted` says whether its
  /// pixels are still wanted (else they are dropped without being copied).
  template <class Wanted>
  bool Take(Done& done, Wanted wanted);
  /// Pictures asked for and not taken yet.
  size_t pending() const { return jobs_.size(); }

 private:
  /// The next finished job of ours (its number, size, opacity and error); false when none.
  bool Next(Done& done, int& width, int& height);
  /// Copies the pixels of the job Next returned into a new surface (nullptr when SDL has no memory).
  SDL_Surface* Pixels(int width, int height);
  struct Job {
    uint32_t id;
    int density, pixelsPerUnit;
  };
  std::unordered_map<int, Job> jobs_;  // by the pool's job number
};

template <class Wanted>
bool PageDecoder::Take(Done& done, Wanted wanted) {
  int width = 0, height = 0;
  if (!Next(done, width, height)) return false;
  if (done.error.empty() && wanted(done)) {
    done.surface = Pixels(width, height);
    if (!done.surface) done.error = "no memory for its pixels";
  }
  return true;
}

}  // namespace eng::sdl
#endif
