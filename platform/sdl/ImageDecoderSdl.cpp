#include "platform/sdl/ImageDecoderSdl.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/net/Image.h"

namespace eng::sdl {

namespace {

/// The loader for the format the file's signature names; null for anything else. Only these two
/// parsers ever see bytes from outside: left to guess, SDL_image hands unknown bytes to every
/// parser it has, its SVG reader among them (which leaks on some inputs).
using Loader = SDL_Surface* (*)(SDL_RWops*);
Loader LoaderFor(std::span<const uint8_t> bytes) {
  switch (net::FormatOf(bytes)) {
    case net::ImageFormat::png:
      return IMG_LoadPNG_RW;
    case net::ImageFormat::jpeg:
      return IMG_LoadJPG_RW;
    case net::ImageFormat::unknown:
      break;
  }
  return nullptr;
}

}  // namespace

void InstallImageDecoder() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);  // once, on the main thread; decoding may then run anywhere
  net::SetImageDecoder(
      [](std::span<const uint8_t> bytes, net::Image& out, std::string& error) {
        const Loader load = LoaderFor(bytes);
        if (!load) {
          error = "cannot decode: not a PNG or JPEG picture";
          return false;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) {
          error = SDL_GetError();
          return false;
        }
        SDL_Surface* decoded = load(rw);
        SDL_RWclose(rw);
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
