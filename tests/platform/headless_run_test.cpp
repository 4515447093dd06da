// The game loop run headless: screenshots, recordings and replays, state dumps, bad input.
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "platform/sdl/DemoScene.h"
#include "platform/sdl/GameRunner.h"
#include "platform/sdl/InputRecording.h"
#include "tests/platform/PlatformTestUtil.h"

namespace eng::test {
namespace {

// A file that cannot be opened reads as an empty string, so callers comparing two files must first
// check that one is not empty. Binary mode keeps the bytes as written.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The start hook ignores the scene name and builds the demo in code, so these runs need no scene
// files. Returning true tells the runner that a scene is up.
sdl::GameHooks DemoHooks() {
  sdl::GameHooks h;
  h.startScene = [](Engine& e, const std::string&) {
    sdl::DemoScene::Build(e);
    return true;
  };
  return h;
}

// sizeGiven marks the size as asked for; the replay test clears it to let the recorded size win.
sdl::AppOptions Headless(int w, int h) {
  sdl::AppOptions o;
  o.headless = true;
  o.width = w;
  o.height = h;
  o.sizeGiven = true;
  return o;
}

// Queues a left-button or motion event in SDL's coordinates, with y counted down from the top.
// Motion and button events keep x and y in different union members, so the type decides which are
// filled.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it.
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Returns a pointer into the dump, valid only while the dump lives, or null when no object has
// that path. The dump must have an "objects" entry, since reading a const json does not add one.
const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

class HeadlessRunTest : public ::testing::Test {
 protected:
  // Tests here search or count log lines, so lines left by an earlier test must go.
  void SetUp() override { Log::Clear(); }
  TempDir dir;
};

TEST_F(HeadlessRunTest, ScreenshotHasTheAskedSizeAndShowsTheScene) {
  struct Case {
    int w, h;
  } cases[] = {{320, 200}, {123, 77}};
  for (const Case& c : cases) {
    sdl::AppOptions o = Headless(c.w, c.h);
    o.frames = 3;
    o.screenshot = dir / ("shot" + std::to_string(c.w) + ".png");
    sdl::GameRunner runner(o, DemoHooks());
    ASSERT_EQ(runner.Run(), 0);
    EXPECT_EQ(runner.framesRun(), 3);
    EXPECT_GT(runner.lastStats().items, 5u);
    SDL_Surface* img = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    // PixelAt reads four bytes per pixel in RGBA order, while a loaded PNG may have another
    // layout.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, c.w);
    EXPECT_EQ(rgba->h, c.h);
    std::set<uint32_t> colours;
    // Every third pixel in each direction is enough: 320 x 200 still gives 107 x 67 samples.
    // Colours are packed without alpha, so the set counts distinct RGB values.
    for (int y = 0; y < rgba->h; y += 3)
      for (int x = 0; x < rgba->w; x += 3) {
        Rgba p = PixelAt(rgba, x, y);
        colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | uint32_t(p.b));
      }
    SDL_FreeSurface(rgba);
    // Sky, ground, house, sun, rainbow, toy: far more than one colour.
    EXPECT_GE(colours.size(), 5u) << c.w << "x" << c.h;
  }
}

// Records a run with a mouse drag, replays it, and compares the state dumps and the two recordings
// byte for byte. It then checks the recording's entries and where the seed comes from.
TEST_F(HeadlessRunTest, ReplayOfARecordingGivesTheSameState) {
  // First run: a drag pushed through SDL's queue, as a real mouse would arrive.
  sdl::AppOptions first = Headless(320, 180);
  first.frames = 40;
  first.record = dir / "input.txt";
  first.dumpState = dir / "first.json";
  sdl::GameHooks hooks = DemoHooks();
  hooks.beforeFrame = [](Engine&, long frame) {
    if (frame == 5) PushMouse(SDL_MOUSEBUTTONDOWN, 250, 60);
    // Frames 6 to 24 give 19 moves, from (246, 66) to (174, 84); the release at frame 25 lands on
    // the next point of that line, (170, 85).
    if (frame > 5 && frame < 25) PushMouse(SDL_MOUSEMOTION, 250 - (frame - 5) * 4, 60 + frame);
    if (frame == 25) PushMouse(SDL_MOUSEBUTTONUP, 170, 85);
  };
  ASSERT_EQ(sdl::GameRunner(first, hooks).Run(), 0);

  // Second run: only the recording drives it, for as many frames as it says.
  sdl::AppOptions second = Headless(320, 180);
  second.sizeGiven = false;
  second.width = 640;  // the recorded size wins over the default
  second.replay = first.record;
  second.record = dir / "again.txt";
  second.dumpState = dir / "second.json";
  sdl::GameRunner replay(second, DemoHooks());
  ASSERT_EQ(replay.Run(), 0);
  EXPECT_EQ(replay.framesRun(), 40);

  const std::string a = ReadFile(first.dumpState), b = ReadFile(second.dumpState);
  // Two missing dumps would both read as empty and compare equal.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_EQ(ReadFile(first.record), ReadFile(second.record));

  // The drag was recorded at its frames, flipped to the bottom-left origin at pixel centres,
  // and the run's length closes the file.
  std::string error;
  auto rec = sdl::InputRecording::Load(first.record, error);
  ASSERT_TRUE(rec) << error;
  const auto& entries = rec->entries();
  // That makes 24 entries: seed at 0, size at 1, press at 2, moves at 3 to 21, release at 22 and
  // end at 23.
  ASSERT_EQ(entries.size(), 1u + 1 + 1 + 19 + 1 + 1);  // seed, size, down, 19 moves, up, end
  EXPECT_EQ(entries.front().kind, sdl::InputRecording::Entry::Kind::seed);
  EXPECT_EQ(entries[1].kind, sdl::InputRecording::Entry::Kind::size);
  EXPECT_EQ(entries[2].frame, 5);
  EXPECT_EQ(entries[2].event.type, InputEvent::Type::MouseDown);
  // The press at (250, 60) becomes 250 + 0.5 across and 180 - 60.5 = 119.5 up.
  EXPECT_EQ(entries[2].event.position, Vec2(250.5f, 119.5f));
  EXPECT_EQ(entries[22].frame, 25);
  EXPECT_EQ(entries[22].event.type, InputEvent::Type::MouseUp);
  // The replay ran on the seed the recording kept (its own recording says so, above); a fresh run
  // takes another one from the system, and --seed fixes it.
  sdl::AppOptions third = Headless(320, 180);
  third.frames = 2;
  third.record = dir / "third.txt";
  ASSERT_EQ(sdl::GameRunner(third, DemoHooks()).Run(), 0);
  auto other = sdl::InputRecording::Load(third.record, error);
  // A recording may lack a seed, so both are checked before being dereferenced.
  ASSERT_TRUE(other && other->seed() && rec->seed()) << error;
  EXPECT_NE(*other->seed(), *rec->seed()) << "two runs, two seeds from the system";
  // This run writes to the same file as the last one, so the recording has to be loaded again
  // afterwards.
  third.seedGiven = true;
  third.seed = 77;
  ASSERT_EQ(sdl::GameRunner(third, DemoHooks()).Run(), 0);
  other = sdl::InputRecording::Load(third.record, error);
  ASSERT_TRUE(other && other->seed()) << error;
  EXPECT_EQ(*other->seed(), 77u);
  EXPECT_EQ(rec->framesToRun(), 40);
  auto dump = nlohmann::json::parse(a);
  EXPECT_EQ(dump["screen"], nlohmann::json::array({320, 180}));
  EXPECT_EQ(dump["frame"], 40);
  ASSERT_NE(FindObject(dump, "/Toy/ToyStripe"), nullptr);
}

// The fourth line has a word where a number belongs. The run must end with code 2 before any frame
// or screenshot, and the comment line still counts towards the line number reported.
TEST_F(HeadlessRunTest, MalformedReplayIsRefusedWithItsLineNumber) {
  const std::string file = dir / "bad.txt";
  std::ofstream(file) << "playhouse-input 1\n0 size 320 180\n# a comment\n4 mouse_down 0 ten 20\n";
  sdl::AppOptions o = Headless(320, 180);
  o.replay = file;
  o.screenshot = dir / "never.png";
  sdl::GameRunner runner(o, DemoHooks());
  EXPECT_EQ(runner.Run(), 2);
  EXPECT_EQ(runner.framesRun(), 0);
  EXPECT_FALSE(std::filesystem::exists(o.screenshot));
  bool named = false;
  for (const auto& l : Log::Lines())
    if (l.level == LogLevel::Error && l.text.find(file + ":4:") != std::string::npos) named = true;
  EXPECT_TRUE(named);
}

TEST_F(HeadlessRunTest, NoDisplayFallsBackToHeadless) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // The value is copied before setenv, which may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  // SDL takes its video driver from this variable, so an unknown name makes opening a window fail
  // even on a machine with a display.
  setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
  sdl::AppOptions o;  // asks for a window
  o.width = 160;
  o.height = 90;
  o.frames = 2;
  o.screenshot = dir / "shot.png";
  sdl::GameRunner runner(o, DemoHooks());
  const int code = runner.Run();
  // The variable is put back before the checks, and removed if it was not set at first, because
  // later tests share the process environment.
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(runner.fellBackToHeadless());
  EXPECT_TRUE(std::filesystem::exists(o.screenshot));
  int noDisplay = 0;
  for (const auto& l : Log::Lines())
    if (l.text.find("No display") != std::string::npos) ++noDisplay;
  // The fallback is reported exactly once, not on each frame.
  EXPECT_EQ(noDisplay, 1);
}

// A start hook that returns false ends the run with code 1, distinct from the 2 of a refused
// replay.
TEST_F(HeadlessRunTest, NoSceneIsAFailure) {
  sdl::AppOptions o = Headless(64, 64);
  o.frames = 1;
  sdl::GameHooks h;
  h.startScene = [](Engine&, const std::string&) { return false; };
  EXPECT_EQ(sdl::GameRunner(o, h).Run(), 1);
}

}  // namespace
}  // namespace eng::test
