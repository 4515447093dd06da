#include "platform/sdl/DrawListRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/TextureIds.h"
#include "platform/sdl/TextCache.h"

namespace eng::sdl {

namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Opaque rectangles remembered for the cover test: the largest few are the ones that matter
// (walls, floors, panels); a longer list would cost more than it saves.
constexpr int kOccluders = 8;
// Triangles are cut a pixel outside the target, so their own edges never fall inside it.
constexpr float kClipMargin = 1.0f;
constexpr float kTexelSliver = 1.0f / 64;
// Turns under this many degrees draw upright (see AddRectangle); its slope, tan(1.5 degrees).
constexpr float kUprightDegrees = 1.5f;
constexpr float kUprightSlope = 0.026185f;
static_assert(kUprightDegrees == 1.5f, "kUprightSlope is tan(kUprightDegrees)");

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, TextureCache& textures)
    : renderer_(renderer), textures_(textures) {}

float DrawListRenderer::PixelsPerUnit(const DrawList& list, int pixelHeight) {
  const float h = list.camera.world.size().y;
  return list.camera.valid && h > 0 ? static_cast<float>(pixelHeight) / h : 0.0f;
}

Vec2 DrawListRenderer::ToPixels(Vec2 p) const {
  Vec2 px = worldItem_ ? (p - worldOrigin_) * worldScale_ : p * screenScale_;
  return {px.x, pixelHeight_ - px.y};
}

// ---------------------------------------------------------------------------------------------
// Preparing
// ---------------------------------------------------------------------------------------------

void DrawListRenderer::Prepare(const DrawList& list, int pixelWidth, int pixelHeight,
                               const std::vector<UITextItem>& texts) {
  ops_.clear();
  vertices_.clear();
  indices_.clear();
  stats_ = {};
  clear_ = true;
  if (!trianglesOnly_) textures_.NextFrame();
  const CameraView& cam = list.camera;
  background_ = ToSdl(cam.background);
  background_.a = 255;
  const Vec2 worldSize = cam.world.size();
  worldOrigin_ = cam.world.min;
  worldScale_ = {worldSize.x > 0 ? static_cast<float>(pixelWidth) / worldSize.x : 0.0f,
                 worldSize.y > 0 ? static_cast<float>(pixelHeight) / worldSize.y : 0.0f};
  screenScale_ = {static_cast<float>(pixelWidth) / static_cast<float>(std::max(cam.screenWidth, 1)),
                  static_cast<float>(pixelHeight) / static_cast<float>(std::max(cam.screenHeight, 1))};
  pixelWidth_ = static_cast<float>(pixelWidth);
  pixelHeight_ = static_cast<float>(pixelHeight);
  if (pickDensity_ && !trianglesOnly_) textures_.SetPixelsPerUnit(PixelsPerUnit(list, pixelHeight));

  // Labels draw in their canvas's order with the images: each before the screen-space items
  // that come after it (a closed curtain or a popup's dimming covers the text under it).
  if (text_) text_->BeginFrame();  // images of the last frame stay valid: its operations are gone
  size_t nextText = 0, screenSeen = 0;
  auto textsUpTo = [&](size_t screenItems) {
    for (; nextText < texts.size() && texts[nextText].screenItemsBefore <= screenItems; ++nextText)
      if (text_) AddText(texts[nextText]);
  };
  for (const DrawItem& item : list) {
    // Without a camera there is no world to map: only screen-space items draw.
    if (!item.screenSpace && !cam.valid) continue;
    if (item.screenSpace) textsUpTo(screenSeen++);
    AddItem(item);
  }
  textsUpTo(static_cast<size_t>(-1));
  if (!trianglesOnly_) HideCovered();

  // Consecutive triangle operations of one texture become one call; their index runs are
  // rebased onto the first one's vertices.
  std::vector<Op> merged;
  merged.reserve(ops_.size());
  for (size_t i = 0; i < ops_.size(); ++i) {
    Op& op = ops_[i];
    if (op.hidden) {
      ++stats_.hidden;
      continue;
    }
    if (!op.text) ++stats_.items;
    if (op.kind != OpKind::geometry) {
      stats_.copies += op.text ? 0 : 1;
      if (op.kind == OpKind::copy && (op.angle != 0 || op.src.w != static_cast<int>(op.dst.w) ||
                                      op.src.h != static_cast<int>(op.dst.h))) {
        ++stats_.stretched;
        stats_.stretchedPixels += static_cast<size_t>(op.dst.w * op.dst.h);
        stats_.turned += op.angle != 0 ? 1 : 0;
      }
      merged.push_back(op);
      continue;
    }
    if (!merged.empty()) {
      Op& last = merged.back();
      if (last.kind == OpKind::geometry && last.texture == op.texture &&
          last.firstVertex + last.vertexCount == op.firstVertex &&
          last.firstIndex + last.indexCount == op.firstIndex) {
        const int shift = static_cast<int>(op.firstVertex - last.firstVertex);
        for (size_t k = op.firstIndex; k < op.firstIndex + op.indexCount; ++k) indices_[k] += shift;
        last.vertexCount += op.vertexCount;
        last.indexCount += op.indexCount;
        continue;
      }
    }
    merged.push_back(op);
  }
  ops_.swap(merged);
  for (const Op& op : ops_) stats_.batches += op.kind == OpKind::geometry ? 1 : 0;
  stats_.vertices = vertices_.size();
  stats_.indices = indices_.size();
  FindChanges(pixelWidth, pixelHeight);
}

bool DrawListRenderer::DrawnOp::Same(const DrawnOp& o) const {
  auto sameRect = [](const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  };
  auto sameColor = [](const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  auto sameVertex = [&](const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && sameColor(a.color, b.color);
  };
  return kind == o.kind && stamp == o.stamp && sameRect(src, o.src) && dst.x == o.dst.x && dst.y == o.dst.y &&
         dst.w == o.dst.w && dst.h == o.dst.h && angle == o.angle && flip == o.flip &&
         sameColor(tint, o.tint) && blend == o.blend && sameRect(box, o.box) && indices == o.indices &&
         std::equal(vertices.begin(), vertices.end(), o.vertices.begin(), o.vertices.end(), sameVertex);
}

DrawListRenderer::DrawnOp DrawListRenderer::Describe(const Op& op) const {
  DrawnOp d{op.kind, op.stamp, op.src, op.dst, op.angle, op.flip, op.tint, op.blend, {}, {}, {}};
  float x0 = op.dst.x, y0 = op.dst.y, x1 = op.dst.x + op.dst.w, y1 = op.dst.y + op.dst.h;
  if (op.kind == OpKind::copy && op.angle != 0) {
    // Turned about its centre: within the circle through its corners.
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::hypot(op.dst.w, op.dst.h) / 2;
    x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
  } else if (op.kind == OpKind::geometry) {
    d.vertices.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(op.firstVertex),
                      vertices_.begin() + static_cast<std::ptrdiff_t>(op.firstVertex + op.vertexCount));
    d.indices.assign(indices_.begin() + static_cast<std::ptrdiff_t>(op.firstIndex),
                     indices_.begin() + static_cast<std::ptrdiff_t>(op.firstIndex + op.indexCount));
    x0 = y0 = 1e9f, x1 = y1 = -1e9f;
    for (const SDL_Vertex& v : d.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
  }
  // A pixel's margin each side: smoothed edges and rounding never reach further.
  const int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
  const int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
  d.box = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
  return d;
}

void DrawListRenderer::FindChanges(int pixelWidth, int pixelHeight) {
  const SDL_Rect whole{0, 0, pixelWidth, pixelHeight};
  if (!changesOnly_ || !softwareTarget_ || trianglesOnly_) {
    changed_ = whole;
    lastDiffered_ = whole;
    prev_.clear();
    return;
  }
  std::vector<DrawnOp> now;
  now.reserve(ops_.size());
  for (Op& op : ops_) {
    op.stamp = TextureStamp(op.texture);
    now.push_back(Describe(op));
  }
  const bool comparable =
      !prev_.empty() && softwareTarget_ == prevTarget_ && pixelWidth == prevWidth_ &&
      pixelHeight == prevHeight_ && clear_ == prevClear_ &&
      (!clear_ || (background_.r == prevBackground_.r && background_.g == prevBackground_.g &&
                   background_.b == prevBackground_.b));
  // A target that holds the frame before the last one is drawn again where either of the two
  // frames since differs from the one before it.
  if (!comparable || targetAge_ <= 0 || targetAge_ > 2) {
    changed_ = whole;
    lastDiffered_ = whole;
  } else {
    // A pixel is drawn again exactly as before when every operation touching it, in order, is
    // the same as in the last frame: only boxes of operations that differ (at the same place in
    // the order, or beyond the shorter list) can hold a changed pixel.
    SDL_Rect box{0, 0, 0, 0};
    auto add = [&box](const SDL_Rect& r) {
      if (r.w <= 0 || r.h <= 0) return;
      if (box.w <= 0 || box.h <= 0)
        box = r;
      else
        SDL_UnionRect(&box, &r, &box);
    };
    const size_t n = std::max(now.size(), prev_.size());
    for (size_t i = 0; i < n; ++i) {
      const bool inNow = i < now.size(), inPrev = i < prev_.size();
      if (inNow && inPrev && now[i].Same(prev_[i])) continue;
      if (inNow) add(now[i].box);
      if (inPrev) add(prev_[i].box);
    }
    if (!SDL_IntersectRect(&box, &whole, &changed_)) changed_ = {0, 0, 0, 0};
    const SDL_Rect differed = changed_;
    if (targetAge_ == 2 && lastDiffered_.w > 0 && lastDiffered_.h > 0) {
      if (changed_.w > 0 && changed_.h > 0)
        SDL_UnionRect(&changed_, &lastDiffered_, &changed_);
      else
        changed_ = lastDiffered_;
    }
    lastDiffered_ = differed;
    // A stretched or turned copy cut by the box would sample its texture a little differently
    // from the whole copy: the box grows to take in every such copy it touches.
    for (bool grew = changed_.w > 0; grew;) {
      grew = false;
      for (const DrawnOp& d : now) {
        const bool exact = d.kind != OpKind::copy || (d.angle == 0 && d.src.w == static_cast<int>(d.dst.w) &&
                                                      d.src.h == static_cast<int>(d.dst.h));
        if (exact || !SDL_HasIntersection(&d.box, &changed_)) continue;
        SDL_Rect both;
        SDL_UnionRect(&d.box, &changed_, &both);
        SDL_IntersectRect(&both, &whole, &both);
        if (both.x != changed_.x || both.y != changed_.y || both.w != changed_.w || both.h != changed_.h) {
          changed_ = both;
          grew = true;
        }
      }
    }
  }
  prev_ = std::move(now);
  prevTarget_ = softwareTarget_;
  prevWidth_ = pixelWidth, prevHeight_ = pixelHeight;
  prevClear_ = clear_;
  prevBackground_ = background_;
}

void DrawListRenderer::AddItem(const DrawItem& item) {
  worldItem_ = !item.screenSpace;
  const SDL_Color tint = ToSdl(item.color);
  if (tint.a == 0) return;
  if (item.primitive != DrawPrimitive::quad && item.vertices.size() < 3) return;
  TextureInfo info;
  const TextureInfo* tex = nullptr;
  const uint32_t id = item.textureId ? item.textureId : TextureIds::Of(item.texture);
  if (id != 0) {
    info = textures_.Get(id);
    if (info.texture) tex = &info;
  }
  std::array<Vec2, 4> px{};
  if (item.primitive == DrawPrimitive::quad) {
    for (int i = 0; i < 4; ++i) px[i] = ToPixels(item.corners[i]);
    if (!trianglesOnly_ && rectangleCopies_ && AddRectangle(item, px, id, tex, tint)) return;
  }
  AddTriangles(item, px, tex);
}

bool DrawListRenderer::AddRectangle(const DrawItem& item, const std::array<Vec2, 4>& px, uint32_t id,
                                    const TextureInfo* tex, SDL_Color tint) {
  // A rectangle on screen: the fourth corner closes a parallelogram whose sides are square.
  const Vec2 ex = px[1] - px[0], ey = px[3] - px[0];
  const float lx = Length(ex), ly = Length(ey);
  const Vec2 gap = px[2] - (px[0] + ex + ey);
  if (Length(gap) > 0.01f + 1e-4f * (lx + ly)) return false;
  if (std::fabs(ex.x * ey.x + ex.y * ey.y) > 1e-3f * lx * ly) return false;
  // ... showing an upright part of the texture.
  const auto& uv = item.uv;
  constexpr float kEps = 1e-6f;
  if (std::fabs(uv[0].y - uv[1].y) > kEps || std::fabs(uv[3].y - uv[2].y) > kEps ||
      std::fabs(uv[0].x - uv[3].x) > kEps || std::fabs(uv[1].x - uv[2].x) > kEps)
    return false;
  if (lx < 1e-4f || ly < 1e-4f) return true;  // no area: nothing to draw
  // Upright: sides along the pixel axes with the texture's u across (a half turn is two flips).
  // A turn so slight that no corner moves half a pixel counts as none, and so does a turn under
  // kUprightDegrees (a head tilted a degree): no child sees it, and drawn upright it is a plain
  // copy instead of SDL's rotate path, several times slower.
  const bool upright =
      std::fabs(ex.x) > std::fabs(ex.y) && ((std::fabs(ex.y) < 0.5f && std::fabs(ey.x) < 0.5f) ||
                                            (std::fabs(ex.y) <= kUprightSlope * std::fabs(ex.x) &&
                                             std::fabs(ey.x) <= kUprightSlope * std::fabs(ey.y)));
  if (!tex && !upright) return false;  // a turned flat rectangle: triangles

  Op op{};
  op.tint = tint;
  if (tex) {
    Vec2 topLeft, bottomRight;
    if (upright) {
      int tl = 0;
      for (int i = 1; i < 4; ++i)
        if (px[i].x + px[i].y < px[tl].x + px[tl].y) tl = i;
      topLeft = uv[tl], bottomRight = uv[(tl + 2) % 4];
    } else {
      // Corner 0 to 1 runs along the turned copy's x; the corners' turn says which side is its top.
      const bool mirrored = ex.x * ey.y - ex.y * ey.x > 0;
      topLeft = mirrored ? uv[0] : uv[3];
      bottomRight = mirrored ? uv[2] : uv[1];
    }
    const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    auto texel = [](float f, float side) {
      return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * side));
    };
    int sx0 = texel(std::min(topLeft.x, bottomRight.x), w),
        sx1 = texel(std::max(topLeft.x, bottomRight.x), w);
    int sy0 = texel(std::min(topLeft.y, bottomRight.y), h),
        sy1 = texel(std::max(topLeft.y, bottomRight.y), h);
    if (sx1 <= sx0) sx1 = std::min(sx0 + 1, tex->width), sx0 = sx1 - 1;
    if (sy1 <= sy0) sy1 = std::min(sy0 + 1, tex->height), sy0 = sy1 - 1;
    op.kind = OpKind::copy;
    op.texture = tex->texture;
    op.packed = tex->packed;
    op.src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    op.flip = static_cast<SDL_RendererFlip>((topLeft.x > bottomRight.x ? SDL_FLIP_HORIZONTAL : 0) |
                                            (topLeft.y > bottomRight.y ? SDL_FLIP_VERTICAL : 0));
    op.occluder = tex->opaque && tint.a == 255 && upright;
    op.blend = tex->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  } else {
    op.kind = OpKind::fill;
    op.occluder = tint.a == 255;
    op.blend = tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  }
  const Vec2 centre = (px[0] + px[2]) * 0.5f;
  if (upright) {
    // Whole pixels, each edge rounded on its own: rectangles that share an edge share its pixels.
    op.x0 = static_cast<int>(std::lround(centre.x - lx * 0.5f));
    op.x1 = static_cast<int>(std::lround(centre.x + lx * 0.5f));
    op.y0 = static_cast<int>(std::lround(centre.y - ly * 0.5f));
    op.y1 = static_cast<int>(std::lround(centre.y + ly * 0.5f));
    if (op.x1 <= op.x0 || op.y1 <= op.y0) return true;
    // A texture one texel wider or taller than its rectangle (rounding) is drawn a pixel larger
    // rather than stretched: a copy texel for pixel is the fastest there is. Only ever larger, so
    // neighbours never open a gap between them.
    if (op.kind == OpKind::copy) {
      if (op.src.w == op.x1 - op.x0 + 1) ++op.x1;
      if (op.src.h == op.y1 - op.y0 + 1) ++op.y1;
    }
    op.dst = {static_cast<float>(op.x0), static_cast<float>(op.y0), static_cast<float>(op.x1 - op.x0),
              static_cast<float>(op.y1 - op.y0)};
    // Held at a size other than its texels, or mirrored: a copy made at that size, once it has
    // stayed so for a few frames, draws texel for pixel.
    if (op.kind == OpKind::copy && id != 0 &&
        (op.src.w != op.x1 - op.x0 || op.src.h != op.y1 - op.y0 || op.flip != SDL_FLIP_NONE)) {
      if (SDL_Texture* made = textures_.Resized(id, op.src, op.x1 - op.x0, op.y1 - op.y0, op.flip)) {
        op.texture = made;
        op.packed = false;
        op.src = {0, 0, op.x1 - op.x0, op.y1 - op.y0};
        op.flip = SDL_FLIP_NONE;
      }
    }
  } else {
    op.angle = std::atan2(ex.y, ex.x) * 180.0 / std::numbers::pi;
    op.dst = {centre.x - lx * 0.5f, centre.y - ly * 0.5f, lx, ly};
    float minX = px[0].x, maxX = px[0].x, minY = px[0].y, maxY = px[0].y;
    for (const Vec2& p : px)
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
      maxY = std::max(maxY, p.y);
    op.x0 = static_cast<int>(std::floor(minX)), op.x1 = static_cast<int>(std::ceil(maxX));
    op.y0 = static_cast<int>(std::floor(minY)), op.y1 = static_cast<int>(std::ceil(maxY));
    // Held at one turn: a copy made turned (and at its size) draws as a plain copy of its box.
    const int w = static_cast<int>(std::lround(lx)), h = static_cast<int>(std::lround(ly));
    int boxW = 0, boxH = 0;
    if (op.kind == OpKind::copy && id != 0 && w > 0 && h > 0)
      if (SDL_Texture* made = textures_.Turned(id, op.src, w, h, op.flip, op.angle, boxW, boxH)) {
        op.texture = made;
        op.packed = false;
        op.src = {0, 0, boxW, boxH};
        op.flip = SDL_FLIP_NONE;
        op.angle = 0;
        op.x0 = static_cast<int>(std::lround(centre.x - static_cast<float>(boxW) * 0.5f));
        op.y0 = static_cast<int>(std::lround(centre.y - static_cast<float>(boxH) * 0.5f));
        op.x1 = op.x0 + boxW;
        op.y1 = op.y0 + boxH;
        op.dst = {static_cast<float>(op.x0), static_cast<float>(op.y0), static_cast<float>(boxW),
                  static_cast<float>(boxH)};
        op.blend = SDL_BLENDMODE_BLEND;  // its corners are see-through
      }
  }
  // Wholly outside the target: nothing to draw.
  if (op.x1 <= 0 || op.y1 <= 0 || op.x0 >= static_cast<int>(pixelWidth_) ||
      op.y0 >= static_cast<int>(pixelHeight_))
    return true;
  ops_.push_back(op);
  return true;
}

void DrawListRenderer::AddTriangles(const DrawItem& item, const std::array<Vec2, 4>& px,
                                    const TextureInfo* tex) {
  Op op{};
  op.kind = OpKind::geometry;
  op.texture = tex ? tex->texture : nullptr;
  op.firstVertex = vertices_.size();
  op.firstIndex = indices_.size();
  // Texture coordinates stay a sliver (1/64 texel, too little to see) inside the image: the
  // software rasteriser can read past the image's last texel at a coordinate of exactly 1.
  float lo = 0, hiU = 1, hiV = 1, loV = 0;
  if (tex && tex->width > 0 && tex->height > 0) {
    lo = kTexelSliver / static_cast<float>(tex->width), hiU = 1 - lo;
    loV = kTexelSliver / static_cast<float>(tex->height), hiV = 1 - loV;
  }
  // Positions on a 1/16 pixel grid: float noise (29.99998 for 30) must not move an edge a pixel.
  auto snap = [this](Vec2 p) {
    return trianglesOnly_ ? p : Vec2{std::round(p.x * 16) / 16, std::round(p.y * 16) / 16};
  };
  auto vertex = [&](Vec2 p, Vec2 uv, const Color& c) {
    return PixelVertex{
        snap(p), {std::clamp(uv.x, lo, std::max(lo, hiU)), std::clamp(uv.y, loV, std::max(loV, hiV))}, c};
  };
  auto emit = [&](const PixelVertex& a, const PixelVertex& b, const PixelVertex& c) {
    if (trianglesOnly_) {
      const int base = static_cast<int>(vertices_.size() - op.firstVertex);
      for (const PixelVertex* v : {&a, &b, &c})
        vertices_.push_back({{v->p.x, v->p.y}, ToSdl(v->c), {v->uv.x, v->uv.y}});
      indices_.insert(indices_.end(), {base, base + 1, base + 2});
    } else {
      AddTriangle(op, a, b, c);
    }
  };
  if (item.primitive == DrawPrimitive::quad) {
    PixelVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = vertex(px[i], item.uv[i], item.color);
    emit(v[0], v[1], v[2]);
    emit(v[0], v[2], v[3]);
  } else {
    const auto& vs = item.vertices;
    auto at = [&](size_t i) {
      return vertex(ToPixels(vs[i].position), vs[i].uv, Multiply(vs[i].color, item.color));
    };
    if (item.primitive == DrawPrimitive::triangles) {
      for (size_t i = 0; i + 2 < vs.size(); i += 3) emit(at(i), at(i + 1), at(i + 2));
    } else {
      for (size_t i = 2; i < vs.size(); ++i) emit(at(i - 2), at(i - 1), at(i));
    }
  }
  op.vertexCount = vertices_.size() - op.firstVertex;
  op.indexCount = indices_.size() - op.firstIndex;
  if (op.vertexCount == 0) return;
  float minX = vertices_[op.firstVertex].position.x, maxX = minX;
  float minY = vertices_[op.firstVertex].position.y, maxY = minY;
  for (size_t i = op.firstVertex; i < vertices_.size(); ++i) {
    const SDL_FPoint& p = vertices_[i].position;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
    maxY = std::max(maxY, p.y);
  }
  op.x0 = static_cast<int>(std::floor(minX)), op.x1 = static_cast<int>(std::ceil(maxX));
  op.y0 = static_cast<int>(std::floor(minY)), op.y1 = static_cast<int>(std::ceil(maxY));
  ops_.push_back(op);
}

void DrawListRenderer::AddTriangle(Op& op, const PixelVertex& a, const PixelVertex& b, const PixelVertex& c) {
  const float left = -kClipMargin, top = -kClipMargin;
  const float right = pixelWidth_ + kClipMargin, bottom = pixelHeight_ + kClipMargin;
  const PixelVertex* tri[3] = {&a, &b, &c};
  auto outside = [&](auto test) { return test(a.p) && test(b.p) && test(c.p); };
  if (outside([&](Vec2 p) { return p.x < left; }) || outside([&](Vec2 p) { return p.x > right; }) ||
      outside([&](Vec2 p) { return p.y < top; }) || outside([&](Vec2 p) { return p.y > bottom; }))
    return;
  const float area = (b.p.x - a.p.x) * (c.p.y - a.p.y) - (b.p.y - a.p.y) * (c.p.x - a.p.x);
  if (area == 0) return;
  clipA_.assign({a, b, c});
  bool inside = true;
  for (const PixelVertex* v : tri)
    if (v->p.x < left || v->p.x > right || v->p.y < top || v->p.y > bottom) inside = false;
  if (!inside) {
    // Sutherland-Hodgman against the four sides of the target (with its margin).
    auto lerp = [](const PixelVertex& p, const PixelVertex& q, float t) {
      return PixelVertex{p.p + (q.p - p.p) * t,
                         p.uv + (q.uv - p.uv) * t,
                         {p.c.r + (q.c.r - p.c.r) * t, p.c.g + (q.c.g - p.c.g) * t,
                          p.c.b + (q.c.b - p.c.b) * t, p.c.a + (q.c.a - p.c.a) * t}};
    };
    for (int side = 0; side < 4 && !clipA_.empty(); ++side) {
      // Signed distance inside the side: >= 0 keeps.
      auto dist = [&](const PixelVertex& v) {
        switch (side) {
          case 0:
            return v.p.x - left;
          case 1:
            return right - v.p.x;
          case 2:
            return v.p.y - top;
          default:
            return bottom - v.p.y;
        }
      };
      clipB_.clear();
      for (size_t i = 0; i < clipA_.size(); ++i) {
        const PixelVertex& p = clipA_[i];
        const PixelVertex& q = clipA_[(i + 1) % clipA_.size()];
        const float dp = dist(p), dq = dist(q);
        if (dp >= 0) clipB_.push_back(p);
        if ((dp >= 0) != (dq >= 0)) clipB_.push_back(lerp(p, q, dp / (dp - dq)));
      }
      clipA_.swap(clipB_);
    }
    if (clipA_.size() < 3) return;
  }
  const int base = static_cast<int>(vertices_.size() - op.firstVertex);
  for (const PixelVertex& v : clipA_) vertices_.push_back({{v.p.x, v.p.y}, ToSdl(v.c), {v.uv.x, v.uv.y}});
  for (int i = 2; i < static_cast<int>(clipA_.size()); ++i)
    indices_.insert(indices_.end(), {base, base + i - 1, base + i});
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
    case TextAlignment::lowerLeft:
      x = left;
      break;
    case TextAlignment::upperCenter:
    case TextAlignment::middleCenter:
    case TextAlignment::lowerCenter:
      x = (left + right - w) * 0.5f;
      break;
    default:
      x = right - w;
      break;
  }
  switch (text.alignment) {
    case TextAlignment::upperLeft:
    case TextAlignment::upperCenter:
    case TextAlignment::upperRight:
      y = top;
      break;
    case TextAlignment::middleLeft:
    case TextAlignment::middleCenter:
    case TextAlignment::middleRight:
      y = (top + bottom - h) * 0.5f;
      break;
    default:
      y = bottom - h;
      break;
  }
  // Whole pixels: a glyph image drawn between pixels would blur.
  x = std::round(x);
  y = std::round(y);
  Op op{};
  op.kind = OpKind::copy;
  op.texture = img.texture;
  op.src = {0, 0, img.width, img.height};
  op.dst = {x, y, w, h};
  op.tint = {255, 255, 255, color.a};  // the image holds the colour; the tint the alpha
  op.x0 = static_cast<int>(x), op.y0 = static_cast<int>(y);
  op.x1 = op.x0 + img.width, op.y1 = op.y0 + img.height;
  op.text = true;
  ops_.push_back(op);
  ++stats_.texts;
}

void DrawListRenderer::HideCovered() {
  // Front to back: an operation whose whole pixel box lies inside an opaque rectangle drawn
  // after it cannot show. Only fully opaque textures under a fully opaque tint cover anything,
  // so nothing is lost behind a transparent pixel.
  struct Cover {
    int x0, y0, x1, y1;
    long long area;
  };
  Cover covers[kOccluders];
  int count = 0;
  const int width = static_cast<int>(pixelWidth_), height = static_cast<int>(pixelHeight_);
  clear_ = true;
  for (size_t i = ops_.size(); i-- > 0;) {
    Op& op = ops_[i];
    const int x0 = std::max(op.x0, 0), y0 = std::max(op.y0, 0);
    const int x1 = std::min(op.x1, width), y1 = std::min(op.y1, height);
    if (x1 <= x0 || y1 <= y0) {
      op.hidden = true;  // nothing of it is on the target
      continue;
    }
    bool covered = false;
    for (int k = 0; k < count && !covered; ++k)
      covered = covers[k].x0 <= x0 && covers[k].y0 <= y0 && covers[k].x1 >= x1 && covers[k].y1 >= y1;
    if (covered) {
      op.hidden = true;
      continue;
    }
    if (!op.occluder) continue;
    Cover c{x0, y0, x1, y1, 0};
    // Rectangles that meet along a whole side cover their union: a wall made of panels, or a
    // wall over a floor, covers what lies behind both.
    for (bool grew = true; grew;) {
      grew = false;
      for (int k = 0; k < count; ++k) {
        const Cover& o = covers[k];
        const bool rows = o.y0 == c.y0 && o.y1 == c.y1 && o.x0 <= c.x1 && c.x0 <= o.x1;
        const bool columns = o.x0 == c.x0 && o.x1 == c.x1 && o.y0 <= c.y1 && c.y0 <= o.y1;
        if (!rows && !columns) continue;
        c = {std::min(c.x0, o.x0), std::min(c.y0, o.y0), std::max(c.x1, o.x1), std::max(c.y1, o.y1), 0};
        covers[k] = covers[--count];
        grew = true;
        break;
      }
    }
    c.area = static_cast<long long>(c.x1 - c.x0) * (c.y1 - c.y0);
    if (count < kOccluders) {
      covers[count++] = c;
    } else {
      Cover* smallest = std::min_element(covers, covers + count,
                                         [](const Cover& a, const Cover& b) { return a.area < b.area; });
      if (smallest->area < c.area) *smallest = c;
    }
  }
  // Opaque rectangles over the whole target: the background never shows, so it is not cleared.
  for (int k = 0; k < count; ++k)
    if (covers[k].x0 <= 0 && covers[k].y0 <= 0 && covers[k].x1 >= width && covers[k].y1 >= height)
      clear_ = false;
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

namespace {

/// `pixels` 4-byte pixels: each byte becomes (add[byte] + byte * keep) / 255. Four pixels at a
/// time in 16-bit lanes where SSE2 is there (every x86-64): about 1 ms for a 1920x1080 screen.
void BlendRow(uint8_t* row, int pixels, const uint16_t add[4], uint16_t keep) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i addv =
      _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]), static_cast<short>(add[2]),
                     static_cast<short>(add[3]), static_cast<short>(add[0]), static_cast<short>(add[1]),
                     static_cast<short>(add[2]), static_cast<short>(add[3]));
  const __m128i keepv = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
  auto blend = [&](__m128i in) {  // at most 255 * 255 + 255: no lane overflows 16 bits
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(in, keepv), addv);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
  };
  for (; x + 4 <= pixels; x += 4) {
    auto* at = reinterpret_cast<__m128i*>(row + x * 4);
    const __m128i p = _mm_loadu_si128(at);
    _mm_storeu_si128(at,
                     _mm_packus_epi16(blend(_mm_unpacklo_epi8(p, zero)), blend(_mm_unpackhi_epi8(p, zero))));
  }
#endif
  for (; x < pixels; ++x)
    for (int k = 0; k < 4; ++k) {
      const uint32_t v = add[k] + row[x * 4 + k] * uint32_t{keep};
      row[x * 4 + k] = static_cast<uint8_t>((v + 1 + (v >> 8)) >> 8);
    }
}

}  // namespace

namespace {

/// `pixels` RGB565 pixels as 32-bit ones (red at bit 16, or at bit 0 with `redLow`; alpha full),
/// each channel's top bits repeated below it (31 becomes 255): eight at a time where SSE2 is
/// there, about as fast as copying the 32-bit pixels.
void ExpandRow(Uint32* out, const Uint16* in, int pixels, bool redLow) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i five = _mm_set1_epi16(0x1f), six = _mm_set1_epi16(0x3f),
                alpha = _mm_set1_epi16(static_cast<short>(-256));  // 0xff00
  for (; x + 8 <= pixels; x += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    __m128i r = _mm_and_si128(_mm_srli_epi16(p, 11), five);
    __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), six);
    __m128i b = _mm_and_si128(p, five);
    r = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
    g = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
    b = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
    if (redLow) std::swap(r, b);
    const __m128i low = _mm_or_si128(b, _mm_slli_epi16(g, 8));  // bytes: blue, green
    const __m128i high = _mm_or_si128(r, alpha);                // bytes: red, alpha
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(low, high));
  }
#endif
  for (; x < pixels; ++x) {
    const Uint32 p = in[x];
    Uint32 r = (p >> 11) & 0x1f, g = (p >> 5) & 0x3f, b = p & 0x1f;
    r = (r << 3) | (r >> 2), g = (g << 2) | (g >> 4), b = (b << 3) | (b >> 2);
    if (redLow) std::swap(r, b);
    out[x] = 0xff000000u | (r << 16) | (g << 8) | b;
  }
}

}  // namespace

bool DrawListRenderer::PlainCopy(const Op& op) {
  return op.angle == 0 && op.flip == SDL_FLIP_NONE && op.tint.r == 255 && op.tint.g == 255 &&
         op.tint.b == 255 && op.tint.a == 255 && op.src.w == static_cast<int>(op.dst.w) &&
         op.src.h == static_cast<int>(op.dst.h) && op.dst.x == std::floor(op.dst.x) &&
         op.dst.y == std::floor(op.dst.y);
}

bool DrawListRenderer::CopyRows(SDL_Surface* target, const Op& op, const SDL_Rect& area,
                                const RowWriter& row) {
  const SDL_Rect dst{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), op.src.w, op.src.h};
  const SDL_Rect bounds{0, 0, target->w, target->h};
  SDL_Rect part;
  if (!SDL_IntersectRect(&dst, &area, &part) || !SDL_IntersectRect(&part, &bounds, &part)) return true;
  // What SDL has queued lands in the pixels first, so the copy sits on top of it.
  if (SDL_RenderFlush(renderer_) != 0) return false;
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(op.texture, nullptr, &texels, &pitch) != 0) return false;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
    SDL_UnlockTexture(op.texture);
    return false;
  }
  for (int y = part.y; y < part.y + part.h; ++y) {
    const Uint8* in = static_cast<const Uint8*>(texels) + (op.src.y + y - dst.y) * pitch;
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + part.x;
    row(out, in, op.src.x + part.x - dst.x, part.w);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_UnlockTexture(op.texture);
  return true;
}

bool DrawListRenderer::ExpandCopy(SDL_Surface* target, const Op& op, const SDL_Rect& area) {
  const SDL_PixelFormat* f = target->format;
  const bool redHigh = f->Rshift == 16 && f->Bshift == 0, redLow = f->Rshift == 0 && f->Bshift == 16;
  if (f->BytesPerPixel != 4 || f->Gshift != 8 || !(redHigh || redLow) || f->Rloss || f->Gloss || f->Bloss ||
      (f->Amask && f->Amask != 0xff000000u))
    return false;
  if (!PlainCopy(op) || op.blend != SDL_BLENDMODE_NONE) return false;
  return CopyRows(target, op, area, [redLow](Uint32* out, const Uint8* in, int first, int pixels) {
    ExpandRow(out, reinterpret_cast<const Uint16*>(in) + first, pixels, redLow);
  });
}

namespace {

/// Blends `pixels` ARGB8888 pixels (straight alpha) over 32-bit ones with red at bit 16, as SDL's
/// own blend does, to the bit: a pixel of alpha 0 leaves what is there, one of 255 replaces it,
/// any other gives (s * a >> 8) + (d * (255 - a) >> 8) a channel (alpha: s * 255 instead of
/// s * a). Four pixels at a time where SSE2 is there, four see-through or four opaque ones at once.
void BlendRow(Uint32* out, const Uint32* in, int pixels) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(0xff);
  const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 0xff, 0, 0, 0, 0xff);
  const __m128i full = _mm_set1_epi32(static_cast<int>(0xff000000u));
  auto half = [&](__m128i s, __m128i d) {  // two pixels in 16-bit lanes
    const __m128i a =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i ms = _mm_or_si128(a, alphaLane), md = _mm_xor_si128(a, ff);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, ms), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, md), 8));
  };
  for (; x + 4 <= pixels; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i alpha = _mm_and_si128(s, full);
    const __m128i none = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, full);
    const int noneMask = _mm_movemask_ps(_mm_castsi128_ps(none));
    if (noneMask == 0xf) continue;
    auto* at = reinterpret_cast<__m128i*>(out + x);
    const int opaqueMask = _mm_movemask_ps(_mm_castsi128_ps(opaque));
    if (opaqueMask == 0xf) {
      _mm_storeu_si128(at, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(at);
    __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                     half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    mixed = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, mixed));
    mixed = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, mixed));
    _mm_storeu_si128(at, mixed);
  }
#endif
  for (; x < pixels; ++x) {
    const Uint32 s = in[x], a = s >> 24;
    if (a == 0) continue;
    if (a == 255) {
      out[x] = s;
      continue;
    }
    const Uint32 d = out[x];
    Uint32 r = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const Uint32 sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
      r |= (((sc * (shift == 24 ? 255 : a)) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    out[x] = r;
  }
}

}  // namespace

bool DrawListRenderer::BlendCopy(SDL_Surface* target, const Op& op, const SDL_Rect& area) {
  const SDL_PixelFormat* f = target->format;
  if (f->BytesPerPixel != 4 || f->Rshift != 16 || f->Gshift != 8 || f->Bshift != 0 || f->Rloss || f->Gloss ||
      f->Bloss || (f->Amask && f->Amask != 0xff000000u))
    return false;
  if (!PlainCopy(op)) return false;
  Uint32 format = 0;
  int access = 0;
  if (SDL_QueryTexture(op.texture, &format, &access, nullptr, nullptr) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  return CopyRows(target, op, area, [](Uint32* out, const Uint8* in, int first, int pixels) {
    BlendRow(out, reinterpret_cast<const Uint32*>(in) + first, pixels);
  });
}

bool DrawListRenderer::BlendFill(SDL_Surface* target, SDL_Rect rect, SDL_Color color) {
  const SDL_PixelFormat* format = target->format;
  if (format->BytesPerPixel != 4 || format->palette || format->Rloss || format->Gloss || format->Bloss ||
      (format->Amask && format->Aloss) || format->Rshift % 8 || format->Gshift % 8 || format->Bshift % 8)
    return false;
  SDL_Rect clipped;
  if (!SDL_IntersectRect(&rect, &target->clip_rect, &clipped)) return true;  // nothing on the target
  // What SDL has queued lands in the pixels first, so the blend sits on top of it.
  if (SDL_RenderFlush(renderer_) != 0) return false;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  // Per byte of a pixel: out = (add + in * keep) / 255, with add = colour * a for the colour
  // channels and 255 * a for alpha (out = a + in * (1 - a)): SDL's blend, one rounding.
  const uint16_t keep = static_cast<uint16_t>(255 - color.a);
  uint16_t add[4];
  for (uint16_t& v : add) v = static_cast<uint16_t>(255 * color.a);  // alpha, or the unused byte
  auto byteOf = [](int shift) { return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : 3 - shift / 8; };
  add[byteOf(format->Rshift)] = static_cast<uint16_t>(color.r * color.a);
  add[byteOf(format->Gshift)] = static_cast<uint16_t>(color.g * color.a);
  add[byteOf(format->Bshift)] = static_cast<uint16_t>(color.b * color.a);
  for (int y = clipped.y; y < clipped.y + clipped.h; ++y)
    BlendRow(static_cast<uint8_t*>(target->pixels) + y * target->pitch + clipped.x * 4, clipped.w, add, keep);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

void DrawListRenderer::Submit() {
  stats_.directFills = 0;
  stats_.expanded = 0;
  stats_.blended = 0;
  stats_.cleared = clear_;
  // Only the changed box is drawn again (the whole target unless SetRedrawChangesOnly).
  const SDL_Rect area = changed_;
  const bool whole = area.x == 0 && area.y == 0 && area.w == static_cast<int>(pixelWidth_) &&
                     area.h == static_cast<int>(pixelHeight_);
  stats_.redrawnPixels = static_cast<size_t>(area.w) * static_cast<size_t>(area.h);
  if (area.w <= 0 || area.h <= 0) return;  // nothing changed: the target holds this frame already
  if (!whole) SDL_RenderSetClipRect(renderer_, &area);
  if (clear_) {
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
    if (whole) {
      SDL_RenderClear(renderer_);
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer_, &area);
    }
  }
  // Flat-colour geometry blends by the renderer's draw mode (textured geometry by the texture's);
  // without this, translucent flat items would paint over what is behind them.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const Op& op : ops_) {
    switch (op.kind) {
      case OpKind::copy:
        if (op.packed && softwareTarget_ && ExpandCopy(softwareTarget_, op, area)) {
          ++stats_.expanded;
          break;
        }
        if (op.blend == SDL_BLENDMODE_BLEND && !op.packed && softwareTarget_ &&
            BlendCopy(softwareTarget_, op, area)) {
          ++stats_.blended;
          break;
        }
        SDL_SetTextureBlendMode(op.texture, op.blend);
        SDL_SetTextureColorMod(op.texture, op.tint.r, op.tint.g, op.tint.b);
        SDL_SetTextureAlphaMod(op.texture, op.tint.a);
        if (op.angle == 0 && op.flip == SDL_FLIP_NONE)
          SDL_RenderCopyF(renderer_, op.texture, &op.src, &op.dst);
        else
          SDL_RenderCopyExF(renderer_, op.texture, &op.src, &op.dst, op.angle, nullptr, op.flip);
        break;
      case OpKind::fill: {
        SDL_Rect fill{op.x0, op.y0, op.x1 - op.x0, op.y1 - op.y0};
        if (op.blend == SDL_BLENDMODE_BLEND && softwareTarget_ &&
            (!SDL_IntersectRect(&fill, &area, &fill) || BlendFill(softwareTarget_, fill, op.tint))) {
          ++stats_.directFills;
          break;
        }
        SDL_SetRenderDrawBlendMode(renderer_, op.blend);
        SDL_SetRenderDrawColor(renderer_, op.tint.r, op.tint.g, op.tint.b, op.tint.a);
        SDL_RenderFillRectF(renderer_, &op.dst);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        break;
      }
      case OpKind::geometry:
        if (op.texture) {
          SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
          SDL_SetTextureColorMod(op.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(op.texture, 255);
        }
        SDL_RenderGeometry(renderer_, op.texture, vertices_.data() + op.firstVertex,
                           static_cast<int>(op.vertexCount), indices_.data() + op.firstIndex,
                           static_cast<int>(op.indexCount));
        break;
    }
  }
  if (!whole) SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace eng::sdl
