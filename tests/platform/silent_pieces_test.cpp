// Every piece a child can see in a shipped room answers a tap with a sound or a motion, unless it
// is one of the few surfaces a tap is meant to pass over (listed below, each with its reason).
//
// The probe walks each room from its left end to its right end at 16:9. At each camera place it
// takes the frame's draw list and finds, for every piece drawn there, one point where that piece
// shows: a pixel of its own picture that is not see-through and that nothing drawn over it
// (another piece, the character bar, a screen button) hides. It then loads the room afresh with
// the same random seed, taps that point once and watches 40 frames; an untouched run from the same
// start is the comparison. A piece whose tap changes no drawn item in any of those frames and
// starts no sound is silent. Silent pieces not on the allow-list fail the test, by path, with the
// point that was tapped; an allow-list entry that no silent piece matches any more fails too, so
// the list stays short and true.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/input/CameraController.h"
#include "game/shell/BuildList.h"
#include "tests/harness/Harness.h"
#include "tests/harness/InputHelpers.h"
#include "tests/platform/PlatformTestUtil.h"

namespace eng::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The surfaces a tap passes over
// ---------------------------------------------------------------------------------------------

/// A piece that may stay quiet under a tap: `path` is the start of its object path in `scene`
/// ("*" for every room).
struct QuietPiece {
  const char* scene;
  const char* path;
};

const QuietPiece kQuiet[] = {
    // Surfaces a swipe starts on (the sky, the lawn, walls, floors): they move the view, not a tap.
    {"*", "/Background"},
    {"2.Exterior", "/Path"},
    {"2.Exterior", "/House/Left"},
    {"2.Exterior", "/House/Right"},
    {"2.Exterior", "/Garage/FrontLeft"},  // the garage's front walls: its shutter answers
    {"2.Exterior", "/Garage/FrontRight"},
    // Ground a tool works: the shovel digs the mud patches, the seed bags sow and the can waters them.
    {"2.Exterior", "/Patch1"},
    {"2.Exterior", "/Patch2"},
    {"2.Exterior", "/Patch3"},
    // Waiting for a repair: the start marker on each answers, and starts its game, until it is mended.
    {"2.Exterior", "/Windows/RepairWindow/Crack"},
    {"2.Exterior", "/Windows/PlantWindow"},
    {"6.Garage", "/Room/Car"},
    // The frame of something whose working parts sit in it and answer: the sink's tap, the
    // counter's cupboards and oven, the vending machine's window and button, the curtains on their
    // rod, the mirror on its nail, the sheet on the drawing board (the pencil and the eraser).
    {"3.KitchenLiving", "/Kitchen/Sink"},
    {"3.KitchenLiving", "/Kitchen/Counter"},
    {"6.Garage", "/Vending/Machine"},
    {"4.BedRoom", "/Bedroom/Window/Rod"},
    {"7.Bathroom", "/Bathroom/MirrorNail"},
    {"4.BedRoom", "/DrawingDesk/Board"},
    // Answering something other than a bare tap: the desk lamp's head creaks and follows a drag
    // (its arm and its light do not take one), the flipping card and the night star move on their
    // own.
    {"4.BedRoom", "/DrawingDesk/DeskLamp"},
    {"4.BedRoom", "/DrawingDesk/FlipCard"},
    {"4.BedRoom", "/DrawingDesk/NightStar"},
};

bool Allowed(const std::string& scene, const std::string& path, const QuietPiece& q) {
  if (std::string(q.scene) != "*" && scene != q.scene) return false;
  const std::string prefix = q.path;
  return path.compare(0, prefix.size(), prefix) == 0 &&
         (path.size() == prefix.size() || path[prefix.size()] == '/');
}

// ---------------------------------------------------------------------------------------------
// Where a piece shows
// ---------------------------------------------------------------------------------------------

/// The alpha channel of a built picture, read once per texture.
class Alphas {
 public:
  /// The alpha (0..1) of `texture` at texture coordinate `uv` ((0,0) top-left); 1 for a flat colour,
  /// 0 when the picture cannot be read (so a piece without pixels is never taken as showing).
  float At(const std::string& texture, Vec2 uv) {
    if (texture.empty()) return 1;
    auto it = cache_.find(texture);
    if (it == cache_.end()) it = cache_.emplace(texture, Read(texture)).first;
    const Picture& p = it->second;
    if (p.w == 0) return 0;
    const int x = std::clamp(static_cast<int>(uv.x * p.w), 0, p.w - 1);
    const int y = std::clamp(static_cast<int>(uv.y * p.h), 0, p.h - 1);
    return p.alpha[static_cast<size_t>(y) * p.w + x] / 255.0f;
  }

 private:
  struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
  };
  static Picture Read(const std::string& texture) {
    Picture p;
    const std::string file = (AssetDatabase::BuildDir() / texture).string();
    SDL_Surface* img = IMG_Load(file.c_str());
    if (!img) {
      ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
      return p;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    if (!rgba) return p;
    p.w = rgba->w, p.h = rgba->h;
    p.alpha.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y) {
      const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < p.w; ++x) p.alpha[static_cast<size_t>(y) * p.w + x] = row[x * 4 + 3];
    }
    SDL_FreeSurface(rgba);
    return p;
  }
  std::unordered_map<std::string, Picture> cache_;
};

/// Where `p` falls in the quad `item` as (s, t) from its bottom-left corner; false outside it.
bool InQuad(const DrawItem& item, Vec2 p, float& s, float& t) {
  const Vec2 o = item.corners[0], a = item.corners[1] - o, b = item.corners[3] - o, d = p - o;
  const float det = a.x * b.y - a.y * b.x;
  if (std::fabs(det) < 1e-9f) return false;
  s = (d.x * b.y - d.y * b.x) / det;
  t = (a.x * d.y - a.y * d.x) / det;
  return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

/// How opaque `item` draws at `p` (`p` in the item's own space: world units, or screen pixels for
/// screen-space items).
float OpacityAt(Alphas& alphas, const DrawItem& item, Vec2 p) {
  if (item.primitive != DrawPrimitive::quad || item.color.a <= 0.01f) return 0;
  float s = 0, t = 0;
  if (!InQuad(item, p, s, t)) return 0;
  const Vec2 uv = item.uv[0] + (item.uv[1] - item.uv[0]) * s + (item.uv[3] - item.uv[0]) * t;
  return item.color.a * alphas.At(item.texture, uv);
}

/// One piece to tap: its object's path and a world point where it shows.
struct Target {
  std::string path;
  Vec2 point{0, 0};
};

/// For every piece drawn by a sprite renderer in the current draw list, a point inside the view
/// where it shows on top, nearest its middle; pieces hidden everywhere are left out.
std::vector<Target> ShowingPieces(Engine& engine, Alphas& alphas) {
  const DrawList& list = engine.render().BuildDrawList();
  const Camera* cam = Camera::main();
  const Vec3 lo = cam->ScreenToWorldPoint({0, 0, 0});
  const Vec3 hi = cam->ScreenToWorldPoint(
      {static_cast<float>(engine.config().screenWidth), static_cast<float>(engine.config().screenHeight), 0});
  const Vec2 viewMin{lo.x, lo.y}, viewMax{hi.x, hi.y};
  const auto items = list.items();
  std::vector<Target> out;
  std::set<const SceneObject*> done;
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const auto* sr = dynamic_cast<const SpriteRenderer*>(item.source);
    if (!sr || item.screenSpace || item.primitive != DrawPrimitive::quad) continue;
    const SceneObject* owner = sr->gameObject();
    if (done.count(owner)) continue;
    // Points of a 9 x 9 grid over the quad, nearest the middle first.
    std::vector<std::pair<float, float>> grid;
    for (int u = 0; u < 9; ++u)
      for (int v = 0; v < 9; ++v) grid.emplace_back(0.06f + 0.11f * u, 0.06f + 0.11f * v);
    std::stable_sort(grid.begin(), grid.end(), [](auto l, auto r) {
      return std::hypot(l.first - 0.5f, l.second - 0.5f) < std::hypot(r.first - 0.5f, r.second - 0.5f);
    });
    for (auto [s, t] : grid) {
      const Vec2 o = item.corners[0];
      const Vec2 p = o + (item.corners[1] - o) * s + (item.corners[3] - o) * t;
      // Half a unit inside the view: a finger at the very edge is not a fair tap.
      if (p.x < viewMin.x + 0.5f || p.x > viewMax.x - 0.5f || p.y < viewMin.y + 0.5f ||
          p.y > viewMax.y - 0.5f)
        continue;
      if (OpacityAt(alphas, item, p) < 0.5f) continue;
      const Vec3 screen = cam->WorldToScreenPoint({p.x, p.y, 0});
      bool hidden = false;
      for (size_t j = i + 1; j < items.size() && !hidden; ++j) {
        const DrawItem& over = items[j];
        if (!over.screenSpace && dynamic_cast<const SpriteRenderer*>(over.source) == nullptr) continue;
        const Vec2 q = over.screenSpace ? Vec2{screen.x, screen.y} : p;
        hidden = OpacityAt(alphas, over, q) >= 0.5f;
      }
      if (hidden) continue;
      out.push_back({owner->Path(), p});
      done.insert(owner);
      break;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// What a tap changes
// ---------------------------------------------------------------------------------------------

/// One frame as drawn: a hash of every item's picture, place, colour and order.
uint64_t FrameHash(const DrawList& list) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](int64_t v) {
    h ^= static_cast<uint64_t>(v);
    h *= 1099511628211ull;
  };
  auto q = [](float f) { return static_cast<int64_t>(std::lround(f * 1000.0f)); };
  for (const DrawItem& it : list) {
    mix(static_cast<int64_t>(std::hash<std::string>{}(it.texture)));
    mix(it.screenSpace);
    mix(it.key.layer);
    mix(it.key.order);
    for (const Vec2& c : it.corners) mix(q(c.x)), mix(q(c.y));
    mix(q(it.color.r)), mix(q(it.color.g)), mix(q(it.color.b)), mix(q(it.color.a));
    for (const DrawVertex& v : it.vertices) mix(q(v.position.x)), mix(q(v.position.y));
  }
  return h;
}

/// What a run shows and plays: one hash per frame and the clips started.
struct Watched {
  std::vector<uint64_t> frames;
  std::map<std::string, int, std::less<>> sounds;
  bool operator==(const Watched&) const = default;
};

constexpr int kWatchFrames = 40;
constexpr uint32_t kSeed = 4242;
constexpr float kSettle = 2.0f;  // past the arrival: the greeting, the bar tucking itself away

class SilentPiecesTest : public EngineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  /// The room loaded afresh with the same seed, settled and looked at from camera place `x`.
  void Fresh(float x) {
    Random::Seed(kSeed);
    ASSERT_TRUE(E().scenes().LoadSceneNow(GetParam())) << GetParam();
    Seconds(kSettle);
    SceneObject* cam = Camera::main()->gameObject();
    cam->SetPosition({x, cam->position().y, cam->position().z});
    Frames(1);
  }
  /// Loads the room, taps `at` (or nothing) and records what follows.
  Watched Watch(float x, const Vec2* at) {
    Fresh(x);
    E().audio().ResetPlayCounts();
    Watched run;
    for (int f = 0; f < kWatchFrames; ++f) {
      if (at && f == 0) TouchDownWorld(Vec3{at->x, at->y, 0});
      if (at && f == 2) TouchUpWorld(Vec3{at->x, at->y, 0});
      Frames(1);
      run.frames.push_back(FrameHash(E().render().BuildDrawList()));
    }
    run.sounds = E().audio().PlayCounts();
    return run;
  }
};

TEST_P(SilentPiecesTest, EveryPieceShowingAnswersATap) {
  const std::string scene = GetParam();
  E().SetScreenSize(1280, 720);
  game::InstallGame(E());
  Alphas alphas;

  // The camera places from the room's left end to its right end, most of a view apart.
  Fresh(0);
  auto* scroller = Camera::main()->gameObject()->GetComponent<game::CameraController>();
  std::vector<float> places{Camera::main()->gameObject()->position().x};
  if (scroller && scroller->maximum_CameraX > scroller->minimum_CameraX) {
    places.clear();
    const float step = 0.8f * 2 * Camera::main()->orthographicSize * Camera::main()->aspect();
    for (float x = scroller->minimum_CameraX; x < scroller->maximum_CameraX; x += step) places.push_back(x);
    places.push_back(scroller->maximum_CameraX);
  }

  std::set<std::string> probed;
  std::vector<std::string> silent;
  std::vector<bool> allowUsed(std::size(kQuiet), false);
  int taps = 0;
  for (float x : places) {
    Fresh(x);
    const std::vector<Target> targets = ShowingPieces(E(), alphas);
    const Watched still = Watch(x, nullptr);
    ASSERT_EQ(Watch(x, nullptr), still)
        << scene << " at camera x " << x
        << ": two untouched runs from the same start differ, so a tap's answer "
           "cannot be told from the room's own life";
    for (const Target& t : targets) {
      if (!probed.insert(t.path).second) continue;
      ++taps;
      const Watched tapped = Watch(x, &t.point);
      if (getenv("SILENT_PIECES_VERBOSE")) {
        std::string what;
        for (auto& [clip, n] : tapped.sounds) what += " " + clip;
        printf("%s (%.2f, %.2f)%s%s\n", t.path.c_str(), t.point.x, t.point.y,
               tapped.frames != still.frames ? " moves" : "", what.c_str());
      }
      if (tapped != still) continue;
      bool allowed = false;
      for (size_t q = 0; q < std::size(kQuiet); ++q)
        if (Allowed(scene, t.path, kQuiet[q])) allowed = true, allowUsed[q] = true;
      if (!allowed) {
        char where[160];
        std::snprintf(where, sizeof where, " (tapped at %.2f, %.2f with the camera at x %.2f; ", t.point.x,
                      t.point.y, x);
        const SceneObject* press = E().physics().PressTargetAt(t.point);
        silent.push_back(t.path + where +
                         (press ? "a collider press there goes to " + press->Path() : "no collider there") +
                         ")");
      }
    }
  }
  EXPECT_GT(taps, 0) << scene << ": no piece was found showing";
  std::string list;
  for (const std::string& s : silent) list += "\n  " + s;
  EXPECT_TRUE(silent.empty()) << scene << ": " << silent.size() << " of " << taps
                              << " pieces answer a tap with neither a sound nor a motion:" << list;
  for (size_t q = 0; q < std::size(kQuiet); ++q)
    if (!allowUsed[q] && (std::string(kQuiet[q].scene) == scene))
      ADD_FAILURE() << "the quiet list names " << kQuiet[q].path << " in " << scene
                    << ", but no silent piece there matches it any more: take it off the list";
}

INSTANTIATE_TEST_SUITE_P(ShippedRooms, SilentPiecesTest, ::testing::ValuesIn(game::ShippedPlayScenes()),
                         RoomTestName);

}  // namespace
}  // namespace eng::test
