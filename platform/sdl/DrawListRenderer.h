#pragma once
#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/UISystem.h"

namespace eng::sdl {

class TextureCache;
class TextCache;

/// What the last frame cost the backend.
struct RenderStats {
  size_t items = 0;
  /// SDL_RenderGeometry calls: one per run of consecutive items that share a texture.
  size_t batches = 0;
  size_t vertices = 0;
  size_t indices = 0;
  /// Labels that drew (those with an image: not empty, font present).
  size_t texts = 0;
};

/// Draws a DrawList with SDL_RenderGeometry. World items go through the camera view, screen-space
/// items are scaled from the engine's screen size; both flip from the bottom-left origin to SDL's
/// top-left. Consecutive items that share a texture (or are all flat colour) become one call.
/// The UI's labels draw last, over everything: the label list does not say where among the UI's
/// images each one falls.
class DrawListRenderer {
 public:
  /// The renderer and the cache must outlive this object.
  DrawListRenderer(SDL_Renderer* renderer, TextureCache& textures);
  /// Where labels are rasterised (nullptr: no text). It must outlive this object.
  void SetTextCache(TextCache* text) { text_ = text; }

  /// Our part of a frame: turns the list into pixel vertices and texture runs (no drawing yet).
  /// `pixelWidth` x `pixelHeight` is the target's real size. `texts` are the UI's labels for this
  /// list (UISystem::texts()); taken by reference, not as a view, so a call that also builds the
  /// list in its arguments still sees this frame's labels.
  void Prepare(const DrawList& list, int pixelWidth, int pixelHeight, const std::vector<UITextItem>& texts);
  void Prepare(const DrawList& list, int pixelWidth, int pixelHeight) { Prepare(list, pixelWidth, pixelHeight, {}); }
  /// SDL's part: clears to the camera's background and issues one geometry call per batch.
  void Submit();
  /// Prepare then Submit.
  void Draw(const DrawList& list, int pixelWidth, int pixelHeight, const std::vector<UITextItem>& texts) {
    Prepare(list, pixelWidth, pixelHeight, texts);
    Submit();
  }
  void Draw(const DrawList& list, int pixelWidth, int pixelHeight) { Draw(list, pixelWidth, pixelHeight, {}); }
  const RenderStats& stats() const { return stats_; }

 private:
  struct Batch {
    SDL_Texture* texture;
    size_t firstVertex, vertexCount;
    size_t firstIndex, indexCount;
  };
  void AddItem(const DrawItem& item, SDL_Texture* texture);
  void AddText(const UITextItem& text);
  void PushVertex(Vec2 p, Vec2 uv, SDL_Color color);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  TextCache* text_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Batch> batches_;
  SDL_Color background_{0, 0, 0, 255};
  RenderStats stats_;
  // World to pixels for this frame: pixel = (p - origin) * scale, then y is flipped.
  Vec2 worldOrigin_{0, 0}, worldScale_{1, 1}, screenScale_{1, 1};
  float pixelHeight_ = 1;
  bool worldItem_ = true;
};

}  // namespace eng::sdl
