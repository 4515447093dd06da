#include "platform/sdl/TextureCache.h"

#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RuntimeTextures.h"
#include "engine/render/TextureIds.h"

namespace eng::sdl {

void StampTexture(SDL_Texture* texture) {
  static std::atomic<uintptr_t> next{1};
  if (texture) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(next.fetch_add(1)));
}

uintptr_t TextureStamp(SDL_Texture* texture) {
  return texture ? reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture)) : 0;
}

namespace {

/// Reads a PNG's size from its header without decoding it; false when it is not a PNG.
bool PngSize(const std::string& file, long& w, long& h) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return false;
  unsigned char head[24] = {};
  size_t got = SDL_RWread(rw, head, 1, sizeof head);
  SDL_RWclose(rw);
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got < sizeof head || SDL_memcmp(head, kSig, 8) != 0) return false;
  auto be32 = [&](int at) {
    return (long(head[at]) << 24) | (long(head[at + 1]) << 16) | (long(head[at + 2]) << 8) |
           long(head[at + 3]);
  };
  w = be32(16);
  h = be32(20);
  return true;
}

/// True when every pixel of an ARGB8888 surface has full alpha.
bool AllOpaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
}

}  // namespace

namespace {

/// An opaque ARGB8888 surface at 16 bits a pixel (5 bits of red and blue, 6 of green), with a 4x4
/// ordered dither: a wide gradient (a sky, a shaded wall) shows no bands, only a fine grain too
/// small and too faint (one step of 32 or 64) to see. nullptr when SDL cannot make the surface.
SDL_Surface* ToRgb565(const SDL_Surface* in) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, in->w, in->h, 16, SDL_PIXELFORMAT_RGB565);
  if (!out) return nullptr;
  for (int y = 0; y < in->h; ++y) {
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) + y * in->pitch);
    auto* dst = reinterpret_cast<Uint16*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < in->w; ++x) {
      // v * levels / 255 plus a threshold in [0, 1), floored: the dither that keeps the mean.
      const int t = kBayer[y & 3][x & 3] * 2 + 1;  // in 32nds
      auto level = [t](Uint32 v, int levels) {
        return std::min<Uint32>(levels, (v * levels * 32 + static_cast<Uint32>(t) * 255) / (255 * 32));
      };
      const Uint32 p = src[x];
      dst[x] = static_cast<Uint16>((level((p >> 16) & 0xff, 31) << 11) | (level((p >> 8) & 0xff, 63) << 5) |
                                   level(p & 0xff, 31));
    }
  }
  return out;
}

}  // namespace

/// A picture read and converted off the main thread, waiting for upload.
struct TextureCache::Decoded {
  SDL_Surface* surface = nullptr;  // ARGB8888 (RGB565 for walls and floors), owned until uploaded
  bool opaque = false;
  std::string reason;  // why it failed (surface null)
};

/// A few warm textures: decoded by a worker for one density, then uploaded over some frames.
struct TextureCache::WarmBatch {
  std::vector<uint32_t> ids;
  int density = 0, pixelsPerUnit = 0;
  std::future<std::vector<Decoded>> decoding;
  std::vector<Decoded> decoded;  // once the worker is done
  size_t next = 0;               // the next one to upload
  bool done() const { return !decoding.valid() && next >= decoded.size(); }
};

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path root)
    : renderer_(renderer), root_(std::move(root)) {
  // The PNG loader initialises itself on first use; do it here so workers never race on it.
  IMG_Init(IMG_INIT_PNG);
  placeholder_ = MakePlaceholder();
  // SDL's software renderer drawing into a window draws into the window's own pixels, whose
  // format the display picks (XRGB8888 on X11 at 24 bits). An opaque texture in that format is a
  // plain row copy there; in ARGB8888 it is a conversion, pixel by pixel (about 0.4 ms a 1080p
  // screen). Only the window's surface of a software renderer is asked for: asking an
  // accelerated renderer's window for one would make it a second framebuffer.
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) info = {};
  if (info.flags & SDL_RENDERER_SOFTWARE)
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
      if (const SDL_Surface* target = SDL_GetWindowSurface(window)) SetOpaqueFormat(target->format->format);
  // 16-bit walls only where the renderer holds RGB565 as it is (a renderer without it would keep
  // a 32-bit copy beside the 16-bit one and save nothing).
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  packedHeld_ = false;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    packedHeld_ = packedHeld_ || info.texture_formats[i] == SDL_PIXELFORMAT_RGB565;
  sixteenBitWalls_ = packedHeld_;
#ifdef __EMSCRIPTEN__
  accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
#endif
}

void TextureCache::SetOpaqueFormat(Uint32 format) {
  // Only a format holding the same bytes as ARGB8888 but for the unused alpha byte: the upload
  // then reads the decoded pixels as they are.
  opaqueFormat_ = format == SDL_PIXELFORMAT_RGB888 ? format : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

// A streaming texture holding `s`'s pixels (`format`, `bytes` a pixel), or null: streaming, so
// that DrawListRenderer can read its pixels (SDL_LockTexture) to draw them itself.
SDL_Texture* TextureCache::StreamingCopy(SDL_Surface* s, Uint32 format, int bytes) const {
  SDL_Texture* tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
  void* pixels = nullptr;
  int pitch = 0;
  if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < s->h; ++y)
      SDL_memcpy(static_cast<Uint8*>(pixels) + y * pitch, static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                 static_cast<size_t>(s->w) * static_cast<size_t>(bytes));
    SDL_UnlockTexture(tex);
    StampTexture(tex);
    return tex;
  }
  if (tex) SDL_DestroyTexture(tex);
  return nullptr;
}

SDL_Texture* TextureCache::MakeTexture(SDL_Surface* s, bool opaque) const {
  // 16-bit walls: the renderer expands them itself.
  if (s->format->format == SDL_PIXELFORMAT_RGB565) return StreamingCopy(s, SDL_PIXELFORMAT_RGB565, 2);
  if (opaque && opaqueFormat_ != SDL_PIXELFORMAT_ARGB8888 && s->format->format == SDL_PIXELFORMAT_ARGB8888) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (tex && SDL_UpdateTexture(tex, nullptr, s->pixels, s->pitch) == 0) {
      StampTexture(tex);
      return tex;
    }
    if (tex) SDL_DestroyTexture(tex);  // the ordinary upload below still works
  }
  if (!opaque && software_ && s->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // See-through pictures of the software renderer (streaming is the same memory as a static
    // texture there): the renderer blends them itself. Failed, the ordinary upload below still works.
    if (SDL_Texture* tex = StreamingCopy(s, SDL_PIXELFORMAT_ARGB8888, 4)) return tex;
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  StampTexture(tex);
  return tex;
}

TextureCache::~TextureCache() {
  DropWarm();
  Release();
  if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
}

void TextureCache::Release() {
  ReleaseResized();
  for (TextureInfo& t : textures_) Release(t);
}

void TextureCache::Release(TextureInfo& t) {
  if (t.pixels) SDL_FreeSurface(t.pixels);  // before the texture a view may look into
  if (t.texture && t.texture != placeholder_.texture) SDL_DestroyTexture(t.texture);
  t = {};
}

namespace {
/// Hands freed heap back to the system (see KeepOnly).
void TrimHeap() {
#if defined(__GLIBC__)
  static const bool fixedThreshold = mallopt(M_MMAP_THRESHOLD, 64 * 1024) == 1;
  (void)fixedThreshold;
  malloc_trim(0);
#endif
}
}  // namespace

void TextureCache::KeepOnlyLater(const std::vector<uint32_t>& ids) {
  std::vector<bool> keep(textures_.size(), false);
  for (uint32_t id : ids)
    if (id < keep.size()) keep[id] = true;
  for (uint32_t id = 0; id < textures_.size(); ++id) {
    TextureInfo& t = textures_[id];
    t.letGo = false;
    if (!t.loaded || keep[id] || t.missing || RuntimeTextures::IsRuntimeKey(TextureIds::Path(id))) continue;
    t.letGo = true;
  }
  letGo_.clear();
  for (uint32_t id = static_cast<uint32_t>(textures_.size()); id-- > 0;)
    if (textures_[id].letGo) letGo_.push_back(id);
#if defined(__GLIBC__)
  // From the first scene change on, pictures get pages of their own (see KeepOnly).
  if (!letGo_.empty()) {
    static const bool fixedThreshold = mallopt(M_MMAP_THRESHOLD, 64 * 1024) == 1;
    (void)fixedThreshold;
  }
#endif
}

bool TextureCache::TrimIfDue() {
  if (!trimDue_ || !letGo_.empty()) return false;
  trimDue_ = false;
  TrimHeap();
  return true;
}

int TextureCache::LetGoSome(double budgetMs) {
  if (letGo_.empty()) return 0;
  const auto t0 = std::chrono::steady_clock::now();
  int gone = 0;
  while (
      !letGo_.empty() &&
      (gone == 0 ||
       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() < budgetMs)) {
    const uint32_t id = letGo_.back();
    letGo_.pop_back();
    TextureInfo& t = textures_[id];
    if (!t.loaded || !t.letGo) continue;
    for (auto it = resized_.begin(); it != resized_.end();) {
      if (it->first.id == id) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = resized_.erase(it);
      } else {
        ++it;
      }
    }
    Release(t);
    ++gone;
  }
  if (letGo_.empty() && gone > 0) trimDue_ = true;
  return gone;
}

void TextureCache::KeepOnly(const std::vector<uint32_t>& ids) {
  letGo_.clear();
  std::vector<bool> keep(textures_.size(), false);
  bool released = false;
  for (uint32_t id : ids)
    if (id < keep.size()) keep[id] = true;
  for (uint32_t id = 0; id < textures_.size(); ++id) {
    TextureInfo& t = textures_[id];
    // A missing one stays a placeholder (its warning is said once).
    if (!t.loaded || keep[id] || t.missing || RuntimeTextures::IsRuntimeKey(TextureIds::Path(id))) continue;
    Release(t);
    released = true;
  }
  // Copies of what was let go go with it.
  for (auto it = resized_.begin(); it != resized_.end();) {
    if (!textures_[it->first.id].loaded) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = resized_.erase(it);
    } else {
      ++it;
    }
  }
#if defined(__GLIBC__)
  // Pixels come and go a scene at a time, megabytes each. glibc raises its threshold for taking
  // such blocks straight from the system after the first is freed, so later pictures land in
  // the heap, whose freed space it keeps: the menu after a tour of every room held 40-50 MB
  // more than at its first start, all of it free heap. From the first scene change on (not at
  // start-up, where pages taken one picture at a time cost 25 ms), a fixed threshold gives every
  // picture of 64 KB or more its own pages, back to the system when it goes; and what smaller
  // ones freed is handed back here (a millisecond or two, once a scene).
  if (!released) return;  // the start: nothing was let go
  static const bool fixedThreshold = mallopt(M_MMAP_THRESHOLD, 64 * 1024) == 1;
  (void)fixedThreshold;
  malloc_trim(0);
#else
  (void)released;                              // other C libraries give freed pictures back themselves
#endif
}

void TextureCache::ReleaseResized() {
  for (auto& [key, e] : resized_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  resized_.clear();
}

size_t TextureCache::ResizedHash::operator()(const ResizedKey& k) const {
  size_t h = k.id;
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.flip, k.turn})
    h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

size_t TextureCache::resizedCount() const {
  return static_cast<size_t>(std::count_if(resized_.begin(), resized_.end(),
                                           [](const auto& kv) { return kv.second.texture != nullptr; }));
}

void TextureCache::NextFrame() {
  ++frame_;
  madeThisFrame_ = 0;
  pixelsMadeThisFrame_ = 0;
  eager_ = eagerNext_;
  eagerNext_ = false;
  eagerMs_ = 0;
  // Copies (and counts) not asked for in two seconds go.
  constexpr long kKeepFrames = 120;
  if (frame_ % 30 != 0) return;
  for (auto it = resized_.begin(); it != resized_.end();) {
    if (it->second.lastAsked < frame_ - kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = resized_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureCache::ResizedEntry* TextureCache::Ask(const ResizedKey& key, long long pixels, bool& make) {
  // A few a frame, and at most about a 1280x720 screen's worth of pixels made in one frame (a
  // scene just arrived asks for many at once: making them all in its third frame was a hitch).
  // The frame a scene arrives in makes all it asks for, for up to kEagerMs (more would only
  // lengthen that frame: sprites still growing into place ask for new sizes the next frames).
  constexpr int kMakePerFrame = 2;
  constexpr long long kPixelsPerFrame = 1280LL * 720;
  constexpr long long kMaxPixels = 4096LL * 2160;
  constexpr double kEagerMs = 1.5;
  make = false;
#ifdef __EMSCRIPTEN__
  // The page's WebGL renderer stretches, mirrors and turns as it draws, off the page's main
  // thread: a copy would only cost it the making.
  if (accelerated_) return nullptr;
#endif
  if (key.id >= textures_.size() || !textures_[key.id].pixels || key.width <= 0 || key.height <= 0 ||
      pixels > kMaxPixels)
    return nullptr;
  auto [it, fresh] = resized_.try_emplace(key);
  ResizedEntry& e = it->second;
  if (fresh || e.lastAsked < frame_ - 1) e.firstAsked = frame_;  // a new run of frames
  if (fresh || e.lastAsked != frame_) ++e.frames;
  e.lastAsked = frame_;
  if (e.texture) return &e;
  if (eager_) {
    make = eagerMs_ < kEagerMs;
    return &e;
  }
  // A turn is made once it has come back on three frames, in a row or not: a swinging sprite
  // passes the same few turns again and again.
  const bool due = key.turn != 0 ? e.frames >= 3 : frame_ - e.firstAsked >= 2;
  make = due && madeThisFrame_ < kMakePerFrame &&
         !(madeThisFrame_ > 0 && pixelsMadeThisFrame_ + pixels > kPixelsPerFrame);
  return &e;
}

void TextureCache::CountMade(long long pixels, double ms) {
  ++madeThisFrame_;
  pixelsMadeThisFrame_ += pixels;
  if (eager_) eagerMs_ += ms;
}

SDL_Surface* TextureCache::MakeResized(uint32_t id, const SDL_Rect& src, int width, int height,
                                       SDL_RendererFlip flip) const {
  SDL_Surface* from = textures_[id].pixels;
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!to) return nullptr;
  SDL_Rect part = src;
  if (SDL_SoftStretchLinear(from, &part, to, nullptr) != 0) {
    SDL_FreeSurface(to);
    return nullptr;
  }
  auto row = [&](int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + y * to->pitch);
  };
  if (flip & SDL_FLIP_HORIZONTAL)
    for (int y = 0; y < height; ++y) std::reverse(row(y), row(y) + width);
  if (flip & SDL_FLIP_VERTICAL)
    for (int y = 0; y < height / 2; ++y) std::swap_ranges(row(y), row(y) + width, row(height - 1 - y));
  return to;
}

SDL_Texture* TextureCache::Resized(uint32_t id, const SDL_Rect& src, int width, int height,
                                   SDL_RendererFlip flip, bool* nearby) {
  const long long pixels = static_cast<long long>(width) * height;
  bool make = false;
  const ResizedKey key{id, src.x, src.y, src.w, src.h, width, height, static_cast<int>(flip)};
  ResizedEntry* e = Ask(key, pixels, make);
  if (nearby) *nearby = false;
  if (e && !e->texture && !make && nearby) {
    // A copy a pixel off in either side stands in (and stays, as asked for) until this size has
    // one of its own: it is made once it has been asked for on three frames running.
    for (int dw : {1, -1, 0})
      for (int dh : {0, 1, -1}) {
        if (dw == 0 && dh == 0) continue;
        ResizedKey near = key;
        near.width += dw, near.height += dh;
        const auto it = resized_.find(near);
        if (it == resized_.end() || !it->second.texture) continue;
        it->second.lastAsked = frame_;
        *nearby = true;
        return it->second.texture;
      }
  }
  if (!e || e->texture || !make) return e ? e->texture : nullptr;
  const auto t0 = std::chrono::steady_clock::now();
  SDL_Surface* to = MakeResized(id, src, width, height, flip);
  if (!to) return nullptr;
  e->texture = MakeTexture(to, textures_[id].opaque);
  SDL_FreeSurface(to);
  if (e->texture) SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeLinear);
  e->boxW = width, e->boxH = height;
  CountMade(pixels, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  return e->texture;
}

namespace {

/// `in` (ARGB8888, straight alpha) turned by `degrees` clockwise about its centre into a new
/// surface of `w` x `h` pixels centred on it, sampled bilinearly with what lies outside `in`
/// see-through (so the turned edges stay smooth).
SDL_Surface* TurnSurface(const SDL_Surface* in, double degrees, int w, int h) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  const double rad = degrees * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  const int iw = in->w, ih = in->h;
  auto texel = [&](int x, int y) -> Uint32 {
    if (x < 0 || y < 0 || x >= iw || y >= ih) return 0;
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) + y * in->pitch)[x];
  };
  const float halfW = static_cast<float>(w) * 0.5f, halfH = static_cast<float>(h) * 0.5f;
  const float inHalfW = static_cast<float>(iw) * 0.5f, inHalfH = static_cast<float>(ih) * 0.5f;
  for (int j = 0; j < h; ++j) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + j * out->pitch);
    const float py = static_cast<float>(j) + 0.5f - halfH;
    for (int i = 0; i < w; ++i) {
      const float px = static_cast<float>(i) + 0.5f - halfW;
      // Back from the screen's turn to the picture's own axes, in texel-centre coordinates.
      const float u = c * px + s * py + inHalfW - 0.5f, v = -s * px + c * py + inHalfH - 0.5f;
      const float fu = std::floor(u), fv = std::floor(v);
      const int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
      if (x0 < -1 || y0 < -1 || x0 >= iw || y0 >= ih) {
        row[i] = 0;
        continue;
      }
      const float ax = u - fu, ay = v - fv;
      const float wt[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
      const Uint32 t[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
      float a = 0, r = 0, g = 0, b = 0;  // premultiplied, so see-through texels add no colour
      for (int k = 0; k < 4; ++k) {
        const float ta = static_cast<float>(t[k] >> 24) * wt[k];
        a += ta;
        r += ta * static_cast<float>((t[k] >> 16) & 0xff);
        g += ta * static_cast<float>((t[k] >> 8) & 0xff);
        b += ta * static_cast<float>(t[k] & 0xff);
      }
      if (a < 0.5f) {
        row[i] = 0;
        continue;
      }
      auto channel = [a](float v) { return static_cast<Uint32>(std::min(255.0f, v / a + 0.5f)); };
      row[i] = (static_cast<Uint32>(a + 0.5f) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
  }
  return out;
}

}  // namespace

SDL_Texture* TextureCache::Turned(uint32_t id, const SDL_Rect& src, int width, int height,
                                  SDL_RendererFlip flip, double degrees, int& boxW, int& boxH) {
  // Half degrees: a sprite 200 pixels wide is at most half a pixel off at its ends.
  const int turn = static_cast<int>(std::lround(std::remainder(degrees, 360.0) * 2)) * 5;
  const double rad = turn / 10.0 * 3.14159265358979323846 / 180.0;
  const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
  // The turned rectangle's box, with a pixel each side for the smoothed edge.
  const int w = static_cast<int>(std::ceil(width * c + height * s)) + 2;
  const int h = static_cast<int>(std::ceil(width * s + height * c)) + 2;
  const long long pixels = static_cast<long long>(w) * h;
  bool make = false;
  ResizedEntry* e =
      Ask({id, src.x, src.y, src.w, src.h, width, height, static_cast<int>(flip), turn}, pixels, make);
  if (e && !e->texture && make) {
    const auto t0 = std::chrono::steady_clock::now();
    if (SDL_Surface* upright = MakeResized(id, src, width, height, flip)) {
      if (SDL_Surface* turned = TurnSurface(upright, turn / 10.0, w, h)) {
        e->texture = MakeTexture(turned, false);
        SDL_FreeSurface(turned);
        if (e->texture) {
          SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeLinear);
          SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
        }
        e->boxW = w, e->boxH = h;
      }
      SDL_FreeSurface(upright);
    }
    CountMade(pixels,
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!e || !e->texture) return nullptr;
  boxW = e->boxW, boxH = e->boxH;
  return e->texture;
}

namespace {
size_t TextureBytes(SDL_Texture* t) {
  Uint32 format = 0;
  int w = 0, h = 0;
  if (!t || SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0) return 0;
  return static_cast<size_t>(w) * static_cast<size_t>(h) * SDL_BYTESPERPIXEL(format);
}
}  // namespace

size_t TextureCache::bytes() const {
  size_t total = 0;
  for (const TextureInfo& t : textures_) {
    if (!t.loaded || t.missing) continue;
    total += TextureBytes(t.texture);
    // A view of the texture's own pixels (SDL_PREALLOC) holds nothing of its own.
    if (t.pixels && !(t.pixels->flags & SDL_PREALLOC))
      total += static_cast<size_t>(t.pixels->pitch) * static_cast<size_t>(t.pixels->h);
  }
  for (const auto& [key, e] : resized_) total += TextureBytes(e.texture);
  return total;
}

size_t TextureCache::size() const {
  return static_cast<size_t>(
      std::count_if(textures_.begin(), textures_.end(), [](const TextureInfo& t) { return t.loaded; }));
}

std::string TextureCache::FileFor(const std::string& path, int density, bool& variant) const {
  variant = false;
  if (density > 0 && path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
    std::filesystem::path file =
        root_ / (path.substr(0, path.size() - 4) + "@" + std::to_string(density) + ".png");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      variant = true;
      return file.string();
    }
  }
  return (root_ / path).string();
}

TextureCache::Decoded TextureCache::Decode(const std::string& path, int density, int pixelsPerUnit) const {
  Decoded d;
  // Draw-list paths are relative to the asset folder; anything climbing out of it is refused.
  std::filesystem::path rel(path);
  bool escapes = rel.is_absolute();
  for (const auto& part : rel)
    if (part == "..") escapes = true;
  if (RuntimeTextures::IsRuntimeKey(path)) {
    // A picture made while the game runs (a downloaded icon, already checked and decoded); only
    // ever decoded on the main thread (Preload leaves these keys to Get).
    auto image = RuntimeTextures::Find(path);
    if (!image || image->width <= 0 || image->height <= 0 || image->width > kMaxSide ||
        image->height > kMaxSide ||
        image->rgba.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) {
      d.reason = "no such runtime picture";
      return d;
    }
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image->rgba.data()), image->width,
                                           image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) {
      d.reason = SDL_GetError();
      return d;
    }
    d.surface = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rgba);
    if (!d.surface) {
      d.reason = SDL_GetError();
      return d;
    }
    d.opaque = AllOpaque(d.surface);
    return d;
  }
  if (path.empty() || escapes) {
    d.reason = "not a path inside the asset folder";
    return d;
  }
  bool variant = false;
  const std::string file = FileFor(path, density, variant);
  long pw = 0, ph = 0;
  // A huge image is refused from its header, before decoding could exhaust memory.
  if (PngSize(file, pw, ph) && (pw > kMaxSide || ph > kMaxSide || pw <= 0 || ph <= 0)) {
    d.reason = "image of " + std::to_string(pw) + "x" + std::to_string(ph) + " pixels is too large";
    return d;
  }
  SDL_Surface* img = IMG_Load(file.c_str());
  if (!img) {
    d.reason = IMG_GetError();
    return d;
  }
  if (img->w > kMaxSide || img->h > kMaxSide) {
    d.reason = "image of " + std::to_string(img->w) + "x" + std::to_string(img->h) + " pixels is too large";
    SDL_FreeSurface(img);
    return d;
  }
  // Resampled once here, so that every frame copies texel for pixel.
  bool resample = variant && pixelsPerUnit > 0 && pixelsPerUnit != density;
  auto resampled = [&](const SDL_Surface* from) -> SDL_Surface* {
    const double k = static_cast<double>(pixelsPerUnit) / density;
    const int w = std::max(1, static_cast<int>(std::lround(from->w * k)));
    const int h = std::max(1, static_cast<int>(std::lround(from->h * k)));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, from->format->format);
    if (scaled && SDL_SoftStretchLinear(const_cast<SDL_Surface*>(from), nullptr, scaled, nullptr) == 0)
      return scaled;
    if (scaled) SDL_FreeSurface(scaled);
    return nullptr;  // the variant as it is still draws, only slower
  };
  if (resample && img->format->BytesPerPixel == 4 && !img->format->palette) {
    // A 32-bit picture is resampled in the decoder's own byte order (the filter works channel by
    // channel): the conversion then runs on the smaller picture, and one full-size surface fewer
    // is held while it is made (a room's wall passes through here on every scene load).
    if (SDL_Surface* scaled = resampled(img)) {
      SDL_FreeSurface(img);
      img = scaled;
    }
    resample = false;
  }
  // The renderers' own format, so the upload is a copy.
  if (img->format->format == SDL_PIXELFORMAT_ARGB8888) {
    d.surface = img;
  } else {
    d.surface = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
  }
  if (!d.surface) {
    d.reason = SDL_GetError();
    return d;
  }
  if (resample)
    if (SDL_Surface* scaled = resampled(d.surface)) {
      SDL_FreeSurface(d.surface);
      d.surface = scaled;
    }
  d.opaque = AllOpaque(d.surface);
  PackWall(d);
  return d;
}

void TextureCache::PackWall(Decoded& d) const {
  if (d.opaque && sixteenBitWalls_ && static_cast<long long>(d.surface->w) * d.surface->h > kKeptPixels)
    if (SDL_Surface* packed = ToRgb565(d.surface)) {
      SDL_FreeSurface(d.surface);
      d.surface = packed;
    }
}

void TextureCache::Upload(uint32_t id, Decoded& d) {
  if (id >= textures_.size()) textures_.resize(std::max<size_t>(id + 1, TextureIds::end()));
  TextureInfo& t = textures_[id];
  std::string reason = d.reason;
  if (d.surface) {
    SDL_Texture* tex = MakeTexture(d.surface, d.opaque);
    if (tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
      t = {tex, d.surface->w, d.surface->h, d.opaque, false, true, nullptr};
      t.packed = d.surface->format->format == SDL_PIXELFORMAT_RGB565;
      // Pixels of the smaller pictures (props, characters, buttons: the ones shown at other
      // sizes) are kept for resized copies; walls and floors (opaque) draw texel for pixel as
      // they are. Larger see-through ones (a house, a tree, shown scaled at 1440p) are kept too:
      // stretched every frame they cost more than a millisecond.
      constexpr long long kKeptSeeThroughPixels = 1024LL * 1024;
      const long long area = static_cast<long long>(d.surface->w) * d.surface->h;
      if (area <= kKeptPixels || (!d.opaque && area <= kKeptSeeThroughPixels)) {
        Uint32 format = 0;
        int access = 0;
        void* held = nullptr;
        int pitch = 0;
        if (software_ && SDL_QueryTexture(tex, &format, &access, nullptr, nullptr) == 0 &&
            format == SDL_PIXELFORMAT_ARGB8888 && access == SDL_TEXTUREACCESS_STREAMING &&
            SDL_LockTexture(tex, nullptr, &held, &pitch) == 0) {
          // The software renderer's streaming texture is a surface of its own that stays where it
          // is: the kept pixels are a view of it, not a second copy (a room's see-through pictures
          // were held twice).
          SDL_UnlockTexture(tex);
          t.pixels = SDL_CreateRGBSurfaceWithFormatFrom(held, d.surface->w, d.surface->h, 32, pitch,
                                                        SDL_PIXELFORMAT_ARGB8888);
        }
        if (!t.pixels) {
          t.pixels = d.surface;
          d.surface = nullptr;
        }
      }
    } else {
      reason = SDL_GetError();
    }
    if (d.surface) SDL_FreeSurface(d.surface);
    d.surface = nullptr;
  }
  if (!t.loaded) {
    t = placeholder_;
    t.missing = true;
    t.loaded = true;
    Log::Warning("Missing texture \"" + TextureIds::Path(id) + "\" (" + reason + "): drawing a placeholder");
  }
}

const TextureInfo& TextureCache::Get(uint32_t id) {
  if (id < textures_.size() && textures_[id].loaded) {
    textures_[id].letGo = false;  // drawn again: it stays
    return textures_[id];
  }
  Decoded d = Decode(TextureIds::Path(id), density_, pixelsPerUnit_);
  Upload(id, d);
  ++lateLoads_;
  return textures_[id];
}

SDL_Texture* TextureCache::Get(const std::string& path) { return Get(TextureIds::Of(path)).texture; }

void TextureCache::Preload(const std::vector<uint32_t>& ids, int threads) {
  std::vector<uint32_t> todo;
  for (uint32_t id : ids)
    if (id < textures_.size()) textures_[id].letGo = false;  // asked for: it stays
  for (uint32_t id : ids)
    if (id != 0 && !(id < textures_.size() && textures_[id].loaded) &&
        !RuntimeTextures::IsRuntimeKey(TextureIds::Path(id)))
      todo.push_back(id);
  std::sort(todo.begin(), todo.end());
  todo.erase(std::unique(todo.begin(), todo.end()), todo.end());
  if (todo.empty()) return;
  // Paths are read here, on the main thread: the id table is not for workers.
  std::vector<std::string> paths;
  for (uint32_t id : todo) paths.push_back(TextureIds::Path(id));
  std::vector<Decoded> decoded(todo.size());
  if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp<int>(threads, 1, static_cast<int>(todo.size()));
#ifdef __EMSCRIPTEN__
  threads = 1;  // a page has no threads to start: the scene's load decodes them here
#else
  threads = std::min(threads, 1 + kDecoders);  // this thread and the cache's decoders
#endif
  std::atomic<size_t> next{0};
  const int density = density_, ppu = pixelsPerUnit_;
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < paths.size();) decoded[i] = Decode(paths[i], density, ppu);
  };
  std::vector<std::future<void>> helping;
  // A picture that fails leaves SDL's error text in the decoder's own buffer: each gives SDL's
  // per-thread state back after its share (the main thread keeps its own).
  for (int i = 1; i < threads; ++i)
    helping.push_back(decoders_[size_t(i - 1)].Run([&work] {
      work();
      SDL_TLSCleanup();
    }));
  work();
  for (auto& h : helping) h.get();
  for (size_t i = 0; i < todo.size(); ++i) Upload(todo[i], decoded[i]);
}

bool TextureCache::SetPixelsPerUnit(float pixelsPerUnit) {
  if (!(pixelsPerUnit > 0)) return false;
  const int target = std::clamp(static_cast<int>(std::lround(pixelsPerUnit)), 1, kDensities.back());
  // The smallest variant at or above the target: resampling down keeps every detail.
  int best = kDensities.back();
  for (int d : kDensities)
    if (d >= target) {
      best = d;
      break;
    }
  if (target == pixelsPerUnit_ && best == density_) return false;
#ifdef __EMSCRIPTEN__
  if (RefreshInPage(best, target)) return true;
#endif
  std::vector<uint32_t> again;
  for (uint32_t id = 0; id < textures_.size(); ++id)
    if (textures_[id].loaded) again.push_back(id);
  Release();
  density_ = best;
  pixelsPerUnit_ = target;
  Preload(again);
  return true;
}

bool TextureCache::IsMissing(const std::string& path) const {
  const uint32_t id = TextureIds::Of(path);
  return id < textures_.size() && textures_[id].missing;
}

TextureInfo TextureCache::MakePlaceholder() {
  // 8x8 cells of magenta and grey: impossible to mistake for real art.
  constexpr int kSide = 64, kCell = 8;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
  const Uint32 grey = SDL_MapRGBA(s->format, 128, 128, 128, 255);
  for (int y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kSide; ++x) row[x] = ((x / kCell + y / kCell) % 2) ? grey : magenta;
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  StampTexture(tex);
  SDL_FreeSurface(s);
  if (tex) {
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  return {tex, kSide, kSide, true, false, true};
}

int TextureCache::Warm(RenderSystem& render, double budgetMs) {
  constexpr size_t kBatch = 4;  // small, so uploads start soon and each frame uploads a few
  const auto t0 = std::chrono::steady_clock::now();
  auto spent = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  int uploaded = 0;
#ifdef __EMSCRIPTEN__
  if (PageDecoder::Available()) return WarmInPage(render, budgetMs);
  // A page without workers to decode on: the pictures asked for are decoded here, between
  // frames, one after another while this frame's budget lasts (one at least, so the queue moves).
  for (std::string path; (uploaded == 0 || spent() < budgetMs) && render.NextWarmTexture(path);) {
    const uint32_t id = TextureIds::Of(path);
    if (id < textures_.size()) textures_[id].letGo = false;  // asked for ahead: it stays
    if ((id < textures_.size() && textures_[id].loaded) || RuntimeTextures::IsRuntimeKey(path)) continue;
    Decoded d = Decode(path, density_, pixelsPerUnit_);
    Upload(id, d);
    ++uploaded;
  }
  return uploaded;
#endif
  if (warm_ && warm_->decoding.valid() &&
      warm_->decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    warm_->decoded = warm_->decoding.get();
  if (warm_ && !warm_->decoding.valid()) {
    const bool current = warm_->density == density_ && warm_->pixelsPerUnit == pixelsPerUnit_;
    for (; warm_->next < warm_->decoded.size(); ++warm_->next) {
      if (uploaded > 0 && spent() >= budgetMs) break;
      const uint32_t id = warm_->ids[warm_->next];
      Decoded& d = warm_->decoded[warm_->next];
      if (current && !(id < textures_.size() && textures_[id].loaded)) {
        Upload(id, d);
        ++uploaded;
      } else if (d.surface) {
        SDL_FreeSurface(d.surface);  // loaded meanwhile (preloaded, first drawn) or stale
        d.surface = nullptr;
      }
    }
    if (warm_->done()) warm_.reset();
  }
  if (!warm_) {
    // The next few not loaded yet go to the worker; runtime pictures are left to their first draw.
    auto batch = std::make_unique<WarmBatch>();
    std::vector<std::string> paths;
    for (std::string path; paths.size() < kBatch && render.NextWarmTexture(path);) {
      const uint32_t id = TextureIds::Of(path);
      if (id < textures_.size()) textures_[id].letGo = false;  // asked for ahead: it stays
      if ((id < textures_.size() && textures_[id].loaded) || RuntimeTextures::IsRuntimeKey(path)) continue;
      batch->ids.push_back(id);
      paths.push_back(path);
    }
    if (!paths.empty()) {
      batch->density = density_;
      batch->pixelsPerUnit = pixelsPerUnit_;
      batch->decoding =
          decoders_[0].Run([this, paths = std::move(paths), density = density_, ppu = pixelsPerUnit_] {
            std::vector<Decoded> out;
            out.reserve(paths.size());
            for (const std::string& p : paths) out.push_back(Decode(p, density, ppu));
            SDL_TLSCleanup();  // a failed picture's error text stays in this thread's SDL state
            return out;
          });
      warm_ = std::move(batch);
    }
  }
  return uploaded;
}

#ifdef __EMSCRIPTEN__
bool TextureCache::StartInPage(uint32_t id, const std::string& path) {
  if (!page_) page_ = std::make_unique<PageDecoder>();
  bool variant = false;
  const std::string file = FileFor(path, density_, variant);
  long pw = 0, ph = 0;
  if (!PngSize(file, pw, ph) || pw <= 0 || ph <= 0 || pw > kMaxSide || ph > kMaxSide) return false;
  int w = 0, h = 0;
  if (variant && pixelsPerUnit_ > 0 && pixelsPerUnit_ != density_) {
    const double k = static_cast<double>(pixelsPerUnit_) / density_;
    w = std::max(1, static_cast<int>(std::lround(static_cast<double>(pw) * k)));
    h = std::max(1, static_cast<int>(std::lround(static_cast<double>(ph) * k)));
  }
  return page_->Start(id, file, w, h, density_, pixelsPerUnit_);
}

bool TextureCache::RefreshInPage(int density, int pixelsPerUnit) {
  // A new density in a page (a turn of the tablet, a resized window): the pictures keep drawing
  // at the density they have, stretched, while the page's workers decode them again, and each
  // is swapped in as it comes back (reloading them all here would hold the page for a third of
  // a second and more).
  if (!PageDecoder::Available() || density_ == 0) return false;
  ReleaseResized();
  density_ = density;
  pixelsPerUnit_ = pixelsPerUnit;
  for (uint32_t id = 0; id < textures_.size(); ++id) {
    const TextureInfo& t = textures_[id];
    const std::string& path = TextureIds::Path(id);
    if (!t.loaded || t.missing || RuntimeTextures::IsRuntimeKey(path)) continue;
    if (StartInPage(id, path)) {
      refreshing_.insert(id);
    } else {
      Release(textures_[id]);  // decoded here when it is next asked for, which says what is wrong
      refreshing_.erase(id);
    }
  }
  return true;
}

int TextureCache::WarmInPage(RenderSystem& render, double budgetMs) {
  const auto t0 = std::chrono::steady_clock::now();
  auto spent = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  auto loaded = [&](uint32_t id) { return id < textures_.size() && textures_[id].loaded; };
  if (!page_) page_ = std::make_unique<PageDecoder>();
  int uploaded = 0;
  // Every picture asked for goes to the page's workers (they take a few at a time, in order), at
  // the size a variant is resampled to, as Decode would make it; one that is not a readable PNG
  // of an allowed size is decoded here, which says why.
  std::vector<std::string> here;
  for (std::string path; render.NextWarmTexture(path);) {
    const uint32_t id = TextureIds::Of(path);
    if (loaded(id) || RuntimeTextures::IsRuntimeKey(path)) continue;
    if (!StartInPage(id, path)) here.push_back(path);
  }
  for (const std::string& path : here) {
    const uint32_t id = TextureIds::Of(path);
    if (loaded(id)) continue;
    Decoded d = Decode(path, density_, pixelsPerUnit_);
    Upload(id, d);
    ++uploaded;
  }
  // What the workers have handed back is uploaded while the budget lasts (one at least). A picture
  // loaded meanwhile (the scene came and preloaded it) or asked for at a density since changed
  // is dropped; one the browser could not read is decoded here.
  PageDecoder::Done done;
  auto wanted = [&](const PageDecoder::Done& d) {
    return (!loaded(d.id) || refreshing_.count(d.id) > 0) && d.density == density_ &&
           d.pixelsPerUnit == pixelsPerUnit_;
  };
  // And no more than a few megabytes a frame: the browser hands the pixels on to its GPU side,
  // and a frame that sends more than that side takes in meanwhile waits for it.
  constexpr size_t kBytesPerFrame = 4u << 20;
  size_t bytes = 0;
  while ((uploaded == 0 || (spent() < budgetMs && bytes < kBytesPerFrame)) && page_->Take(done, wanted)) {
    if (!wanted(done)) continue;
    if (done.surface)
      bytes += static_cast<size_t>(done.surface->pitch) * static_cast<size_t>(done.surface->h);
    if (refreshing_.erase(done.id) > 0 && loaded(done.id)) {
      // The old density's picture goes, with any copy made of it meanwhile.
      Release(textures_[done.id]);
      for (auto it = resized_.begin(); it != resized_.end();) {
        if (it->first.id != done.id) {
          ++it;
          continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = resized_.erase(it);
      }
    }
    Decoded d;
    if (done.surface) {
      d.surface = done.surface;
      d.opaque = done.opaque;
      PackWall(d);
    } else {
      Log::Info("Texture \"" + TextureIds::Path(done.id) + "\" not decoded by the page (" + done.error +
                "): decoding it here");
      d = Decode(TextureIds::Path(done.id), density_, pixelsPerUnit_);
    }
    Upload(done.id, d);
    ++uploaded;
  }
  return uploaded;
}
#endif

void TextureCache::DropWarm() {
  if (!warm_) return;
  if (warm_->decoding.valid()) warm_->decoded = warm_->decoding.get();
  for (Decoded& d : warm_->decoded)
    if (d.surface) SDL_FreeSurface(d.surface);
  warm_.reset();
}

}  // namespace eng::sdl
