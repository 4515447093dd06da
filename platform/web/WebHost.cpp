#include "platform/web/WebHost.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIRect.h"
#include "platform/web/WebSystem.h"

namespace eng::web {

namespace {

// clang-format off: JavaScript
EM_JS(void, PageWriteBack, (), {
  // One write-back at a time; a change meanwhile asks for another once it is done.
  if (Module.playhouseSyncing) {
    Module.playhouseSyncAgain = true;
    return;
  }
  Module.playhouseSyncing = true;
  FS.syncfs(
      false, function(err) {
        Module.playhouseSyncing = false;
        if (err)
          console.warn("playhouse: settings not written back: " + err);
        else
          Module.playhouseWrittenBack = (Module.playhouseWrittenBack || 0) + 1;
        if (Module.playhouseSyncAgain) {
          Module.playhouseSyncAgain = false;
          _playhouse_write_back();
        }
      });
});
// clang-format on

// clang-format off: JavaScript
// Milliseconds the page spent in WebGL's texture uploads since the last call (the page's upload
// wrapper counts them): the part of a frame that waits for the browser's GPU side.
EM_JS(double, PageUploadMs, (), {
  var ms = Module.playhouseUploadMs || 0;
  Module.playhouseUploadMs = 0;
  return ms;
});
// clang-format on

// clang-format off: JavaScript
EM_JS(void, PageGameEnded, (int code), {
  if (Module["onGameEnd"]) Module["onGameEnd"](code);
});
// clang-format on

struct Host {
  std::unique_ptr<sdl::GameRunner> runner;
  std::string dataDir;
  std::string dataSignature;
  std::vector<double> frameMs;     // CPU time of each frame since the page last read them
  std::vector<double> intervalMs;  // time from the start of the frame before, the same frames
  std::vector<double> uploadMs;    // of each frame's CPU time, the time in WebGL's texture uploads
  std::vector<std::pair<size_t, std::string>> scenes;  // the scene from that frame on (an index into frameMs)
  std::string sceneShown;                              // the scene of the last frame
  double lastStart = 0;
  long frames = 0;
  double startMs = 0, firstFrameMs = 0;
  std::string text;  // what the last export returned
};
Host* g_host = nullptr;
std::function<void(const std::string&)> g_changeScene;

/// Names, sizes and times of the files in the data folder: it changes whenever one is written.
std::string SignatureOf(const std::string& dir) {
  std::string sig;
  DIR* d = opendir(dir.c_str());
  if (!d) return sig;
  std::vector<std::string> lines;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (stat((dir + "/" + name).c_str(), &st) != 0) continue;
    lines.push_back(name + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtime) + ":" +
                    std::to_string(st.st_mtim.tv_nsec));
  }
  closedir(d);
  std::sort(lines.begin(), lines.end());
  for (const std::string& l : lines) sig += l + "\n";
  return sig;
}

void WriteBackIfChanged(Host& h) {
  if (h.dataDir.empty()) return;
  std::string sig = SignatureOf(h.dataDir);
  if (sig == h.dataSignature) return;
  h.dataSignature = std::move(sig);
  PageWriteBack();
}

void OneFrame(void*) {
  Host& h = *g_host;
  PageUploadMs();  // what came between frames is not this frame's
  const double t0 = emscripten_get_now();
  const bool goOn = h.runner->Frame();
  const double t1 = emscripten_get_now();
  const double upload = PageUploadMs();
  if (h.frames == 0) h.firstFrameMs = t1;
  ++h.frames;
  if (h.frameMs.size() < 100000) {
    h.frameMs.push_back(t1 - t0);
    h.intervalMs.push_back(h.lastStart > 0 ? t0 - h.lastStart : 0);
    h.uploadMs.push_back(upload);
    if (Engine* e = h.runner->engine()) {
      const std::string& name = e->scenes().GetActiveScene().name;
      if (name != h.sceneShown || h.scenes.empty()) h.scenes.emplace_back(h.frameMs.size() - 1, name);
      h.sceneShown = name;
    }
  }
  h.lastStart = t0;
  WriteBackIfChanged(h);
  if (goOn) return;
  emscripten_cancel_main_loop();
  const int code = h.runner->Finish();
  WriteBackIfChanged(h);
  PageGameEnded(code);
}

}  // namespace

void SetSceneChanger(std::function<void(const std::string& scene)> change) {
  g_changeScene = std::move(change);
}

int RunInPage(sdl::AppOptions options, sdl::GameHooks hooks) {
  g_host = new Host();  // lives as long as the page
  g_host->startMs = emscripten_get_now();
  g_host->dataDir = options.dataDir;
  hooks.makeSystem = [](bool) { return std::make_unique<WebSystem>(); };
  g_host->runner = std::make_unique<sdl::GameRunner>(std::move(options), std::move(hooks));
  if (!g_host->runner->Start()) {
    const int code = g_host->runner->Finish();
    PageGameEnded(code);
    return code;
  }
  g_host->dataSignature = SignatureOf(g_host->dataDir);
  // Frames at the browser's own pace (its animation frames); main returns and the page lives on.
  emscripten_set_main_loop_arg(OneFrame, nullptr, 0, false);
  return 0;
}

}  // namespace eng::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void playhouse_write_back() { eng::web::PageWriteBack(); }

/// The state dump of the running game as JSON text (empty when no run is on).
EMSCRIPTEN_KEEPALIVE const char* playhouse_state() {
  using eng::web::g_host;
  if (!g_host || !g_host->runner || !g_host->runner->engine()) return "";
  g_host->text = eng::StateDump::Build(*g_host->runner->engine()).dump();
  return g_host->text.c_str();
}

/// Frames run, the screen's size in pixels, the fingers down, the renderer and when the first
/// frame drew.
EMSCRIPTEN_KEEPALIVE const char* playhouse_info() {
  using eng::web::g_host;
  if (!g_host) return "{}";
  nlohmann::ordered_json j;
  j["frames"] = g_host->frames;
  j["firstFrameMs"] = g_host->firstFrameMs;
  j["startMs"] = g_host->startMs;
  if (eng::Engine* e = g_host->runner ? g_host->runner->engine() : nullptr) {
    j["width"] = e->screenWidth();
    j["height"] = e->screenHeight();
    j["touches"] = e->input().touchCount();  // fingers on the screen, as the game has them
  }
  std::string renderer;
  if (SDL_Window* w = SDL_GetWindowFromID(1)) {
    SDL_RendererInfo info;
    if (SDL_Renderer* r = SDL_GetRenderer(w); r && SDL_GetRendererInfo(r, &info) == 0) renderer = info.name;
  }
  j["renderer"] = renderer;
  g_host->text = j.dump();
  return g_host->text.c_str();
}

/// The CPU milliseconds of every frame since the last call, the time between their starts, the
/// part of each spent in WebGL's texture uploads and the scene each ran in, as JSON {"cpu": [...],
/// "interval": [...], "upload": [...], "scenes": [[first frame, name], ...]} (read and cleared;
/// the scenes list starts with the scene of the first frame returned).
EMSCRIPTEN_KEEPALIVE const char* playhouse_frame_times() {
  using eng::web::g_host;
  if (!g_host) return "{}";
  nlohmann::json scenes = nlohmann::json::array();
  for (const auto& [frame, name] : g_host->scenes) scenes.push_back({frame, name});
  g_host->text = nlohmann::json{
      {"cpu", g_host->frameMs},
      {"interval", g_host->intervalMs},
      {"upload", g_host->uploadMs},
      {"scenes",
       scenes}}.dump();
  g_host->frameMs.clear();
  g_host->intervalMs.clear();
  g_host->uploadMs.clear();
  g_host->scenes.clear();
  return g_host->text.c_str();
}

/// Where the active object named `name` is on the screen, as JSON {x, y, w, h} in screen pixels
/// (origin bottom-left; w and h the screen's size): a UI element's rectangle centre, else its
/// position through the main camera; "null" when there is none. For the page's tests.
EMSCRIPTEN_KEEPALIVE const char* playhouse_where(const char* name) {
  using eng::web::g_host;
  eng::Engine* e = g_host && g_host->runner ? g_host->runner->engine() : nullptr;
  if (!e || !name) return "null";
  const eng::SceneObject* o = e->FindObject(name);
  if (!o) return "null";
  eng::Vec2 at;
  if (o->GetComponent<eng::UIRect>()) {
    at = eng::UIRect::ScreenRectOf(o).center();
  } else if (eng::Camera* cam = eng::Camera::main()) {
    const eng::Vec3 p = cam->WorldToScreenPoint(o->position());
    at = {p.x, p.y};
  } else {
    return "null";
  }
  nlohmann::ordered_json j{{"x", at.x}, {"y", at.y}, {"w", e->screenWidth()}, {"h", e->screenHeight()}};
  g_host->text = j.dump();
  return g_host->text.c_str();
}

/// Goes to the scene `name` as a door would (through the loading screen, between frames); for the
/// page's tests and benchmarks, which visit every scene in one page.
EMSCRIPTEN_KEEPALIVE void playhouse_goto(const char* name) {
  using eng::web::g_host;
  eng::Engine* e = g_host && g_host->runner ? g_host->runner->engine() : nullptr;
  if (!e || !name) return;
  if (eng::web::g_changeScene)
    eng::web::g_changeScene(name);
  else
    e->scenes().LoadScene(name);
}

/// The picture file `file` decoded on this thread by SDL2_image, as the game decodes without the
/// page's workers: JSON {w, h, mean: [a, r, g, b]}, the colours premultiplied by their alpha (so
/// what see-through pixels hold does not count), "null" when it cannot be read. For the page's
/// test, which compares the workers' pictures with it.
EMSCRIPTEN_KEEPALIVE const char* playhouse_picture_means(const char* file) {
  using eng::web::g_host;
  if (!g_host || !file) return "null";
  SDL_Surface* img = IMG_Load(file);
  SDL_Surface* s = img ? SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (img) SDL_FreeSurface(img);
  if (!s) return "null";
  double sum[4] = {};
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const double a = (row[x] >> 24) & 0xff;
      sum[0] += a;
      for (int c = 1; c < 4; ++c) sum[c] += ((row[x] >> (24 - 8 * c)) & 0xff) * a / 255.0;
    }
  }
  const double n = static_cast<double>(s->w) * s->h;
  g_host->text =
      nlohmann::json{{"w", s->w}, {"h", s->h}, {"mean", {sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n}}}
          .dump();
  SDL_FreeSurface(s);
  return g_host->text.c_str();
}

/// The back key, as the browser's back gesture or button gives it.
EMSCRIPTEN_KEEPALIVE void playhouse_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
  }
}
}
