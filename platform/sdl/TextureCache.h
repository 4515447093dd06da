#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/WorkerThread.h"
#include "platform/sdl/PageDecoder.h"

namespace eng {
class RenderSystem;
}

namespace eng::sdl {

/// Gives `texture` a number no other texture of this process had (kept in SDL's user data), so
/// a texture made where an old one was freed is told apart from it. Every texture the front end
/// draws is stamped where it is made.
void StampTexture(SDL_Texture* texture);
/// The texture's stamp (0 for none).
uintptr_t TextureStamp(SDL_Texture* texture);

/// A texture as the renderer draws it.
struct TextureInfo {
  SDL_Texture* texture = nullptr;
  /// Pixel size of the image actually loaded (it depends on the density).
  int width = 0, height = 0;
  /// Every pixel fully opaque: drawn without blending, and it hides what lies wholly behind it.
  bool opaque = false;
  bool missing = false;
  bool loaded = false;
  /// The decoded pixels (ARGB8888) of pictures up to 512 x 512 (see-through ones up to 1024 x 1024),
  /// kept to make resized copies; owned by the cache (nullptr for bigger ones). Under the software
  /// renderer those of see-through pictures are a view of the texture's own pixels.
  SDL_Surface* pixels = nullptr;
  /// Held at 16 bits a pixel (RGB565, a streaming texture whose pixels can be read): a wall or
  /// floor, copied into a software target by DrawListRenderer's own expansion.
  bool packed = false;
  /// Marked to go by KeepOnlyLater (asked for again before it went: kept).
  bool letGo = false;
};

/// Textures uploaded from the built PNGs, by their path relative to the asset folder (or their
/// TextureIds id), kept until a new scene lets them go (KeepOnly) or the cache goes away (it must go
/// before its renderer). A texture that cannot load is replaced by a magenta and grey checker, with
/// one log line per path.
///
/// Densities: the asset pipeline writes every picture at its source density (`name.png`, 200 px
/// a unit) and at each of kDensities (`name@64.png`, ...). Once SetPixelsPerUnit has been called,
/// the cache loads the variant nearest to the screen's density at or above it and resamples it,
/// once, to exactly the screen's whole pixels per unit, so a sprite draws texel for pixel (the
/// software renderer's fastest copy). A picture without variants (downloaded or test images)
/// loads from `name.png` as it is.
class TextureCache {
 public:
  static constexpr std::array<int, 3> kDensities{64, 128, 256};

  /// `root` is the built asset folder the draw list's texture paths are relative to.
  TextureCache(SDL_Renderer* renderer, std::filesystem::path root);
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  /// The texture for `id` (a TextureIds id; loaded on first use, which counts as a late load);
  /// the placeholder when it cannot load. Valid until the density changes, KeepOnly lets it go or
  /// the cache goes.
  const TextureInfo& Get(uint32_t id);
  /// Get by path. Never null unless the renderer cannot make textures at all.
  SDL_Texture* Get(const std::string& path);
  /// Decodes every texture of `ids` not loaded yet on up to `threads` worker threads and uploads
  /// them here, on the calling (main) thread. Call it while a scene loads, not inside play.
  void Preload(const std::vector<uint32_t>& ids, int threads = 0);
  /// Sets the screen's pixels per world unit (rounded to whole pixels). When that changes, the
  /// textures loaded so far are loaded again for it (all at once, on worker threads). True when
  /// it changed.
  bool SetPixelsPerUnit(float pixelsPerUnit);
  /// Lets go of every loaded texture not in `ids` (and of its resized copies), so that the
  /// textures of scenes left behind do not pile up; a texture let go of loads again when it is
  /// next asked for. Pictures made while the game runs (downloaded icons) and placeholders of
  /// missing ones are kept.
  void KeepOnly(const std::vector<uint32_t>& ids);
  /// KeepOnly spread over the next frames: what is not in `ids` is marked and goes in LetGoSome
  /// calls, a few at a time (a scene's pictures are tens of megabytes: giving them all back in
  /// the frame a scene arrived took milliseconds). One asked for again before its turn stays.
  void KeepOnlyLater(const std::vector<uint32_t>& ids);
  /// Lets go of marked textures until `budgetMs` is spent (one at least). The number let go.
  int LetGoSome(double budgetMs);
  /// Once everything marked has gone: gives the heap it freed back to the system (glibc keeps
  /// freed heap otherwise). A few milliseconds, once a scene change: the game loop calls it after
  /// the frame is shown, in the wait for the next. True when it trimmed.
  bool TrimIfDue();
  /// Textures marked and still held.
  size_t lettingGo() const { return letGo_.size(); }
  /// The variant density read (of kDensities); 0 before SetPixelsPerUnit (source images).
  int density() const { return density_; }
  /// Whole screen pixels per unit the variants are resampled to; 0 before SetPixelsPerUnit.
  int pixelsPerUnit() const { return pixelsPerUnit_; }

  /// A copy of the part `src` of texture `id` at `width` x `height` pixels, mirrored as `flip`
  /// says, so a sprite held at one size draws texel for pixel (the software renderer's stretched
  /// and mirrored copies are several times slower). Made only once the same copy has been asked
  /// for on three frames running (a growing or shrinking sprite never gets one), at most a few a
  /// frame, and only of pictures whose pixels are kept (see TextureInfo::pixels); nullptr until
  /// then. Valid until the next NextFrame.
  /// With `nearby`, while no copy at exactly that size is held, one held a pixel wider or narrower
  /// (and / or taller or shorter) is returned instead, `*nearby` set: a sprite on the move whose
  /// edges round to whole pixels on their own is a pixel larger on some frames than on others,
  /// and that copy, drawn stretched by nearest sampling (one column or row doubled or dropped,
  /// nothing to see), costs a fraction of stretching the picture itself.
  SDL_Texture* Resized(uint32_t id, const SDL_Rect& src, int width, int height, SDL_RendererFlip flip,
                       bool* nearby = nullptr);
  /// A copy of the part `src` of texture `id` at `width` x `height` pixels, mirrored as `flip`
  /// says and turned by `degrees` clockwise about its centre (to half a degree), in a box of
  /// `boxW` x `boxH` pixels (set when a copy is returned) whose see-through corners go round it:
  /// drawn as a plain copy of that box centred where the sprite is, it replaces SDL's rotate
  /// path (several times slower). Made and kept as Resized makes and keeps its copies, but once
  /// asked for on any three frames (a swinging sprite comes back to the same turns).
  SDL_Texture* Turned(uint32_t id, const SDL_Rect& src, int width, int height, SDL_RendererFlip flip,
                      double degrees, int& boxW, int& boxH);
  /// The next frame makes every copy it asks for at once (within a millisecond and a half), without
  /// waiting for the three frames: a scene that has just arrived then draws its first frame, and
  /// those after, from copies at their sizes instead of stretching.
  void MakeCopiesInNextFrame() { eagerNext_ = true; }
  /// Starts a frame for the resized copies: ones not asked for in a while are dropped.
  void NextFrame();
  /// Resized copies held.
  size_t resizedCount() const;
  /// Bytes of pixels the cache holds: its textures, their kept pixels and the resized copies.
  size_t bytes() const;

  /// True when `path` was asked for and fell back to the placeholder.
  bool IsMissing(const std::string& path) const;
  SDL_Texture* placeholder() const { return placeholder_.texture; }
  /// Number of textures loaded (placeholders included).
  size_t size() const;
  /// Textures decoded on first draw rather than by Preload (each one a hitch in the frame).
  size_t lateLoads() const { return lateLoads_; }
  /// Readies the textures the engine asked to have ready (RenderSystem::WarmTextures), in order:
  /// a worker thread decodes them a few at a time while the frames go on, and each call uploads
  /// the decoded ones here, on the calling (main) thread, until `budgetMs` milliseconds are spent
  /// (at least one when any is decoded). Never waits for the worker. Returns how many it uploaded.
  /// Pictures decoded for a density that has changed since are dropped (the scene's load
  /// preloads whatever is still missing).
  int Warm(RenderSystem& render, double budgetMs);
  /// True while textures asked for are being decoded or wait for their upload.
  bool warming() const {
#ifdef __EMSCRIPTEN__
    if (page_ && page_->pending() > 0) return true;
#endif
    return warm_ != nullptr;
  }
  /// Largest accepted image side; bigger images count as broken (they would exhaust memory).
  static constexpr int kMaxSide = 8192;
  /// Pictures up to this many pixels keep their pixels for resized copies (see TextureInfo::pixels).
  static constexpr long long kKeptPixels = 512LL * 512;
  /// Opaque pictures larger than kKeptPixels (walls, floors, skies) held at 16 bits a pixel,
  /// dithered: half their memory and the picture the same to the eye (on by default). SDL's own
  /// copy of a 16-bit picture into a 32-bit screen is a conversion several times slower than the
  /// plain copy; DrawListRenderer expands them into a software target itself, at about the cost
  /// of that copy. Only where the renderer holds RGB565 textures as they are (the software one
  /// does). Set before any texture loads.
  void SetSixteenBitWalls(bool on) { sixteenBitWalls_ = on && packedHeld_; }
  /// The format opaque pictures are uploaded in: the format of the pixels the renderer draws into,
  /// so that their copies need no conversion. Only XRGB8888 (SDL_PIXELFORMAT_RGB888) is taken
  /// besides ARGB8888; anything else keeps ARGB8888. Found by the constructor for a software
  /// renderer drawing a window; set before any texture loads.
  void SetOpaqueFormat(Uint32 format);
  Uint32 opaqueFormat() const { return opaqueFormat_; }

 private:
  struct Decoded;
  struct WarmBatch;
  /// The file to read for `path` at variant density `density` (thread-safe: reads the disk only).
  std::string FileFor(const std::string& path, int density, bool& variant) const;
  /// Reads and converts `path` for variant `density` resampled to `pixelsPerUnit` (0: as it is).
  /// Thread-safe for files; runtime pictures only on the main thread.
  Decoded Decode(const std::string& path, int density, int pixelsPerUnit) const;
  /// An opaque wall or floor at 16 bits a pixel when that is asked for (SetSixteenBitWalls).
  void PackWall(Decoded& d) const;
  /// Waits for the warm batch in flight, if any, and drops what it decoded.
  void DropWarm();
  void Upload(uint32_t id, Decoded& d);
  /// A static texture of `s`'s pixels; an opaque one in opaqueFormat_ where that differs.
  SDL_Texture* MakeTexture(SDL_Surface* s, bool opaque) const;
  SDL_Texture* StreamingCopy(SDL_Surface* s, Uint32 format, int bytes) const;
  TextureInfo MakePlaceholder();
  void Release();
  void Release(TextureInfo& t);

  struct ResizedKey {
    uint32_t id;
    int x, y, w, h, width, height, flip;
    int turn = 0;  // tenths of a degree, clockwise (in steps of five)
    bool operator==(const ResizedKey&) const = default;
  };
  struct ResizedHash {
    size_t operator()(const ResizedKey& k) const;
  };
  struct ResizedEntry {
    SDL_Texture* texture = nullptr;
    long firstAsked = 0, lastAsked = 0;  // the run of frames it has been asked for
    int boxW = 0, boxH = 0;              // the texture's size
    int frames = 0;                      // frames it has been asked on since it was made
  };
  void ReleaseResized();
  /// The entry for `key`, noting that this frame asked for it; `make` is set when its copy (of
  /// `pixels` pixels) is to be made now: asked for three frames running, within this frame's
  /// allowance. nullptr for a picture whose pixels are not kept.
  ResizedEntry* Ask(const ResizedKey& key, long long pixels, bool& make);
  /// `src` of texture `id`'s kept pixels at `width` x `height`, mirrored (a new surface or null).
  SDL_Surface* MakeResized(uint32_t id, const SDL_Rect& src, int width, int height,
                           SDL_RendererFlip flip) const;
  /// Counts a copy just made (taking `since` as when its making began) against the frame's allowance.
  void CountMade(long long pixels, double ms);

  SDL_Renderer* renderer_;
  std::filesystem::path root_;
  std::unordered_map<ResizedKey, ResizedEntry, ResizedHash> resized_;
  long frame_ = 0;
  int madeThisFrame_ = 0;
  long long pixelsMadeThisFrame_ = 0;
  bool eagerNext_ = false, eager_ = false;
  double eagerMs_ = 0;                 // spent making copies at once in this frame
  std::vector<TextureInfo> textures_;  // by TextureIds id
  TextureInfo placeholder_;
  int density_ = 0;
  int pixelsPerUnit_ = 0;
  bool sixteenBitWalls_ = true;
  bool packedHeld_ = true;  // the renderer holds RGB565 textures as they are
  bool software_ = false;   // SDL's software renderer: see-through textures are streaming ones
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
  size_t lateLoads_ = 0;
  std::unique_ptr<WarmBatch> warm_;  // the batch the worker decodes or that waits for upload
  /// The decoders beside the main thread, made with the cache and kept as long as it lives: each
  /// keeps its one malloc arena for every scene change (a thread made per load takes one anew,
  /// and the arenas' free space stayed after a tour). A page has none running (a job runs in place).
  static constexpr int kDecoders = 3;
  std::array<eng::WorkerThread, kDecoders> decoders_{eng::WorkerThread(eng::WorkerThread::kUntilDestroyed),
                                                     eng::WorkerThread(eng::WorkerThread::kUntilDestroyed),
                                                     eng::WorkerThread(eng::WorkerThread::kUntilDestroyed)};
  std::vector<uint32_t> letGo_;  // marked by KeepOnlyLater, the next to go last
  bool trimDue_ = false;         // all marked have gone: the freed heap goes back next
#ifdef __EMSCRIPTEN__
  /// Warm in a page: the browser's decoder reads the pictures in the page's workers.
  int WarmInPage(RenderSystem& render, double budgetMs);
  /// Hands picture `id` (at `path`) to the page's workers for the current density; false when it
  /// is to be decoded here (no workers, not a PNG of an allowed size).
  bool StartInPage(uint32_t id, const std::string& path);
  /// SetPixelsPerUnit in a page: the loaded pictures are decoded again by the workers and keep
  /// drawing until then. False when there are no workers.
  bool RefreshInPage(int density, int pixelsPerUnit);
  std::unique_ptr<PageDecoder> page_;
  std::unordered_set<uint32_t> refreshing_;  // loaded at an older density, decoded again
  bool accelerated_ = false;  // the renderer draws stretched and turned textures itself (WebGL)
#endif
};

}  // namespace eng::sdl
