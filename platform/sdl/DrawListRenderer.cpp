#include "platform/sdl/DrawListRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"

namespace eng::sdl {

namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, TextureCache& textures)
    : renderer_(renderer), textures_(textures) {}

void DrawListRenderer::PushVertex(Vec2 p, Vec2 uv, SDL_Color color) {
  Vec2 px = worldItem_ ? (p - worldOrigin_) * worldScale_ : p * screenScale_;
  SDL_Vertex v;
  v.position = {px.x, pixelHeight_ - px.y};
  v.color = color;
  v.tex_coord = {uv.x, uv.y};
  vertices_.push_back(v);
}

void DrawListRenderer::Prepare(const DrawList& list, int pixelWidth, int pixelHeight,
                               const std::vector<UITextItem>& texts) {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  stats_ = {};
  const CameraView& cam = list.camera;
  background_ = ToSdl(cam.background);
  background_.a = 255;
  const Vec2 worldSize = cam.world.size();
  worldOrigin_ = cam.world.min;
  worldScale_ = {worldSize.x > 0 ? static_cast<float>(pixelWidth) / worldSize.x : 0.0f,
                 worldSize.y > 0 ? static_cast<float>(pixelHeight) / worldSize.y : 0.0f};
  screenScale_ = {static_cast<float>(pixelWidth) / static_cast<float>(std::max(cam.screenWidth, 1)),
                  static_cast<float>(pixelHeight) / static_cast<float>(std::max(cam.screenHeight, 1))};
  pixelHeight_ = static_cast<float>(pixelHeight);

  for (const DrawItem& item : list) {
    // Without a camera there is no world to map: only screen-space items draw.
    if (!item.screenSpace && !cam.valid) continue;
    SDL_Texture* tex = item.texture.empty() ? nullptr : textures_.Get(item.texture);
    AddItem(item, tex);
  }
  if (text_) {
    // Images of the last frame stay valid through this call: the previous batches are gone.
    text_->BeginFrame();
    for (const UITextItem& t : texts) AddText(t);
  }
  stats_.batches = batches_.size();
  stats_.vertices = vertices_.size();
  stats_.indices = indices_.size();
}

void DrawListRenderer::AddItem(const DrawItem& item, SDL_Texture* texture) {
  worldItem_ = !item.screenSpace;
  const SDL_Color tint = ToSdl(item.color);
  if (tint.a == 0) return;
  if (item.primitive != DrawPrimitive::quad && item.vertices.size() < 3) return;
  // A run of one texture is one batch; indices count from the batch's first vertex so each call
  // hands SDL only its own vertices.
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, vertices_.size(), 0, indices_.size(), 0});
  Batch& batch = batches_.back();
  const int base = static_cast<int>(vertices_.size() - batch.firstVertex);
  const size_t firstIndex = indices_.size();
  if (item.primitive == DrawPrimitive::quad) {
    const SDL_Color c = tint;
    for (int i = 0; i < 4; ++i) PushVertex(item.corners[i], item.uv[i], c);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  } else {
    const auto& vs = item.vertices;
    for (const DrawVertex& v : vs) PushVertex(v.position, v.uv, ToSdl(Multiply(v.color, item.color)));
    const int n = static_cast<int>(vs.size());
    if (item.primitive == DrawPrimitive::triangles) {
      for (int i = 0; i + 2 < n; i += 3) indices_.insert(indices_.end(), {base + i, base + i + 1, base + i + 2});
    } else {
      for (int i = 2; i < n; ++i) indices_.insert(indices_.end(), {base + i - 2, base + i - 1, base + i});
    }
  }
  ++stats_.items;
  batch.vertexCount = vertices_.size() - batch.firstVertex;
  batch.indexCount += indices_.size() - firstIndex;
}

void DrawListRenderer::AddText(const UITextItem& text) {
  const SDL_Color color = ToSdl(text.color);
  if (color.a == 0 || text.text.empty()) return;
  // Rasterised at the target's own pixel size so glyphs stay sharp on a scaled window.
  const int lineHeight = static_cast<int>(std::lround(text.pixelSize * screenScale_.y));
  if (lineHeight <= 0) return;
  const TextImage img = text_->Get(text.text, lineHeight, color);
  if (!img.texture) return;
  // The rectangle in target pixels, top-left origin.
  const float left = text.rect.min.x * screenScale_.x, right = text.rect.max.x * screenScale_.x;
  const float top = pixelHeight_ - text.rect.max.y * screenScale_.y;
  const float bottom = pixelHeight_ - text.rect.min.y * screenScale_.y;
  const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
  float x = 0, y = 0;
  switch (text.alignment) {
    case TextAlignment::upperLeft:
    case TextAlignment::middleLeft:
    case TextAlignment::lowerLeft: x = left; break;
    case TextAlignment::upperCenter:
    case TextAlignment::middleCenter:
    case TextAlignment::lowerCenter: x = (left + right - w) * 0.5f; break;
    default: x = right - w; break;
  }
  switch (text.alignment) {
    case TextAlignment::upperLeft:
    case TextAlignment::upperCenter:
    case TextAlignment::upperRight: y = top; break;
    case TextAlignment::middleLeft:
    case TextAlignment::middleCenter:
    case TextAlignment::middleRight: y = (top + bottom - h) * 0.5f; break;
    default: y = bottom - h; break;
  }
  // Whole pixels: a glyph image drawn between pixels would blur.
  x = std::round(x);
  y = std::round(y);
  batches_.push_back({img.texture, vertices_.size(), 4, indices_.size(), 6});
  const SDL_Color fade{255, 255, 255, color.a};  // the image holds the colour; the vertex the alpha
  const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    SDL_Vertex v;
    v.position = {corners[i].x, corners[i].y};
    v.color = fade;
    v.tex_coord = {uvs[i].x, uvs[i].y};
    vertices_.push_back(v);
  }
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  ++stats_.texts;
}

void DrawListRenderer::Submit() {
  SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
  SDL_RenderClear(renderer_);
  // Flat-colour geometry blends by the renderer's draw mode (textured geometry by the texture's);
  // without this, translucent flat items would paint over what is behind them.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const Batch& b : batches_) {
    SDL_RenderGeometry(renderer_, b.texture, vertices_.data() + b.firstVertex, static_cast<int>(b.vertexCount),
                       indices_.data() + b.firstIndex, static_cast<int>(b.indexCount));
  }
}

}  // namespace eng::sdl
