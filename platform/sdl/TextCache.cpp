#include "platform/sdl/TextCache.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng::sdl {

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
  ClearImages();
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfInit_) TTF_Quit();
}

void TextCache::ClearImages() {
  for (auto& [key, img] : images_)
    if (img.texture) SDL_DestroyTexture(img.texture);
  images_.clear();
}

TTF_Font* TextCache::Font(int pixelSize) {
  if (fontFailed_) return nullptr;
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font) {
    fontFailed_ = true;
    Log::Warning("Text is off: font \"" + fontFile_ + "\" did not open (" + TTF_GetError() + ")");
    return nullptr;
  }
  fonts_[pixelSize] = font;
  return font;
}

TextImage TextCache::Get(const std::string& text, int pixelSize) {
  if (text.empty()) return {};
  pixelSize = std::clamp(pixelSize, 4, 512);
  auto key = std::make_pair(text, pixelSize);
  auto it = images_.find(key);
  if (it != images_.end()) return it->second;
  TTF_Font* font = Font(pixelSize);
  if (!font) return {};
  if (images_.size() >= kMaxEntries) ClearImages();
  TextImage img;
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
    img.texture = SDL_CreateTextureFromSurface(renderer_, s);
    img.width = s->w;
    img.height = s->h;
    SDL_FreeSurface(s);
    if (img.texture) SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
  }
  images_[key] = img;
  return img;
}

}  // namespace eng::sdl
