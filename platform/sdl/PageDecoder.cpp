#include "platform/sdl/PageDecoder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

namespace eng::sdl {

namespace {

// clang-format off: JavaScript
EM_JS(int, PagePoolReady, (), { return Module.playhouseDecoder ? 1 : 0; });

EM_JS(int, PagePoolStart, (const char* file, int width, int height), {
  var pool = Module.playhouseDecoder;
  return pool ? pool.start(UTF8ToString(file), width, height) : 0;
});

// The next finished job: its number (0 for none), and in out[0..2] its width, height and opacity;
// an error text is kept for PagePoolError. The job's pixels wait in Module.playhouseTaken.
EM_JS(int, PagePoolNext, (int* out), {
  var pool = Module.playhouseDecoder;
  var d = pool ? pool.take() : null;
  Module.playhouseTaken = d;
  if (!d) return 0;
  HEAP32[out >> 2] = d.pixels ? d.width : 0;
  HEAP32[(out >> 2) + 1] = d.pixels ? d.height : 0;
  HEAP32[(out >> 2) + 2] = d.opaque ? 1 : 0;
  return d.job;
});

EM_JS(char*, PagePoolError, (), {
  var d = Module.playhouseTaken;
  return allocateUTF8(d && d.error ? d.error : "");
});

EM_JS(void, PagePoolCopy, (void* to, int bytes), {
  var d = Module.playhouseTaken;
  if (d && d.pixels && d.pixels.byteLength >= bytes) HEAPU8.set(new Uint8Array(d.pixels, 0, bytes), to);
  Module.playhouseTaken = null;
});

EM_JS(void, PagePoolClear, (), {
  if (Module.playhouseDecoder) Module.playhouseDecoder.clear();
  Module.playhouseTaken = null;
});
// clang-format on

}  // namespace

PageDecoder::~PageDecoder() {
  if (!jobs_.empty()) PagePoolClear();
}

bool PageDecoder::Available() { return PagePoolReady() != 0; }

bool PageDecoder::Start(uint32_t id, const std::string& file, int width, int height, int density,
                        int pixelsPerUnit) {
  const int job = PagePoolStart(file.c_str(), width, height);
  if (job <= 0) return false;
  jobs_[job] = {id, density, pixelsPerUnit};
  return true;
}

bool PageDecoder::Next(Done& done, int& width, int& height) {
  for (;;) {
    int out[3] = {};
    const int job = PagePoolNext(out);
    if (job <= 0) return false;
    auto it = jobs_.find(job);
    if (it == jobs_.end()) continue;  // another cache's (or one from before a clear)
    done = {};
    done.id = it->second.id;
    done.density = it->second.density;
    done.pixelsPerUnit = it->second.pixelsPerUnit;
    jobs_.erase(it);
    width = out[0];
    height = out[1];
    done.opaque = out[2] != 0;
    if (width <= 0 || height <= 0) {
      char* error = PagePoolError();
      done.error = error && *error ? error : "the browser could not read it";
      free(error);
    }
    return true;
  }
}

SDL_Surface* PageDecoder::Pixels(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    PagePoolCopy(nullptr, 0);  // lets go of the pixels
    return nullptr;
  }
  if (s->pitch != width * 4) {  // SDL's 32-bit rows are never padded; if they were, decode it here
    SDL_FreeSurface(s);
    PagePoolCopy(nullptr, 0);
    return nullptr;
  }
  PagePoolCopy(s->pixels, width * height * 4);
  return s;
}

}  // namespace eng::sdl
#endif
