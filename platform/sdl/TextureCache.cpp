#include "platform/sdl/TextureCache.h"

#include <SDL_image.h>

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

/// A picture read and converted off the main thread, waiting for upload.
struct TextureCache::Decoded {
  SDL_Surface* surface = nullptr;  // ARGB8888, owned until uploaded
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
  if (t.texture && t.texture != placeholder_.texture) SDL_DestroyTexture(t.texture);
  if (t.pixels) SDL_FreeSurface(t.pixels);
  t = {};
}

void TextureCache::KeepOnly(const std::vector<uint32_t>& ids) {
  std::vector<bool> keep(textures_.size(), false);
  for (uint32_t id : ids)
    if (id < keep.size()) keep[id] = true;
  for (uint32_t id = 0; id < textures_.size(); ++id) {
    TextureInfo& t = textures_[id];
    // A missing one stays a placeholder (its warning is said once).
    if (!t.loaded || keep[id] || t.missing || RuntimeTextures::IsRuntimeKey(TextureIds::Path(id))) continue;
    Release(t);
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
}

void TextureCache::ReleaseResized() {
  for (auto& [key, e] : resized_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  resized_.clear();
}

size_t TextureCache::ResizedHash::operator()(const ResizedKey& k) const {
  size_t h = k.id;
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.flip}) h = h * 1000003u ^ static_cast<size_t>(v);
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

SDL_Texture* TextureCache::Resized(uint32_t id, const SDL_Rect& src, int width, int height,
                                   SDL_RendererFlip flip) {
  // A few a frame, and at most about a 1280x720 screen's worth of pixels made in one frame (a
  // scene just arrived asks for many at once: making them all in its third frame was a hitch).
  constexpr int kMakePerFrame = 2;
  constexpr long long kPixelsPerFrame = 1280LL * 720;
  constexpr long long kMaxPixels = 4096LL * 2160;
  if (id >= textures_.size() || !textures_[id].pixels || width <= 0 || height <= 0 ||
      static_cast<long long>(width) * height > kMaxPixels)
    return nullptr;
  auto [it, fresh] =
      resized_.try_emplace({id, src.x, src.y, src.w, src.h, width, height, static_cast<int>(flip)});
  ResizedEntry& e = it->second;
  if (fresh || e.lastAsked < frame_ - 1) e.firstAsked = frame_;  // a new run of frames
  e.lastAsked = frame_;
  if (e.texture) return e.texture;
  const long long pixels = static_cast<long long>(width) * height;
  if (frame_ - e.firstAsked < 2 || madeThisFrame_ >= kMakePerFrame ||
      (madeThisFrame_ > 0 && pixelsMadeThisFrame_ + pixels > kPixelsPerFrame))
    return nullptr;
  ++madeThisFrame_;
  pixelsMadeThisFrame_ += pixels;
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
  e.texture = SDL_CreateTextureFromSurface(renderer_, to);
  SDL_FreeSurface(to);
  if (e.texture) SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  return e.texture;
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
    if (t.pixels) total += static_cast<size_t>(t.pixels->pitch) * static_cast<size_t>(t.pixels->h);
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
  // The renderers' own format, so the upload is a copy.
  d.surface = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(img);
  if (!d.surface) {
    d.reason = SDL_GetError();
    return d;
  }
  if (variant && pixelsPerUnit > 0 && pixelsPerUnit != density) {
    // Once here, so that every frame copies texel for pixel.
    const double k = static_cast<double>(pixelsPerUnit) / density;
    const int w = std::max(1, static_cast<int>(std::lround(d.surface->w * k)));
    const int h = std::max(1, static_cast<int>(std::lround(d.surface->h * k)));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled && SDL_SoftStretchLinear(d.surface, nullptr, scaled, nullptr) == 0) {
      SDL_FreeSurface(d.surface);
      d.surface = scaled;
    } else if (scaled) {
      SDL_FreeSurface(scaled);  // keep the variant as it is: it still draws, only slower
    }
  }
  d.opaque = AllOpaque(d.surface);
  return d;
}

void TextureCache::Upload(uint32_t id, Decoded& d) {
  if (id >= textures_.size()) textures_.resize(std::max<size_t>(id + 1, TextureIds::end()));
  TextureInfo& t = textures_[id];
  std::string reason = d.reason;
  if (d.surface) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, d.surface);
    if (tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
      t = {tex, d.surface->w, d.surface->h, d.opaque, false, true, nullptr};
      // Pixels of the smaller pictures (props, characters, buttons: the ones shown at other
      // sizes) are kept for resized copies; walls and floors draw texel for pixel as they are.
      constexpr long long kKeptPixels = 512LL * 512;
      if (static_cast<long long>(d.surface->w) * d.surface->h <= kKeptPixels) {
        t.pixels = d.surface;
        d.surface = nullptr;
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
  if (id < textures_.size() && textures_[id].loaded) return textures_[id];
  Decoded d = Decode(TextureIds::Path(id), density_, pixelsPerUnit_);
  Upload(id, d);
  ++lateLoads_;
  return textures_[id];
}

SDL_Texture* TextureCache::Get(const std::string& path) { return Get(TextureIds::Of(path)).texture; }

void TextureCache::Preload(const std::vector<uint32_t>& ids, int threads) {
  std::vector<uint32_t> todo;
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
  if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  threads = std::min<int>(threads, static_cast<int>(todo.size()));
#ifdef __EMSCRIPTEN__
  threads = 1;  // a page has no threads to start: the scene's load decodes them here
#endif
  std::atomic<size_t> next{0};
  const int density = density_, ppu = pixelsPerUnit_;
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < paths.size();) decoded[i] = Decode(paths[i], density, ppu);
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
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
  // A page has no worker to decode on: the pictures asked for are decoded here, between frames,
  // one after another while this frame's budget lasts (one at least, so the queue moves).
  for (std::string path; (uploaded == 0 || spent() < budgetMs) && render.NextWarmTexture(path);) {
    const uint32_t id = TextureIds::Of(path);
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
      if ((id < textures_.size() && textures_[id].loaded) || RuntimeTextures::IsRuntimeKey(path)) continue;
      batch->ids.push_back(id);
      paths.push_back(path);
    }
    if (!paths.empty()) {
      batch->density = density_;
      batch->pixelsPerUnit = pixelsPerUnit_;
      batch->decoding = std::async(
          std::launch::async, [this, paths = std::move(paths), density = density_, ppu = pixelsPerUnit_] {
            std::vector<Decoded> out;
            out.reserve(paths.size());
            for (const std::string& p : paths) out.push_back(Decode(p, density, ppu));
            return out;
          });
      warm_ = std::move(batch);
    }
  }
  return uploaded;
}

void TextureCache::DropWarm() {
  if (!warm_) return;
  if (warm_->decoding.valid()) warm_->decoded = warm_->decoding.get();
  for (Decoded& d : warm_->decoded)
    if (d.surface) SDL_FreeSurface(d.surface);
  warm_.reset();
}

}  // namespace eng::sdl
