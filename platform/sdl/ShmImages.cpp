#include "platform/sdl/ShmImages.h"

#include <chrono>

#if PLAYHOUSE_X11_SHM
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace eng::sdl {

#if PLAYHOUSE_X11_SHM

namespace {

// Set by the error handler while a segment is attached: a server on another machine (or in
// another container) cannot reach our memory and answers with an error instead.
bool attachFailed = false;

int NoteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

}  // namespace

struct ShmImages::Impl {
  struct Picture {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool attached = false;
    unsigned long lastPut = 0;   // the request number of its last Put
    unsigned long answered = 0;  // the request number of the last put the server said it did
    bool pending = false;
  };
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  Picture pictures[2];
  int width = 0, height = 0;
  long waits = 0;
  int completion = 0;  // the event type of the server's "done" answer to a put

  static Bool OurCompletion(Display*, XEvent* event, XPointer self) {
    const auto* impl = reinterpret_cast<const Impl*>(self);
    return event->type == impl->completion &&
           reinterpret_cast<const XShmCompletionEvent*>(event)->drawable == impl->window;
  }
  /// Takes the server's answers to our puts off the connection (without waiting), so they never
  /// pile up in the event queue, and notes which puts they answer.
  void TakeAnswers() {
    XEvent event;
    while (XCheckIfEvent(display, &event, &Impl::OurCompletion, reinterpret_cast<XPointer>(this))) {
      const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
      for (Picture& p : pictures)
        if (p.segment.shmseg == done.shmseg && done.serial >= p.answered) p.answered = done.serial;
    }
  }
  bool Done(const Picture& p) const {
    return p.answered >= p.lastPut || LastKnownRequestProcessed(display) >= p.lastPut;
  }

  ~Impl() {
    if (!display) return;
    // The server must be done with the memory before it goes (and it detaches with us).
    XSync(display, False);
    for (Picture& p : pictures) {
      if (p.attached) XShmDetach(display, &p.segment);
      if (p.image) {
        p.image->data = nullptr;  // the segment's memory is not Xlib's to free
        XDestroyImage(p.image);
      }
      if (p.segment.shmaddr && p.segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(p.segment.shmaddr);
    }
    if (gc) XFreeGC(display, gc);
    XSync(display, False);
  }

  bool Make(Picture& p, Visual* visual, std::string& why) {
    p.image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &p.segment, static_cast<unsigned>(width),
                              static_cast<unsigned>(height));
    if (!p.image) {
      why = "no shared image";
      return false;
    }
    if (p.image->bits_per_pixel != 32 || p.image->byte_order != LSBFirst) {
      why = "the window's pixels are not 32-bit little-endian ones";
      return false;
    }
    const size_t bytes = static_cast<size_t>(p.image->bytes_per_line) * static_cast<size_t>(height);
    // Only this user may attach (the server runs as this user or as root).
    p.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (p.segment.shmid < 0) {
      why = "no shared memory segment";
      return false;
    }
    p.segment.shmaddr = static_cast<char*>(shmat(p.segment.shmid, nullptr, 0));
    if (p.segment.shmaddr == reinterpret_cast<char*>(-1)) {
      shmctl(p.segment.shmid, IPC_RMID, nullptr);
      why = "the shared memory segment could not be mapped";
      return false;
    }
    p.image->data = p.segment.shmaddr;
    p.segment.readOnly = False;
    XSync(display, False);
    attachFailed = false;
    auto* before = XSetErrorHandler(&NoteAttachError);
    const bool sent = XShmAttach(display, &p.segment) != 0;
    XSync(display, False);
    XSetErrorHandler(before);
    // Marked for removal now: it goes once both sides let go, even if the game dies.
    shmctl(p.segment.shmid, IPC_RMID, nullptr);
    if (!sent || attachFailed) {
      why = "the X server cannot attach our memory (a remote display?)";
      return false;
    }
    p.attached = true;
    return true;
  }
};

std::unique_ptr<ShmImages> ShmImages::Open(SDL_Window* window, int width, int height, std::string& why) {
  if (!window || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    why = "no window of that size";
    return nullptr;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) {
    why = "not an X11 window";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  Display* display = info.info.x11.display;
  int major = 0, minor = 0;
  Bool pixmaps = False;
  if (!XShmQueryVersion(display, &major, &minor, &pixmaps)) {
    why = "the X server has no shared-memory extension";
    return nullptr;
  }
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || !attributes.visual) {
    why = "the window's visual is unknown";
    return nullptr;
  }
  const Visual* v = attributes.visual;
  if (attributes.depth != 24 || v->red_mask != 0xff0000 || v->green_mask != 0xff00 || v->blue_mask != 0xff) {
    why = "the window is not 24-bit true colour";
    return nullptr;
  }
  impl->display = display;
  impl->window = info.info.x11.window;
  impl->width = width;
  impl->height = height;
  for (Impl::Picture& p : impl->pictures)
    if (!impl->Make(p, attributes.visual, why)) return nullptr;
  if (impl->pictures[0].image->bytes_per_line != impl->pictures[1].image->bytes_per_line) {
    why = "the two pictures differ";
    return nullptr;
  }
  impl->completion = XShmGetEventBase(display) + ShmCompletion;
  impl->gc = XCreateGC(display, impl->window, 0, nullptr);
  if (!impl->gc) {
    why = "no graphics context";
    return nullptr;
  }
  return std::unique_ptr<ShmImages>(new ShmImages(std::move(impl)));
}

int ShmImages::width() const { return impl_->width; }
int ShmImages::height() const { return impl_->height; }
int ShmImages::pitch() const { return impl_->pictures[0].image->bytes_per_line; }
void* ShmImages::pixels(int i) const { return impl_->pictures[i & 1].segment.shmaddr; }
long ShmImages::waits() const { return impl_->waits; }

void ShmImages::Put(int i, const SDL_Rect& rect) {
  SDL_Rect r;
  const SDL_Rect whole{0, 0, impl_->width, impl_->height};
  if (!SDL_IntersectRect(&rect, &whole, &r)) return;
  Impl::Picture& p = impl_->pictures[i & 1];
  p.lastPut = NextRequest(impl_->display);
  // The completion event asks the server to answer once it has read the picture: the answer is
  // what moves Xlib's count of handled requests on, and WaitDone reads that count.
  XShmPutImage(impl_->display, impl_->window, impl_->gc, p.image, r.x, r.y, r.x, r.y,
               static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), True);
  XFlush(impl_->display);
  p.pending = true;
  impl_->TakeAnswers();
}

void ShmImages::WaitDone(int i) {
  Impl& m = *impl_;
  Impl::Picture& p = m.pictures[i & 1];
  if (!p.pending) return;
  // Requests are handled in order: once the server answered this put (or anything after it
  // was read), it is done with the picture.
  if (!m.Done(p)) m.TakeAnswers();
  if (!m.Done(p)) {
    ++m.waits;
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::milliseconds(200);
    while (!m.Done(p)) {
      if (Clock::now() > giveUp) {
        // The answer never came (a request that failed sends none): a round trip settles it.
        XSync(m.display, False);
        break;
      }
      pollfd fd{ConnectionNumber(m.display), POLLIN, 0};
      poll(&fd, 1, 2);
      m.TakeAnswers();
    }
  }
  p.pending = false;
}

#else  // no X11 shared memory in this build

struct ShmImages::Impl {};

std::unique_ptr<ShmImages> ShmImages::Open(SDL_Window*, int, int, std::string& why) {
  why = "built without X11's shared memory";
  return nullptr;
}
int ShmImages::width() const { return 0; }
int ShmImages::height() const { return 0; }
int ShmImages::pitch() const { return 0; }
void* ShmImages::pixels(int) const { return nullptr; }
long ShmImages::waits() const { return 0; }
void ShmImages::Put(int, const SDL_Rect&) {}
void ShmImages::WaitDone(int) {}

#endif

ShmImages::ShmImages(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ShmImages::~ShmImages() = default;

}  // namespace eng::sdl
