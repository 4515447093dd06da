#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace eng {
class RenderSystem;
}

namespace eng::sdl {

/// Textures uploaded from the built PNGs, by their path relative to the asset folder, kept until
/// the cache goes away (it must go before its renderer). A texture that cannot load is replaced by
/// a magenta and grey checker, with one log line per path.
class TextureCache {
 public:
  /// `root` is the built asset folder the draw list's texture paths are relative to.
  TextureCache(SDL_Renderer* renderer, std::filesystem::path root);
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  /// The texture for `path` (loaded on first use); the placeholder when it cannot load. Never null
  /// unless the renderer cannot make textures at all. Valid while the cache lives.
  SDL_Texture* Get(const std::string& path);
  /// True when `path` was asked for and fell back to the placeholder.
  bool IsMissing(const std::string& path) const;
  SDL_Texture* placeholder() const { return placeholder_; }
  /// Loads the textures the engine asked to have ready (RenderSystem::WarmTextures), in order,
  /// until `budgetMs` milliseconds are spent (at least one when any is waiting). Returns how many.
  int Warm(RenderSystem& render, double budgetMs);
  size_t size() const { return textures_.size(); }
  /// Largest accepted image side; bigger images count as broken (they would exhaust memory).
  static constexpr int kMaxSide = 8192;

 private:
  SDL_Texture* Load(const std::string& path);
  SDL_Texture* MakePlaceholder();

  SDL_Renderer* renderer_;
  std::filesystem::path root_;
  std::unordered_map<std::string, SDL_Texture*> textures_;
  std::unordered_map<std::string, bool> missing_;
  SDL_Texture* placeholder_ = nullptr;
  // Consecutive lookups of one path (sprites sharing a texture) skip the hash.
  std::string lastPath_;
  SDL_Texture* lastTexture_ = nullptr;
};

}  // namespace eng::sdl
