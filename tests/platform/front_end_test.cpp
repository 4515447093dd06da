// The small pieces of the front end: the command line, SDL event translation, the first scene.
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "platform/sdl/AppOptions.h"
#include "platform/sdl/DemoScene.h"
#include "platform/sdl/InputPump.h"
#include "platform/sdl/SceneStart.h"
#include "platform/sdl/UrlOpener.h"
#include "tests/harness/Harness.h"
#include "tests/platform/PlatformTestUtil.h"

namespace eng::test {
namespace {

// A first parse sets the plain options in one argument list, and a second covers the seed and the
// promo address. Each value is the argument after its flag, while --headless and --fullscreen
// stand alone.
TEST(AppOptionsTest, ParsesEveryFlag) {
  std::string error;
  auto o = sdl::AppOptions::Parse({"--scene", "2.Exterior", "--size", "640x480", "--headless", "--frames",
                                   "9", "--screenshot", "a.png", "--record", "r.txt", "--replay", "p.txt",
                                   "--dump-state", "d.json", "--data-dir", "/tmp/x", "--fullscreen"},
                                  error);
  // Parse gives an empty result on refusal, so this stops the test before o is dereferenced and
  // prints the reason.
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scene, "2.Exterior");
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 480);
  // sizeGiven is kept apart from the numbers because a size that was asked for and a default one
  // are treated differently when a recording brings its own size.
  EXPECT_TRUE(o->sizeGiven && o->headless && o->fullscreen);
  EXPECT_EQ(o->frames, 9);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->record, "r.txt");
  EXPECT_EQ(o->replay, "p.txt");
  EXPECT_EQ(o->dumpState, "d.json");
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_FALSE(o->seedGiven);
  // 4294967295 is 2^32 - 1, the largest seed that fits; one more is refused in the next test. The
  // upper-case scheme shows that its case does not matter.
  o = sdl::AppOptions::Parse({"--seed", "4294967295", "--promo-url", "HTTPS://promo.example/list.json"},
                             error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->seedGiven);
  EXPECT_EQ(o->seed, 4294967295u);
  EXPECT_TRUE(o->promoUrlGiven);
}

// Every row must yield no options and an error text that contains the offending piece. Where a
// flag has no value or an empty one, the flag itself is the piece to look for.
TEST(AppOptionsTest, RefusesBadArgumentsNamingThem) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--size", "640"}, "640"},
      {{"--size", "10x10"}, "10x10"},
      {{"--size", "64x-4"}, "64x-4"},
      {{"--frames", "0"}, "0"},
      {{"--frames", "3.5"}, "3.5"},
      {{"--scene"}, "--scene"},
      {{"--record", ""}, "--record"},
      {{"--bogus"}, "--bogus"},
      {{"--seed", "-1"}, "-1"},
      {{"--seed", "4294967296"}, "4294967296"},
      {{"--promo-url", "file:///etc/passwd"}, "file:///etc/passwd"},
      {{"--promo-url", "ftp://x.example/l"}, "ftp://x.example/l"},
      {{"--promo-url", "garbage"}, "garbage"},
      {{"--promo-url", "https://"}, "https://"},
      {{"--promo-url", "http://a b/"}, "http://a b/"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(sdl::AppOptions::Parse(c.args, error)) << c.named;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

// Seven SDL events go in and six input events come out: the letter key yields nothing, while F11
// yields a key event and also sets a request in res.
TEST(InputPumpTest, TranslatesToBottomLeftPixelsAndKeys) {
  sdl::InputPump pump;
  sdl::PixelMapping map{200, 100, 2, 2};  // a high-DPI window of 100 x 50 points
  std::vector<InputEvent> out;
  sdl::PumpResult res;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 0;
  pump.Translate(e, map, out, res);
  // SDL_Event is a union, so it is zeroed between kinds; otherwise mouse fields left in it would
  // be read as finger fields.
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.75f;
  pump.Translate(e, map, out, res);
  // Finger 77 is still down here, so 78 cannot share its id.
  e.tfinger.fingerId = 78;
  pump.Translate(e, map, out, res);
  // The lift has to report the id handed out when finger 77 went down, not SDL's own number.
  // Finger 78 stays down, which leaves one in fingersDown().
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 77;
  pump.Translate(e, map, out, res);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  pump.Translate(e, map, out, res);
  e.key.keysym.sym = SDLK_F11;
  pump.Translate(e, map, out, res);
  e.key.keysym.sym = SDLK_a;  // not a key the game reads
  pump.Translate(e, map, out, res);

  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0].type, InputEvent::Type::MouseDown);
  // Mouse positions arrive in window points: x is (10 + 0.5) * 2 = 21, and y is 100 - (0 + 0.5) *
  // 2 = 99.
  EXPECT_EQ(out[0].position, Vec2(21, 99));  // centre of the top-left point's pixels, y flipped
  EXPECT_EQ(out[1].type, InputEvent::Type::TouchDown);
  EXPECT_EQ(out[1].id, 0);
  // Finger positions arrive as fractions of the window: 0.25 * 200 = 50 across, and 0.75 * 100 =
  // 75 from the top, which is 25 from the bottom.
  EXPECT_EQ(out[1].position, Vec2(50, 25));
  EXPECT_EQ(out[2].id, 1);  // a second finger gets the next small id
  EXPECT_EQ(out[3].type, InputEvent::Type::TouchUp);
  EXPECT_EQ(out[3].id, 0);
  EXPECT_EQ(pump.fingersDown(), 1u);
  EXPECT_EQ(out[4].key, KeyCode::Back);
  EXPECT_EQ(out[5].key, KeyCode::F11);
  EXPECT_TRUE(res.toggleFullscreen);
  // Escape is only the back key here; it must not ask the program to quit.
  EXPECT_FALSE(res.quit);
}

TEST(UrlOpenerTest, OnlyPlainWebAddressesPass) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.org/policy", true},
      {"HTTP://example.org", true},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https:///x", false},
      {"https://a.org/x y", false},
      {"https://a.org/;rm -rf", false},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sdl::UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
}

// An engine whose assets come from a temporary folder holding one unreadable scene file, plus two
// scenes built in code: "Demo" as the fallback and "Other" as an ordinary one.
class SceneStartTest : public EngineTest {
 protected:
  // The base SetUp comes first because E() needs the engine it makes.
  void SetUp() override {
    EngineTest::SetUp();
    AssetDatabase::SetSourceDir(assets.path());
    std::filesystem::create_directories(assets.path() / "scenes");
    // The JSON breaks off early, so the file exists but cannot be loaded. That differs from
    // scenes/0.Menu.json, which the tests list but never write.
    std::ofstream(assets / "scenes/broken.json") << "{ \"objects\": [ { \"name\": 3 } ";
    E().scenes().RegisterBuilder("Demo", [](Engine& e) { sdl::DemoScene::Build(e); });
    E().scenes().RegisterBuilder("Other", [](Engine& e) { e.CreateObject("OtherRoot"); });
  }
  // The asset folder is set on AssetDatabase, not on the engine, so it is reset here to keep later
  // tests from looking in a removed folder.
  void TearDown() override {
    AssetDatabase::ResetDirs();
    EngineTest::TearDown();
  }
  TempDir assets;
};

TEST_F(SceneStartTest, FirstSceneOrFallback) {
  // ok is what StartScene must return, active the scene then running, and warnings the exact
  // number of warning lines logged: one for each fallback, none otherwise.
  struct Case {
    std::vector<std::string> buildList;
    std::string asked;
    bool ok;
    std::string active;
    int warnings;
  } cases[] = {
      {{"Other", "Demo"}, "", true, "Other", 0},               // the first entry of the list
      {{"Other", "Demo"}, "Demo", true, "Demo", 0},            // by name
      {{"scenes/0.Menu.json", "Other"}, "", true, "Demo", 1},  // not made yet: fallback
      {{"scenes/broken.json"}, "broken", true, "Demo", 1},     // refused: fallback
      {{}, "", true, "Demo", 1},                               // nothing listed
      {{"Other"}, "NoSuchScene", false, "", 0},                // bad input
  };
  for (const Case& c : cases) {
    // The rows share one engine and one log, so both are emptied first; otherwise warnings or a
    // scene from the row before would count.
    Log::Clear();
    E().ClearScene();
    E().scenes().SetBuildList(c.buildList);
    // The last parameter keeps its default, which lets even a named scene fall back, as the
    // "broken" row shows. The tests further down pass false.
    EXPECT_EQ(sdl::StartScene(E(), c.asked, "Demo"), c.ok) << c.asked;
    if (c.ok) {
      EXPECT_EQ(E().scenes().GetActiveScene().name, c.active) << c.asked;
    }
    int warnings = 0;
    for (const auto& l : Log::Lines())
      if (l.level == LogLevel::Warning) ++warnings;
    EXPECT_EQ(warnings, c.warnings) << c.asked;
  }
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// With false as the last argument, a scene asked for by name that cannot be loaded is a failure:
// no fallback starts, and the error is the last line logged.
TEST_F(SceneStartTest, AHeadlessRunOfABrokenSceneFailsWithTheReason) {
  E().scenes().SetBuildList({"scenes/broken.json"});
  EXPECT_FALSE(sdl::StartScene(E(), "broken", "Demo", false));
  EXPECT_FALSE(E().scenes().GetActiveScene().IsValid()) << "no demo in its place";
  ASSERT_FALSE(Log::Lines().empty());
  const std::string& last = Log::Lines().back().text;
  EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
  EXPECT_NE(last.find("\"broken\" cannot be played: scenes/broken.json"), std::string::npos) << last;
}

TEST_F(SceneStartTest, AHeadlessRunOfASceneWhoseFileIsMissingFailsButAPlainStartFallsBack) {
  // A listed file is asked for by its name without folder and extension, so "0.Menu" means
  // scenes/0.Menu.json.
  E().scenes().SetBuildList({"scenes/0.Menu.json", "Other"});
  EXPECT_FALSE(sdl::StartScene(E(), "0.Menu", "Demo", false));
  EXPECT_FALSE(E().scenes().GetActiveScene().IsValid()) << "no demo in its place";
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
  EXPECT_NE(Log::Lines().back().text.find("is not there"), std::string::npos) << Log::Lines().back().text;
  // A plain start (no name asked for) still shows the demo while the first scene is not made.
  Log::Clear();
  // The fallback is the scene named in the call, not the next list entry: "Other" could be built,
  // yet "Demo" is expected.
  EXPECT_TRUE(sdl::StartScene(E(), "", "Demo", false));
  EXPECT_EQ(E().scenes().GetActiveScene().name, "Demo");
}

}  // namespace
}  // namespace eng::test
