#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace eng::sdl {

/// A rendered line of text: white on transparent, tinted by the vertex colour when drawn.
struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

/// Text drawn with SDL2_ttf, cached per (string, pixel size) so a label costs one upload, not one
/// per frame. Holds TTF's library while it lives and must go before its renderer. A font that
/// cannot open is reported in one log line; text then draws nothing.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::string fontFile);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  /// The image of `text` at `pixelSize` (clamped to 4..512); an empty image when the text is
  /// empty or the font is missing. Valid until the cache is next asked for a new string.
  TextImage Get(const std::string& text, int pixelSize);
  bool fontAvailable() const { return !fontFailed_; }
  size_t size() const { return images_.size(); }
  /// More cached strings than this and the cache starts over (labels rarely change).
  static constexpr size_t kMaxEntries = 512;

 private:
  TTF_Font* Font(int pixelSize);
  void ClearImages();

  SDL_Renderer* renderer_;
  std::string fontFile_;
  bool ttfInit_ = false;
  bool fontFailed_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, TextImage> images_;
};

}  // namespace eng::sdl
