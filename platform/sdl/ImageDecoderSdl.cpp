#include "platform/sdl/ImageDecoderSdl.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/net/Image.h"

namespace eng::sdl {

void InstallImageDecoder() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);  // once, on the main thread; decoding may then run anywhere
  net::SetImageDecoder(
      [](std::span<const uint8_t> bytes, net::Image& out, std::string& error) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) {
          error = SDL_GetError();
          return false;
        }
        SDL_Surface* decoded = IMG_Load_RW(rw, 1);
        if (!decoded) {
          error = std::string("cannot decode: ") + IMG_GetError();
          return false;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba) {
          error = SDL_GetError();
          return false;
        }
        out.width = rgba->w;
        out.height = rgba->h;
        out.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
          std::memcpy(out.rgba.data() + size_t(y) * rgba->w * 4,
                      static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                      size_t(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return true;
      },
      [] { SDL_TLSCleanup(); });  // SDL keeps an error buffer per thread
}

}  // namespace eng::sdl
