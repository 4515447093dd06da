#pragma once
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/UISystem.h"
#include "platform/sdl/TextureCache.h"

namespace eng::sdl {

class TextCache;

/// What the last frame cost the backend.
struct RenderStats {
  /// Items that draw (after culling).
  size_t items = 0;
  /// SDL_RenderGeometry calls: one per run of consecutive triangle items that share a texture.
  size_t batches = 0;
  /// Items drawn as one rectangle copy (or fill).
  size_t copies = 0;
  /// Copies not texel for pixel (stretched or turned): the software renderer's slow copies.
  size_t stretched = 0;
  /// Screen pixels the stretched copies cover.
  size_t stretchedPixels = 0;
  /// Items not drawn because opaque items in front cover them completely.
  size_t hidden = 0;
  size_t vertices = 0;
  size_t indices = 0;
  /// Labels that drew (those with an image: not empty, font present).
  size_t texts = 0;
  /// See-through flat rectangles blended straight into the software target (set at Submit).
  size_t directFills = 0;
  /// Copies of 16-bit walls and floors expanded straight into the software target (set at Submit).
  size_t expanded = 0;
  /// See-through copies blended straight into the software target by the renderer (set at Submit).
  size_t blended = 0;
  /// Copies drawn through SDL's rotate path (turned on screen, no turned copy at hand).
  size_t turned = 0;
  /// The frame began with a clear (false: opaque rectangles cover the whole target).
  bool cleared = true;
  /// Target pixels redrawn (set at Submit): the whole target, or with SetRedrawChangesOnly the
  /// box around what changed since the last frame (0 when nothing did).
  size_t redrawnPixels = 0;
};

/// Draws a DrawList. World items go through the camera view, screen-space items are scaled from
/// the engine's screen size; both flip from the bottom-left origin to SDL's top-left.
///
/// An item whose four corners make a rectangle on screen (any turn about z, flips, a turn about
/// x or y alone) is one rectangle copy; unturned rectangles snap to whole pixels, so neighbours
/// meet without seams. Everything else (meshes, skewed quads) becomes triangles, cut to the view
/// first, with consecutive items of one texture in one SDL_RenderGeometry call. Opaque textures
/// under an opaque tint draw without blending, and an item that opaque rectangles in front cover
/// completely is not drawn at all, nor the clear when they cover the whole target. A turn under
/// 1.5 degrees draws upright; a sprite held at a larger turn draws from a turned copy once it has
/// stayed so for a few frames (TextureCache::Turned). The UI's labels draw last, over everything: the label
/// list does not say where among the UI's images each one falls.
class DrawListRenderer {
 public:
  /// The renderer and the cache must outlive this object.
  DrawListRenderer(SDL_Renderer* renderer, TextureCache& textures);
  /// Where labels are rasterised (nullptr: no text). It must outlive this object.
  void SetTextCache(TextCache* text) { text_ = text; }
  /// Draws every item as blended triangles at the source density, uncut and uncovered: the first
  /// form of this renderer, kept for side-by-side measurements. Off by default.
  void SetTrianglesOnly(bool on) { trianglesOnly_ = on; }
  bool trianglesOnly() const { return trianglesOnly_; }
  /// Draws rectangles on screen as copies (on by default); off sends them through the same
  /// triangles as skewed items (cut, snapped), for comparing the two.
  void SetRectangleCopies(bool on) { rectangleCopies_ = on; }
  /// Picks the texture density from the camera's pixels per unit at every Prepare (on by
  /// default; off in tests that compare exact texels, and in the triangles-only form).
  void SetPickDensity(bool on) { pickDensity_ = on; }
  /// The surface SDL's software renderer draws into (nullptr: none, or another renderer). With
  /// it, see-through flat rectangles (a popup's dimming) are blended straight into its pixels:
  /// SDL's own blended fill costs about 10 ms for a 1920x1080 screen, this about one.
  /// `age` says which frame the target's pixels hold, for SetRedrawChangesOnly: 1 the last one
  /// drawn (a single target), 2 the one before it (two targets taking turns: what changed over
  /// both frames is drawn again), 0 none (everything is drawn).
  void SetSoftwareTarget(SDL_Surface* target, int age = 1) {
    softwareTarget_ = target;
    targetAge_ = age;
  }
  /// Redraws only the box around what changed since the last frame (an item moved, appeared,
  /// went, or changed its picture or tint), leaving the rest of the target as the last frame
  /// left it. Only with a software target (SetSoftwareTarget), whose pixels stay between frames;
  /// the whole target is drawn on the first frame, after a change of size or target, and after
  /// Invalidate. Off by default.
  void SetRedrawChangesOnly(bool on) { changesOnly_ = on; }
  /// The next frame draws the whole target (its pixels were changed from outside).
  void Invalidate() { prev_.clear(); }
  /// The part of the target the last Prepare found changed (the whole target unless
  /// SetRedrawChangesOnly; empty when nothing changed): what a window has to show anew.
  const SDL_Rect& changed() const { return changed_; }

  /// Our part of a frame: turns the list into draw operations (no drawing yet).
  /// `pixelWidth` x `pixelHeight` is the target's real size. `texts` are the UI's labels for this
  /// list (UISystem::texts()); taken by reference, not as a view, so a call that also builds the
  /// list in its arguments still sees this frame's labels.
  void Prepare(const DrawList& list, int pixelWidth, int pixelHeight, const std::vector<UITextItem>& texts);
  void Prepare(const DrawList& list, int pixelWidth, int pixelHeight) {
    Prepare(list, pixelWidth, pixelHeight, {});
  }
  /// SDL's part: clears to the camera's background and issues the prepared operations.
  void Submit();
  /// Prepare then Submit.
  void Draw(const DrawList& list, int pixelWidth, int pixelHeight, const std::vector<UITextItem>& texts) {
    Prepare(list, pixelWidth, pixelHeight, texts);
    Submit();
  }
  void Draw(const DrawList& list, int pixelWidth, int pixelHeight) {
    Draw(list, pixelWidth, pixelHeight, {});
  }
  const RenderStats& stats() const { return stats_; }

  /// Screen pixels per world unit of `list`'s camera on a target `pixelHeight` tall (0 without one).
  static float PixelsPerUnit(const DrawList& list, int pixelHeight);

 private:
  enum class OpKind : uint8_t { copy, fill, geometry };
  struct Op {
    OpKind kind;
    bool hidden = false;
    bool occluder = false;
    bool text = false;    // a label, not an item of the draw list
    bool packed = false;  // the texture is a 16-bit wall or floor (TextureInfo::packed)
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color tint{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    // Pixel box the operation may touch (whole pixels), for the cover test.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Geometry: this operation's vertices and indices (indices count from firstVertex).
    size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    uintptr_t stamp = 0;  // the texture's TextureStamp: a texture made anew at the same address differs
  };
  /// What an operation drew, to tell the next frame what changed: everything a copy or fill
  /// depends on, the geometry's vertices and indices themselves, and the pixel box it touched.
  struct DrawnOp {
    OpKind kind;
    uintptr_t stamp;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color tint;
    SDL_BlendMode blend;
    SDL_Rect box;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool Same(const DrawnOp& o) const;
  };
  DrawnOp Describe(const Op& op) const;
  /// Sets changed_ from this frame's operations against the last frame's, and keeps these.
  void FindChanges(int pixelWidth, int pixelHeight);
  struct PixelVertex {
    Vec2 p, uv;
    Color c;
  };
  void AddItem(const DrawItem& item);
  bool AddRectangle(const DrawItem& item, const std::array<Vec2, 4>& px, uint32_t id, const TextureInfo* tex,
                    SDL_Color tint);
  void AddTriangles(const DrawItem& item, const std::array<Vec2, 4>& px, const TextureInfo* tex);
  void AddTriangle(Op& op, const PixelVertex& a, const PixelVertex& b, const PixelVertex& c);
  void AddText(const UITextItem& text);
  void HideCovered();
  /// Blends a flat colour over `rect` of the software target; false when that target's pixels
  /// cannot be written this way (SDL's fill then draws it).
  bool BlendFill(SDL_Surface* target, SDL_Rect rect, SDL_Color color);
  /// Copies a 16-bit texture's part into the software target, within `area`, expanding its
  /// pixels (SDL's conversion is several times slower); false when the copy is not a plain one
  /// or the target's format is not one of the 32-bit ones it writes (SDL's copy then draws it).
  bool ExpandCopy(SDL_Surface* target, const Op& op, const SDL_Rect& area);
  /// Blends a see-through texture's part (ARGB8888, streaming: its pixels readable) into the
  /// software target within `area`, as SDL blends, four pixels at a time; false when the copy is
  /// not a plain untinted one or the texture or target is of another kind (SDL's copy then draws).
  bool BlendCopy(SDL_Surface* target, const Op& op, const SDL_Rect& area);
  /// A copy texel for pixel: upright, unmirrored, untinted, on whole pixels.
  static bool PlainCopy(const Op& op);
  /// Writes one target row from one row of the texture's bytes, starting at texel `first`.
  using RowWriter = std::function<void(Uint32* out, const Uint8* in, int first, int pixels)>;
  /// The part of a plain copy inside `area` and the target, row by row, with the texture and the
  /// target locked and SDL's queue flushed first; false when either cannot be locked.
  bool CopyRows(SDL_Surface* target, const Op& op, const SDL_Rect& area, const RowWriter& row);
  Vec2 ToPixels(Vec2 p) const;

  SDL_Renderer* renderer_;
  SDL_Surface* softwareTarget_ = nullptr;
  int targetAge_ = 1;
  TextureCache& textures_;
  TextCache* text_ = nullptr;
  bool trianglesOnly_ = false;
  bool pickDensity_ = true;
  bool rectangleCopies_ = true;
  std::vector<Op> ops_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<PixelVertex> clipA_, clipB_;
  SDL_Color background_{0, 0, 0, 255};
  bool clear_ = true;  // false when opaque rectangles cover the whole target
  bool changesOnly_ = false;
  std::vector<DrawnOp> prev_;  // the last frame's operations (empty: draw everything)
  SDL_Color prevBackground_{0, 0, 0, 0};
  bool prevClear_ = true;
  int prevWidth_ = 0, prevHeight_ = 0;
  SDL_Surface* prevTarget_ = nullptr;
  SDL_Rect changed_{0, 0, 0, 0};
  SDL_Rect lastDiffered_{0, 0, 0, 0};  // what differed between the last frame and the one before
  RenderStats stats_;
  // World to pixels for this frame: pixel = (p - origin) * scale, then y is flipped.
  Vec2 worldOrigin_{0, 0}, worldScale_{1, 1}, screenScale_{1, 1};
  float pixelWidth_ = 1, pixelHeight_ = 1;
  bool worldItem_ = true;
};

}  // namespace eng::sdl
