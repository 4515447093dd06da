#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "platform/sdl/TextureCache.h"

namespace eng::sdl {

namespace {
// The size the font's line height is measured at: big enough that rounding does not matter.
constexpr int kMeasurePoints = 100;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
  if (TTF_Init() == 0) {
    ttfInit_ = true;
  } else {
    fontFailed_ = true;
    Log::Warning(std::string("Text is off: the font library failed (") + TTF_GetError() + ")");
  }
}

TextCache::~TextCache() {
  for (auto& [key, e] : images_)
    if (e.image.texture) SDL_DestroyTexture(e.image.texture);
  images_.clear();
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfInit_) TTF_Quit();
}

TTF_Font* TextCache::Font(int lineHeight) {
  if (fontFailed_) return nullptr;
  auto it = fonts_.find(lineHeight);
  if (it != fonts_.end()) return it->second;
  if (heightPerPoint_ <= 0) {
    // Fonts set their line height (ascent plus descent) apart from their point size; measure it
    // once so a label gets the line height the layout asked for.
    TTF_Font* probe = TTF_OpenFont(fontFile_.c_str(), kMeasurePoints);
    if (!probe) {
      fontFailed_ = true;
      Log::Warning("Text is off: font \"" + fontFile_ + "\" did not open (" + TTF_GetError() + ")");
      return nullptr;
    }
    const int h = TTF_FontHeight(probe);
    heightPerPoint_ = h > 0 ? static_cast<float>(h) / kMeasurePoints : 1.0f;
    TTF_CloseFont(probe);
  }
  const int points =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(lineHeight) / heightPerPoint_)));
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), points);
  if (!font) {
    fontFailed_ = true;
    Log::Warning("Text is off: font \"" + fontFile_ + "\" did not open (" + TTF_GetError() + ")");
    return nullptr;
  }
  fonts_[lineHeight] = font;
  return font;
}

void TextCache::Drop(std::map<Key, Entry>::iterator it) {
  if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
  images_.erase(it);
}

void TextCache::BeginFrame() {
  const uint64_t justEnded = frame_;
  ++frame_;
  for (auto it = images_.begin(); it != images_.end();) {
    auto next = std::next(it);
    if (justEnded - it->second.lastUsed >= kKeepFrames) Drop(it);
    it = next;
  }
  if (images_.size() <= kMaxEntries) return;
  std::vector<std::pair<uint64_t, Key>> byAge;
  for (const auto& [key, e] : images_)
    if (e.lastUsed < justEnded) byAge.emplace_back(e.lastUsed, key);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [used, key] : byAge) {
    if (images_.size() <= kMaxEntries) break;
    Drop(images_.find(key));
  }
}

TextImage TextCache::Get(const std::string& text, int lineHeight, SDL_Color color) {
  if (text.empty()) return {};
  lineHeight = std::clamp(lineHeight, 4, 512);
  const uint32_t rgb = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
  Key key{text, lineHeight, rgb};
  auto it = images_.find(key);
  if (it != images_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image;
  }
  TTF_Font* font = Font(lineHeight);
  if (!font) return {};
  Entry e;
  e.lastUsed = frame_;
  // Wrapped with no width breaks lines only at the text's own line breaks.
  if (SDL_Surface* s =
          TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255}, 0)) {
    e.image.texture = SDL_CreateTextureFromSurface(renderer_, s);
    StampTexture(e.image.texture);
    e.image.width = s->w;
    e.image.height = s->h;
    SDL_FreeSurface(s);
    if (e.image.texture) SDL_SetTextureBlendMode(e.image.texture, SDL_BLENDMODE_BLEND);
  }
  // A string the font cannot render is remembered as empty, so it is not retried every frame.
  images_[key] = e;
  return e.image;
}

}  // namespace eng::sdl
