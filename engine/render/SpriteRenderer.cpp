#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(SpriteRenderer);

namespace {

/// Local point through the world matrix, z dropped (orthographic projection onto the screen plane).
inline Vec2 Project(const Mat4& m, float x, float y) {
  return {m[0][0] * x + m[1][0] * y + m[3][0], m[0][1] * x + m[1][1] * y + m[3][1]};
}

/// Puts a quad's corners back in bottom-left, bottom-right, top-right, top-left order after its
/// local positions were mirrored, carrying each corner's uv along.
void Reorder(std::array<Vec2, 4>& pos, std::array<Vec2, 4>& uv, bool fx, bool fy) {
  if (fx) {
    std::swap(pos[0], pos[1]), std::swap(pos[2], pos[3]);
    std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
  }
  if (fy) {
    std::swap(pos[0], pos[3]), std::swap(pos[1], pos[2]);
    std::swap(uv[0], uv[3]), std::swap(uv[1], uv[2]);
  }
}

/// Cuts of one axis of a sliced sprite: positions in [0, length] and texture fractions in [0, 1].
/// Borders wider than the drawn length shrink in proportion so the ends meet.
void SliceAxis(float length, float spriteLength, float lowBorder, float highBorder, float pos[4],
               float tex[4]) {
  float lo = std::max(lowBorder, 0.0f), hi = std::max(highBorder, 0.0f);
  float drawLo = lo, drawHi = hi;
  if (lo + hi > length && lo + hi > 0) {
    float k = std::max(length, 0.0f) / (lo + hi);
    drawLo = lo * k, drawHi = hi * k;
  }
  pos[0] = 0, pos[1] = drawLo, pos[2] = length - drawHi, pos[3] = length;
  float inv = spriteLength > 0 ? 1.0f / spriteLength : 0.0f;
  tex[0] = 0, tex[1] = std::clamp(lo * inv, 0.0f, 1.0f), tex[2] = std::clamp(1.0f - hi * inv, 0.0f, 1.0f),
  tex[3] = 1;
  if (tex[2] < tex[1]) tex[1] = tex[2] = (tex[1] + tex[2]) * 0.5f;
}

}  // namespace

void SpriteRenderer::Fields(FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("color", color);
  v.Field("flipX", flipX);
  v.Field("flipY", flipY);
  v.Field("drawMode", drawMode);
  v.Field("size", size);
  Renderer::Fields(v);
}

Vec2 SpriteRenderer::drawnSize() const {
  if (drawMode == SpriteDrawMode::sliced) return size;
  return sprite ? sprite->size : Vec2{0, 0};
}

void SpriteRenderer::LocalRect(Vec2& min, Vec2& max) const {
  Vec2 s = drawnSize();
  Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
  min = -pivot * s;
  max = (Vec2{1, 1} - pivot) * s;
}

std::array<Vec2, 4> SpriteRenderer::WorldCorners() const {
  const SceneObject* o = gameObject();
  if (!sprite) {
    Vec3 p = o->position();
    return {Vec2{p.x, p.y}, Vec2{p.x, p.y}, Vec2{p.x, p.y}, Vec2{p.x, p.y}};
  }
  Vec2 mn, mx;
  LocalRect(mn, mx);
  // A flip mirrors about the pivot: the rectangle's far sides swap.
  if (flipX) std::swap(mn.x, mx.x), mn.x = -mn.x, mx.x = -mx.x;
  if (flipY) std::swap(mn.y, mx.y), mn.y = -mn.y, mx.y = -mx.y;
  const Mat4& m = o->localToWorld();
  return {Project(m, mn.x, mn.y), Project(m, mx.x, mn.y), Project(m, mx.x, mx.y), Project(m, mn.x, mx.y)};
}

Bounds SpriteRenderer::bounds() const {
  auto c = WorldCorners();
  Bounds b{c[0], c[0]};
  for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
  return b;
}

void SpriteRenderer::Emit(DrawList& list, const SortKey& key) const {
  if (!sprite) return;
  const Sprite& sp = *sprite.get();
  const Mat4& m = gameObject()->localToWorld();
  Vec2 mn, mx;
  LocalRect(mn, mx);
  const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;

  auto emitCell = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    // u0..v1 are image fractions from the bottom-left; the draw list's uv starts at the top-left.
    DrawItem& it = list.Add();
    std::array<Vec2, 4> uv{Vec2{u0, 1 - v0}, Vec2{u1, 1 - v0}, Vec2{u1, 1 - v1}, Vec2{u0, 1 - v1}};
    std::array<Vec2, 4> pos{Project(m, sx * x0, sy * y0), Project(m, sx * x1, sy * y0),
                            Project(m, sx * x1, sy * y1), Project(m, sx * x0, sy * y1)};
    Reorder(pos, uv, flipX, flipY);
    it.corners = pos;
    it.uv = uv;
    it.color = color;
    it.texture = sp.texture;
    it.textureId = sp.textureId();
    it.key = key;
    it.source = this;
  };

  if (drawMode == SpriteDrawMode::simple) {
    emitCell(mn.x, mn.y, mx.x, mx.y, 0, 0, 1, 1);
    return;
  }
  // Sliced: the corners keep their size, the edges stretch along one axis, the middle along both.
  float px[4], pu[4], py[4], pv[4];
  SliceAxis(size.x, sp.size.x, sp.borderLeft, sp.borderRight, px, pu);
  SliceAxis(size.y, sp.size.y, sp.borderBottom, sp.borderTop, py, pv);
  for (int row = 0; row < 3; ++row) {
    if (py[row + 1] - py[row] <= 0) continue;
    for (int col = 0; col < 3; ++col) {
      if (px[col + 1] - px[col] <= 0) continue;
      emitCell(mn.x + px[col], mn.y + py[row], mn.x + px[col + 1], mn.y + py[row + 1], pu[col], pv[row],
               pu[col + 1], pv[row + 1]);
    }
  }
}

}  // namespace eng
