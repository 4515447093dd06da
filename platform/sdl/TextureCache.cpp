#include "platform/sdl/TextureCache.h"

#include <SDL_image.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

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
    return (long(head[at]) << 24) | (long(head[at + 1]) << 16) | (long(head[at + 2]) << 8) | long(head[at + 3]);
  };
  w = be32(16);
  h = be32(20);
  return true;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path root)
    : renderer_(renderer), root_(std::move(root)) {
  placeholder_ = MakePlaceholder();
}

TextureCache::~TextureCache() {
  for (auto& [path, tex] : textures_)
    if (tex && tex != placeholder_) SDL_DestroyTexture(tex);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

SDL_Texture* TextureCache::Get(const std::string& path) {
  if (lastTexture_ && path == lastPath_) return lastTexture_;
  auto it = textures_.find(path);
  SDL_Texture* tex = it != textures_.end() ? it->second : (textures_[path] = Load(path));
  lastPath_ = path;
  lastTexture_ = tex;
  return tex;
}

bool TextureCache::IsMissing(const std::string& path) const { return missing_.count(path) != 0; }

SDL_Texture* TextureCache::Load(const std::string& path) {
  std::string reason;
  // Draw-list paths are relative to the asset folder; anything climbing out of it is refused.
  std::filesystem::path rel(path);
  bool escapes = rel.is_absolute();
  for (const auto& part : rel)
    if (part == "..") escapes = true;
  SDL_Texture* tex = nullptr;
  if (path.empty() || escapes) {
    reason = "not a path inside the asset folder";
  } else {
    std::string full = (root_ / rel).string();
    long pw = 0, ph = 0;
    SDL_Surface* img = nullptr;
    // A huge image is refused from its header, before decoding could exhaust memory.
    if (PngSize(full, pw, ph) && (pw > kMaxSide || ph > kMaxSide || pw <= 0 || ph <= 0)) {
      reason = "image of " + std::to_string(pw) + "x" + std::to_string(ph) + " pixels is too large";
    } else if (!(img = IMG_Load(full.c_str()))) {
      reason = IMG_GetError();
    } else if (img->w > kMaxSide || img->h > kMaxSide) {
      reason = "image of " + std::to_string(img->w) + "x" + std::to_string(img->h) + " pixels is too large";
    } else {
      tex = SDL_CreateTextureFromSurface(renderer_, img);
      if (!tex) reason = SDL_GetError();
    }
    if (img) SDL_FreeSurface(img);
  }
  if (tex) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
  }
  missing_[path] = true;
  Log::Warning("Missing texture \"" + path + "\" (" + reason + "): drawing a placeholder");
  return placeholder_;
}

SDL_Texture* TextureCache::MakePlaceholder() {
  // 8x8 cells of magenta and grey: impossible to mistake for real art.
  constexpr int kSide = 64, kCell = 8;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
  const Uint32 grey = SDL_MapRGBA(s->format, 128, 128, 128, 255);
  for (int y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kSide; ++x) row[x] = ((x / kCell + y / kCell) % 2) ? grey : magenta;
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (tex) SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  return tex;
}

int TextureCache::Warm(RenderSystem& render, double budgetMs) {
  const auto t0 = std::chrono::steady_clock::now();
  int loaded = 0;
  std::string path;
  while (render.NextWarmTexture(path)) {
    Get(path);
    ++loaded;
    if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() >= budgetMs) break;
  }
  return loaded;
}

}  // namespace eng::sdl
