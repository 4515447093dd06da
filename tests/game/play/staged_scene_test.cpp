// A scene made ready ahead (the loading screen's next scene, a door's, the back key's): built over
// several frames and inert until it is swapped in, the same scene as one loaded at once, and a
// broken file or the back key on the way leaves nothing of it behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/common/GameManager.h"
#include "game/common/Locks.h"
#include "game/shell/Loading.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

/// Every object path under the roots, in tree order (components by type after each path).
std::vector<std::string> Shape(const std::vector<const eng::SceneObject*>& roots) {
  std::vector<std::string> out;
  std::function<void(const eng::SceneObject&, const std::string&)> walk = [&](const eng::SceneObject& o,
                                                                              const std::string& at) {
    std::string line = at + "/" + o.name + (o.activeSelf() ? "" : " (off)");
    for (const auto& c : o.components()) line += " " + std::string(c->TypeName());
    out.push_back(line);
    for (const auto& child : o.children()) walk(*child, at + "/" + o.name);
  };
  for (const auto* r : roots) walk(*r, "");
  return out;
}

class StagedScene : public PlaySceneTest {
 protected:
  std::string Active() { return E().scenes().GetActiveScene().name; }
  int Arrivals(const std::string& scene) {
    int n = 0;
    for (const auto& s : arrived) n += s == scene;
    return n;
  }
  void Watch() {
    E().scenes().sceneLoaded.Add([this](const eng::Scene& s) { arrived.push_back(s.name); });
  }
  /// Frames until `scene` is up (at most `most`).
  void Until(const std::string& scene, int most = 600) {
    for (int i = 0; i < most && Active() != scene; ++i) Frames(1);
  }
  std::vector<std::string> arrived;
};

TEST_F(StagedScene, IsBuiltOverFramesInertUntilSwappedInAndTheSameSceneAsALoadAtOnce) {
  Play("1.MainMenu", 0.5f);
  Watch();
  auto op = E().scenes().LoadSceneAsync("3.KitchenLiving");
  op->allowSceneActivation = false;
  const size_t voices = E().audio().voiceCount();
  int frames = 0;
  while (!E().scenes().heldReady() && frames < 120) {
    Frames(1);
    ++frames;
  }
  const eng::SceneBuild* ready = E().scenes().heldReady();
  ASSERT_NE(ready, nullptr) << "the kitchen is ready within two seconds";
  EXPECT_GT(frames, 3) << "spread over frames, not built in one";
  // A tap where the kitchen's things will be, and more frames: the menu plays on; nothing of the
  // staged kitchen woke, started, took a touch, a lock or a sound.
  eng::test::TouchDownWorld({0, -1, 0});
  Frames(1);
  eng::test::TouchUpWorld({0, -1, 0});
  Frames(30);
  EXPECT_EQ(Active(), "1.MainMenu");
  EXPECT_EQ(E().FindByPath("/Kitchen"), nullptr);
  EXPECT_EQ(Arrivals("3.KitchenLiving"), 0);
  EXPECT_EQ(E().audio().voiceCount(), voices) << "no sound of the staged scene";
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(ItemMover::selectedItem);
  int components = 0;
  std::function<void(const eng::SceneObject&)> inert = [&](const eng::SceneObject& o) {
    EXPECT_FALSE(o.activeInHierarchy()) << o.Path();
    for (const auto& c : o.components()) {
      ++components;
      EXPECT_FALSE(c->awoken() || c->started() || c->isActiveAndEnabled())
          << o.Path() << " " << c->TypeName();
    }
    for (const auto& child : o.children()) inert(*child);
  };
  for (const auto& r : ready->roots) inert(*r);
  EXPECT_GT(components, 100);

  op->allowSceneActivation = true;
  Frames(1);
  ASSERT_EQ(Active(), "3.KitchenLiving");
  Frames(2);  // copies of the kept singletons go
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(Arrivals("3.KitchenLiving"), 1);
  EXPECT_EQ(E().FindObject("Menu"), nullptr) << "the menu is gone";
  auto roots = [this] {
    std::vector<const eng::SceneObject*> out;
    for (const auto& r : E().roots()) out.push_back(r.get());
    return out;
  };
  const std::vector<std::string> staged = Shape(roots());
  // The same file loaded at once makes the same objects.
  ASSERT_TRUE(E().scenes().LoadSceneNow("3.KitchenLiving"));
  Frames(2);
  EXPECT_EQ(staged, Shape(roots()));
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

/// The shipped content, with one scene file replaced by `text` (a folder of links to assets/).
class StagedSceneWithABrokenFile : public StagedScene {
 protected:
  void Break(const std::string& scene, const std::string& text) {
    const std::filesystem::path from = eng::AssetDatabase::SourceDir();
    dir = std::filesystem::temp_directory_path() /
          ("playhouse-staged-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    for (const auto& e : std::filesystem::directory_iterator(from))
      if (e.path().filename() != "scenes")
        std::filesystem::create_directory_symlink(e.path(), dir / e.path().filename());
    for (const auto& e : std::filesystem::directory_iterator(from / "scenes"))
      if (e.path().filename() != scene + ".json")
        std::filesystem::create_symlink(e.path(), dir / "scenes" / e.path().filename());
    std::ofstream(dir / "scenes" / (scene + ".json")) << text;
    eng::AssetDatabase::SetSourceDir(dir);
  }
  void TearDown() override {
    StagedScene::TearDown();
    eng::AssetDatabase::ResetDirs();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

TEST_F(StagedSceneWithABrokenFile, TheLoadingScreenSaysOnceAndGoesToTheMenuNeverToAHalfScene) {
  Play("1.MainMenu", 0.5f);
  Break("3.KitchenLiving",
        R"({"objects": [{"name": "Kitchen", "components": [{"type": "SpriteRenderer"}]},
                        {"name": "Oops", "components": [{"type": "NoSuchThing"}]}]})");
  Watch();
  eng::Log::Clear();
  Loading::LoadingScene(2);
  Until("Loading", 30);
  ASSERT_EQ(Active(), "Loading");
  Until("1.MainMenu");
  EXPECT_EQ(Active(), "1.MainMenu") << "the menu, after the loading screen";
  EXPECT_EQ(Arrivals("3.KitchenLiving"), 0);
  int refused = 0;
  for (const auto& l : eng::Log::Lines())
    refused += l.text.find("scene '3.KitchenLiving' refused") != std::string::npos;
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(eng::Log::ProblemCount(), 1) << "one clear line: " << LastLogLine();
  EXPECT_FALSE(GameManager::Instance().ForUI);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(StagedScene, TheBackKeyOnTheLoadingScreenDropsTheSceneOnTheWayAndGoesHome) {
  Play("1.MainMenu", 0.5f);
  Watch();
  Loading::LoadingScene(3);
  Until("Loading", 30);
  ASSERT_EQ(Active(), "Loading");
  Frames(3);  // the bedroom is being made ready
  eng::test::KeyDown(eng::KeyCode::Back);
  Frames(2);
  eng::test::KeyUp(eng::KeyCode::Back);
  EXPECT_EQ(Loading::SceneToLoad, 0);
  Until("1.MainMenu");
  EXPECT_EQ(Active(), "1.MainMenu");
  EXPECT_EQ(Arrivals("4.BedRoom"), 0) << "what was made ready was dropped";
  EXPECT_EQ(Arrivals("1.MainMenu"), 1);
  EXPECT_EQ(E().scenes().heldReady(), nullptr);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
  // And the next trip goes where it is asked.
  Loading::LoadingScene(3);
  Until("4.BedRoom");
  EXPECT_EQ(Active(), "4.BedRoom");
}

}  // namespace
}  // namespace game
