#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace eng::sdl {

/// A rendered line of text in its own colour on transparent.
struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

/// Text drawn with SDL2_ttf, cached per (string, line height, colour) so a label costs one upload,
/// not one per frame. Holds TTF's library while it lives and must go before its renderer. A font
/// that cannot open is reported in one log line; text then draws nothing.
///
/// Images live at least until the second BeginFrame() after their last use, so a frame that was
/// prepared can be submitted again (a late screenshot) without touching a freed texture.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::string fontFile);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  /// The image of `text` with lines `lineHeight` pixels tall (clamped to 4..512) in `color` (its
  /// alpha is ignored: the drawer fades the image instead, so a fading label stays one image).
  /// An empty image when the text is empty or the font is missing.
  TextImage Get(const std::string& text, int lineHeight, SDL_Color color);
  /// Starts a frame: drops images unused for kKeepFrames frames, and the least recently used
  /// ones while more than kMaxEntries remain (never one used in the frame just ended).
  void BeginFrame();
  bool fontAvailable() const { return !fontFailed_; }
  size_t size() const { return images_.size(); }

  /// Frames an unused image is kept: a label that blinks or comes back soon is not re-rendered.
  static constexpr uint64_t kKeepFrames = 120;
  /// Past this many images the oldest go first (a label whose colour or text runs through a
  /// tween makes a new image every frame).
  static constexpr size_t kMaxEntries = 256;

 private:
  struct Entry {
    TextImage image;
    uint64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, uint32_t>;
  /// The font at the point size that gives lines `lineHeight` pixels tall.
  TTF_Font* Font(int lineHeight);
  void Drop(std::map<Key, Entry>::iterator it);

  SDL_Renderer* renderer_;
  std::string fontFile_;
  bool ttfInit_ = false;
  bool fontFailed_ = false;
  /// Line height per point of this font (measured once); 0 until the font first opens.
  float heightPerPoint_ = 0;
  uint64_t frame_ = 1;
  std::map<int, TTF_Font*> fonts_;  // by line height
  std::map<Key, Entry> images_;
};

}  // namespace eng::sdl
