#include "platform/sdl/Window.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "platform/sdl/ShmImages.h"

namespace eng::sdl {

namespace {

/// True when the value of the environment variable `name` is set and not empty.
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

/// True when this machine has no graphics device that OpenGL could draw on (Linux: no render
/// node or NVIDIA device), or Mesa is told to draw in software: OpenGL would then run on the
/// processor, and SDL's own software renderer is the faster of the two.
bool NoGraphicsDevice() {
  if (EnvSet("LIBGL_ALWAYS_SOFTWARE")) return true;
#if defined(__linux__)
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return false;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
  return true;
#else
  return false;
#endif
}

/// True when the current OpenGL context draws with one of Mesa's software rasterisers.
bool SoftwareRasteriser() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString || !SDL_GL_GetCurrentContext()) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (!name) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
    if (n.find(soft) != std::string_view::npos) return true;
  return false;
}

}  // namespace

// The failed window object is replaced, not reused, so the fallback starts from default fields and
// with a null window_, which is what marks it as headless.
std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  std::unique_ptr<Window> w(new Window());
  std::string error;
  if (!options.headless) {
    if (w->OpenWindow(options, error)) return w;
    Log::Warning("No display (" + error + "): running headless");
    w.reset(new Window());
  }
  if (w->OpenOffscreen(options.width, options.height, error)) return w;
  Log::Error("Cannot create the offscreen renderer: " + error);
  return nullptr;
}

std::unique_ptr<Window> Window::Begin(const WindowOptions& options) {
  // Only the software renderer's target can be made before the window: an accelerated renderer
  // belongs to its window from the start.
  if (options.headless || SDL_GetHint(SDL_HINT_RENDER_DRIVER) ||
      SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) || !NoGraphicsDevice() || options.width <= 0 ||
      options.height <= 0 || options.width > 16384 || options.height > 16384)
    return Create(options);
  std::unique_ptr<Window> w(new Window());
  w->asked_ = options;
  auto& pixels = w->offscreenPictures_[0];
  pixels.assign(static_cast<size_t>(options.width) * static_cast<size_t>(options.height), 0);
  w->surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), options.width, options.height, 32,
                                                   options.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (w->surface_) w->renderer_ = SDL_CreateSoftwareRenderer(w->surface_);
  if (!w->renderer_) return Create(options);
  w->pixelWidth_ = options.width;
  w->pixelHeight_ = options.height;
  // The same hints as a window opened at once, set before SDL's video reads them.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  w->videoStarting_ = std::async(std::launch::async, [] {
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    std::string error = started ? std::string() : std::string(SDL_GetError());
    if (!started && error.empty()) error = "SDL's video did not start";
    SDL_TLSCleanup();  // SDL's per-thread state of this worker goes with it
    return error;
  });
  return w;
}

void Window::FinishOpening() {
  if (!videoStarting_.valid()) return;
  std::string error = videoStarting_.get();
  if (error.empty()) {
    videoInit_ = true;
    if (OpenOnTarget(error)) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
  }
  Log::Warning("No display (" + error + "): running headless");
  // The dummy driver gives the event queue without touching any display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) videoInit_ = true;
}

bool Window::OpenOnTarget(std::string& error) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (asked_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(asked_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             asked_.width, asked_.height, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  fullscreen_ = asked_.fullscreen;
  SDL_SetWindowMinimumSize(window_, 320, 200);
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  std::string why;
  images_ = ShmImages::Open(window_, w, h, why);
  if (images_) {
    twoPictures_ = true;
    current_ = 0;
    drawn_[0] = drawn_[1] = false;
    Retarget(images_->pixels(0), images_->width(), images_->height(), images_->pitch());
    offscreenPictures_[0] = {};
  } else {
    Log::Info("The window shows its pictures through SDL (" + why + ")");
    copyToWindow_ = true;
    if (w != pixelWidth_ || h != pixelHeight_) {
      offscreenPictures_[0].assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      Retarget(offscreenPictures_[0].data(), w, h, w * 4);
    }
  }
  pixelWidth_ = surface_->w;
  pixelHeight_ = surface_->h;
  softwareWindow_ = true;
  showAll_ = true;
  SDL_AddEventWatch(&Window::WatchEvents, this);
  return true;
}

void Window::Retarget(void* pixels, int width, int height, int pitch) {
  // The renderer keeps its surface: the surface is pointed at the new pixels and their size.
  surface_->pixels = pixels;
  surface_->w = width;
  surface_->h = height;
  surface_->pitch = pitch;
  SDL_SetClipRect(surface_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
}

std::unique_ptr<Window> Window::CreateOffscreen(int width, int height, int pictures) {
  std::unique_ptr<Window> w(new Window());
  std::string error;
  if (w->OpenOffscreen(width, height, error)) {
    if (pictures == 2) {
      // Both pictures are ours; the surface is pointed at one or the other.
      for (auto& p : w->offscreenPictures_)
        p.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
      w->twoPictures_ = true;
      w->surfacePixels_ = w->surface_->pixels;
      w->AimTarget();
    }
    return w;
  }
  Log::Error("Cannot create the offscreen renderer: " + error);
  return nullptr;
}

bool Window::OpenWindow(const WindowOptions& options, std::string& error) {
  // The environment may still name the dummy driver from an earlier headless run in this process.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Touch and mouse stay separate: the input pump makes the mouse the first touch itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  videoInit_ = true;
  fullscreen_ = options.fullscreen;
  // Which renderer draws the window: SDL_RENDER_DRIVER (SDL's own variable) decides when set.
  // Otherwise a graphics device gets the accelerated renderer, unless its OpenGL turns out to be
  // a software rasteriser (a remote display, a virtual one): OpenGL then costs several of the
  // processor's threads for what SDL's software renderer does on one. The software renderer
  // shows its picture straight in the window (no OpenGL texture in between) unless
  // SDL_FRAMEBUFFER_ACCELERATION says otherwise.
  const bool driverAsked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  const bool software = !driverAsked && NoGraphicsDevice();
  if (!CreateWindowAndRenderer(options, software, error)) return false;
  if (!driverAsked && !software && SoftwareRasteriser()) {
    Log::Info("OpenGL draws in software here: the window uses the software renderer");
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (!CreateWindowAndRenderer(options, true, error)) return false;
  }
  RefreshSize();
  SDL_RendererInfo info{};
  softwareWindow_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_AddEventWatch(&Window::WatchEvents, this);
  return true;
}

int Window::WatchEvents(void* self, SDL_Event* event) {
  auto* w = static_cast<Window*>(self);
  if (event->type == SDL_WINDOWEVENT && w->window_ && event->window.windowID == SDL_GetWindowID(w->window_))
    switch (event->window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        w->showAll_ = true;
        break;
      default:
        break;
    }
  return 0;
}

bool Window::CreateWindowAndRenderer(const WindowOptions& options, bool software, std::string& error) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (window_) {
    SDL_SetWindowMinimumSize(window_, 320, 200);
    if (!software)
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      // Our own two shared-memory pictures where the display allows (not when
      // SDL_FRAMEBUFFER_ACCELERATION asks for SDL's own way of showing them).
      std::string why;
      if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) && !OpenOwnPictures(why))
        Log::Info("The window shows its pictures through SDL (" + why + ")");
    }
    if (!renderer_) {
      // The window's own pixels, shown without OpenGL (the X11 shared-memory image and the like).
      if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer_) {
    error = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
    return false;
  }
  return true;
}

bool Window::OpenOwnPictures(std::string& why) {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  images_ = ShmImages::Open(window_, w, h, why);
  if (!images_) return false;
  surface_ = SDL_CreateRGBSurfaceWithFormatFrom(images_->pixels(0), w, h, 32, images_->pitch(),
                                                SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    why = SDL_GetError();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    images_.reset();
    return false;
  }
  twoPictures_ = true;
  current_ = 0;
  drawn_[0] = drawn_[1] = false;
  pixelWidth_ = w;
  pixelHeight_ = h;
  return true;
}

bool Window::ResizeOwnPictures(int width, int height) {
  std::string why;
  // The old pictures go first (their last copies waited for): two sizes are never held at once.
  images_.reset();
  images_ = ShmImages::Open(window_, width, height, why);
  if (!images_) {
    // Without pictures nothing can be drawn: try once more at the size that worked before.
    images_ = ShmImages::Open(window_, surface_->w, surface_->h, why);
    Log::Warning("The window's pictures could not be made at " + std::to_string(width) + "x" +
                 std::to_string(height) + " (" + why + ")");
    if (!images_) {
      // Nothing can be shown any more; the game draws on into memory of its own, unseen.
      for (auto& p : offscreenPictures_)
        p.assign(static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h), 0);
      Retarget(offscreenPictures_[0].data(), surface_->w, surface_->h, surface_->w * 4);
      AimTarget();
      return false;
    }
  }
  current_ = 0;
  drawn_[0] = drawn_[1] = false;
  Retarget(images_->pixels(0), images_->width(), images_->height(), images_->pitch());
  return surface_->w == width && surface_->h == height;
}

void Window::AimTarget() {
  if (images_)
    surface_->pixels = images_->pixels(current_);
  else if (twoPictures_)
    surface_->pixels = offscreenPictures_[current_].data();
}

int Window::targetAge() const {
  if (!twoPictures_) return 1;
  return drawn_[current_] ? 2 : 0;
}

bool Window::OpenOffscreen(int width, int height, std::string& error) {
  // Checked before any SDL call, so a refused size leaves nothing to undo. 16384 itself is
  // accepted, 16385 is not.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
    return false;
  }
  // The dummy driver gives the event queue without touching any display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // A failed init is tolerated: a memory surface and its software renderer work without the video
  // subsystem, and videoInit_ stays false so nothing is quit later.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) videoInit_ = true;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    error = SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // Surface_ is left set here because the destructor of the discarded Window frees it.
  if (!renderer_) {
    error = SDL_GetError();
    return false;
  }
  pixelWidth_ = width;
  pixelHeight_ = height;
  return true;
}

Window::~Window() {
  // A window begun and never finished: its video start is waited for and undone.
  if (videoStarting_.valid() && videoStarting_.get().empty()) videoInit_ = true;
  if (window_) SDL_DelEventWatch(&Window::WatchEvents, this);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_ && twoPictures_) surface_->pixels = surfacePixels_;  // its own again, or none
  if (surface_) SDL_FreeSurface(surface_);
  images_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Divides the cached pixel width by the window's current width in points: 2560 pixels over 1280
// points gives 2. Headless targets and a zero width give 1, which avoids a division by zero.
float Window::pixelScaleX() const {
  if (!window_) return 1;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(w) : 1.0f;
}

float Window::pixelScaleY() const {
  if (!window_) return 1;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(h) : 1.0f;
}

bool Window::RefreshSize() {
  if (!window_) return false;
  int w = 0, h = 0;
  if (copyToWindow_) {
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w <= 0 || h <= 0 || (w == pixelWidth_ && h == pixelHeight_)) return false;
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    Retarget(pixels.data(), w, h, w * 4);
    offscreenPictures_[0].swap(pixels);
    pixelWidth_ = w;
    pixelHeight_ = h;
    showAll_ = true;
    return true;
  }
  if (twoPictures_) {
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w <= 0 || h <= 0 || (w == pixelWidth_ && h == pixelHeight_)) return false;
    ResizeOwnPictures(w, h);
    pixelWidth_ = surface_->w;
    pixelHeight_ = surface_->h;
    showAll_ = true;
    return true;
  }
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  bool changed = w != pixelWidth_ || h != pixelHeight_;
  pixelWidth_ = w;
  pixelHeight_ = h;
  return changed;
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  // Flipped first because the new value selects the SDL flag, and flipped back if SDL refuses, so
  // the field keeps matching the window.
  fullscreen_ = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Fullscreen switch failed: ") + SDL_GetError());
    fullscreen_ = !fullscreen_;
  }
  RefreshSize();
}

SDL_Surface* Window::softwareTarget() const {
  if (!window_ || twoPictures_ || copyToWindow_) return surface_;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return nullptr;
  return SDL_GetWindowSurface(window_);  // the surface that renderer draws into (new after a resize)
}

SDL_Surface* Window::ReadPixels() const {
  // RGBA32 means the bytes lie in memory as R, G, B, A on any endianness. The surface and the read
  // must name the same format, since SDL copies straight into its pixels using its pitch.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

bool Window::SaveScreenshot(const std::string& path) const {
  SDL_Surface* shot = ReadPixels();
  if (!shot) {
    Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Error("Screenshot not written to " + path + ": " + IMG_GetError());
  // Freed on both outcomes, as ReadPixels passes ownership to its caller.
  SDL_FreeSurface(shot);
  return ok;
}

void Window::SayShown() {
  said_ = true;
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
  // A program that started the game (the start-up benchmark) may hand it a pipe to hear when its
  // first frame is on screen: one byte, then the pipe is closed.
  const char* fd = std::getenv("PLAYHOUSE_SHOWN_FD");
  if (!fd || !*fd) return;
  char* end = nullptr;
  const long n = std::strtol(fd, &end, 10);
  if (*end != '\0' || n < 3 || n > 1023) return;  // not the standard streams, nothing odd
  const char byte = 1;
  if (write(static_cast<int>(n), &byte, 1) < 0) return;
  close(static_cast<int>(n));
#endif
}

void Window::Present(const SDL_Rect* changed) {
  PresentNow(changed);
  if (!said_) SayShown();
}

void Window::PresentNow(const SDL_Rect* changed) {
  // Once a second the whole window goes anyway: a display that lost part of it without saying so
  // gets it back soon.
  constexpr int kPartialPresents = 60;
  if (copyToWindow_) {
    // The target is ours, not the window's: the part that changed is copied into SDL's window
    // pixels and sent from there.
    SDL_RenderFlush(renderer_);
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return;
    const bool all = !changed || showAll_ || partialPresents_ >= kPartialPresents;
    SDL_Rect rect = all ? SDL_Rect{0, 0, surface_->w, surface_->h} : *changed;
    partialPresents_ = all ? 0 : partialPresents_ + 1;
    showAll_ = false;
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_Rect at = rect;
    SDL_BlitSurface(surface_, &rect, shown, &at);
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    return;
  }
  if (twoPictures_) {
    // The picture drawn this frame goes to the server (all of it, or the part that changed),
    // and the next frame draws into the other one, once the server is done copying that.
    SDL_RenderFlush(renderer_);
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    const bool all = !changed || showAll_ || partialPresents_ >= kPartialPresents;
    if (images_) images_->Put(current_, all ? whole : *changed);
    partialPresents_ = all ? 0 : partialPresents_ + 1;
    showAll_ = false;
    drawn_[current_] = true;
    current_ ^= 1;
    if (images_) images_->WaitDone(current_);
    AimTarget();
    return;
  }
  if (!window_ || !softwareWindow_ || !changed || showAll_ || partialPresents_ >= kPartialPresents) {
    SDL_RenderPresent(renderer_);
    showAll_ = false;
    partialPresents_ = 0;
    return;
  }
  // The software renderer's present is its queue drawn into the window's pixels, then those shown.
  SDL_RenderFlush(renderer_);
  ++partialPresents_;
  if (changed->w <= 0 || changed->h <= 0) return;
  SDL_UpdateWindowSurfaceRects(window_, changed, 1);
}

}  // namespace eng::sdl
