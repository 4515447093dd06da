#pragma once
#include <SDL.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng::sdl {

class ShmImages;

struct WindowOptions {
  std::string title = "Playhouse";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// No window: a software renderer drawing into an in-memory surface (no display needed).
  bool headless = false;
};

/// The drawing target: a resizable, high-DPI aware window with its renderer, or (headless) an
/// offscreen surface with SDL's software renderer. Owns SDL's video subsystem while it lives.
/// A window gets the accelerated renderer on a real graphics device and SDL's software renderer
/// (presenting without OpenGL) where OpenGL would draw on the processor; SDL_RENDER_DRIVER and
/// SDL_FRAMEBUFFER_ACCELERATION, when set in the environment, decide instead. On a local X11
/// display the software renderer draws into one of two shared-memory pictures while the X server
/// copies the other to the screen (ShmImages); elsewhere into SDL's own window pixels.
class Window {
 public:
  /// Opens a window, or an offscreen target when headless. A window that cannot open (no display)
  /// logs one line and falls back to headless. Returns nullptr only when not even that works.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  /// As Create, but where the window will be drawn by the software renderer into its own
  /// shared-memory pictures (no graphics device, nothing asked otherwise), the drawing target is
  /// ready at once, as an offscreen one of the asked size, while SDL's video starts on a worker
  /// thread (the slowest part of opening a window): the first scene's pictures can be read and
  /// uploaded meanwhile. FinishOpening then opens the window itself. Elsewhere the same as Create.
  static std::unique_ptr<Window> Begin(const WindowOptions& options);
  /// Waits for the video started by Begin and opens the window on the target made there (its
  /// size may differ from the one asked: a full screen, a window manager's choice). Where there
  /// is no display the target stays offscreen (headless() is then true), with one log line.
  /// Nothing to do for a window made by Create.
  void FinishOpening();
  /// True between Begin and FinishOpening while SDL's video starts.
  bool opening() const { return videoStarting_.valid(); }
  /// An offscreen target of exactly `width` x `height` pixels (tests and benchmarks). With
  /// `pictures` 2 it takes turns between two sets of pixels at every Present, as a window on a
  /// local X11 display does (targetAge then says what the target holds).
  static std::unique_ptr<Window> CreateOffscreen(int width, int height, int pictures = 1);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  bool headless() const { return window_ == nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* sdlWindow() const { return window_; }
  /// The pixels SDL's software renderer draws into: the offscreen surface, or a window's own
  /// surface when its renderer is the software one; nullptr with any other renderer.
  SDL_Surface* softwareTarget() const;
  /// How many frames ago the software target's pixels were drawn: 1 (the last frame's, a single
  /// target), 2 (the frame before that: two pictures taking turns) or 0 (never drawn: a picture
  /// not yet used, or made anew after a resize).
  int targetAge() const;
  /// True when a software window draws into the two shared-memory pictures (ShmImages).
  bool ownPictures() const { return images_ != nullptr; }
  /// Size of the drawable area in real pixels (larger than the window's size on high-DPI screens).
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  /// Pixels per window point (1 except on high-DPI screens); mouse positions come in points.
  float pixelScaleX() const;
  float pixelScaleY() const;
  /// Re-reads the drawable size after a resize; true when it changed.
  bool RefreshSize();
  /// Switches between a desktop-sized fullscreen window and the windowed size (F11).
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  /// Copies the current frame (call before Present) into a new RGBA surface; nullptr on failure.
  /// The caller frees it with SDL_FreeSurface.
  SDL_Surface* ReadPixels() const;
  /// Writes the current frame (call before Present) as a PNG; false with a log line on failure.
  bool SaveScreenshot(const std::string& path) const;
  /// Shows the frame (a window) or keeps it in the surface (headless).
  void Present() { Present(nullptr); }
  /// Shows the frame, of which only `changed` differs from the last one shown (nullptr: all of
  /// it; an empty rectangle: nothing). A software renderer's window then sends only that part to
  /// the display; the whole window goes after it was uncovered, resized or shown again, and once
  /// a second in any case. Other renderers show the whole frame.
  void Present(const SDL_Rect* changed);

 private:
  Window() = default;
  bool OpenWindow(const WindowOptions& options, std::string& error);
  /// Opens the window and its renderer: the software one (showing its pixels without OpenGL) or
  /// the accelerated one, falling back to software. False, with everything closed, on failure.
  bool CreateWindowAndRenderer(const WindowOptions& options, bool software, std::string& error);
  bool OpenOffscreen(int width, int height, std::string& error);
  /// The software renderer over two shared-memory pictures of the window (false: SDL's way).
  bool OpenOwnPictures(std::string& why);
  /// Makes the two pictures anew at the window's size (after a resize); false when they cannot
  /// be made (the window then keeps its last size's pictures).
  bool ResizeOwnPictures(int width, int height);
  /// Points the target at picture `current_`.
  void AimTarget();
  /// The target surface takes on new pixels of a new size (the renderer keeps drawing into it).
  void Retarget(void* pixels, int width, int height, int pitch);
  /// Makes the window for a target made by Begin; false (and `error`) when there is none.
  bool OpenOnTarget(std::string& error);
  std::future<std::string> videoStarting_;  // Begin's start of SDL's video ("" when it started)
  WindowOptions asked_;
  /// A window whose display cannot take our pictures: the target is copied into SDL's window
  /// pixels at every Present (a remote display).
  bool copyToWindow_ = false;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;            // headless target, or the window's own pictures' target
  std::unique_ptr<ShmImages> images_;         // a window's two shared-memory pictures
  std::vector<Uint32> offscreenPictures_[2];  // an offscreen target's two pictures (pictures = 2)
  bool twoPictures_ = false;
  void* surfacePixels_ = nullptr;   // the surface's own pixels while it points at the pictures
  int current_ = 0;                 // the picture drawn into now
  bool drawn_[2] = {false, false};  // whether each picture holds a frame yet
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool fullscreen_ = false;
  bool videoInit_ = false;
  bool softwareWindow_ = false;  // the software renderer draws straight into the window's pixels
  bool showAll_ = true;          // the next Present sends the whole window
  int partialPresents_ = 0;      // since the whole window was last sent
  void PresentNow(const SDL_Rect* changed);
  /// After the first frame is shown: one byte to the pipe PLAYHOUSE_SHOWN_FD names, if any.
  void SayShown();
  bool said_ = false;
  /// Notes window events after which the display needs the whole window again.
  static int WatchEvents(void* self, SDL_Event* event);
};

}  // namespace eng::sdl
