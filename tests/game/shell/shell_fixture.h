#pragma once
// A play scene with one scene button (right edge, halfway up, on a 1920 x 1080 canvas that matches
// the screen) and a build list of scenes built by code, each leaving a marker object "In<name>".
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/common/GameManager.h"
#include "game/shell/LoadNextScene.h"
#include "game/shell/Loading.h"
#include "tests/game/PlayFixture.h"

namespace game::test {

class ShellFixture : public PlayFixture {
 protected:
  /// Centre of the scene button on the screen.
  static constexpr Vec2 kButtonCentre{1920 - 130, 540};

  void SetUp() override {
    PlayFixture::SetUp();
    sound->SelectClick = TestClip("select");
    UseScenes(true);
    E().scenes().sceneLoaded.Add([this](eng::Scene s) { loaded.push_back(s.name); });
  }

  /// Build list Menu, Exterior, Kitchen, Bed, Free, Garage, then "Loading" (built by code when
  /// `withLoading`, else a scene file that is not shipped).
  void UseScenes(bool withLoading) {
    std::vector<std::string> list = {"Menu", "Exterior", "Kitchen", "Bed", "Free", "Garage"};
    for (const std::string& name : list)
      E().scenes().RegisterBuilder(name, [name](eng::Engine& e) { e.CreateObject("In" + name); });
    E().scenes().RegisterBuilder(
        "Loading", [](eng::Engine& e) { e.CreateObject("InLoading")->AddComponent<Loading>(); });
    list.push_back(withLoading ? "Loading" : "scenes/no_such_dir/Loading.json");
    E().scenes().SetBuildList(list);
  }

  LoadNextScene* MakeButton(int sceneToLoad, bool isSetting = false) {
    SceneObject* canvas = Make("Canvas");
    canvas->AddComponent<eng::Canvas>();
    SceneObject* b = Make("SceneButton", {}, canvas);
    auto* rect = b->AddComponent<eng::UIRect>();
    rect->anchorMin = rect->anchorMax = {1, 0.5f};
    rect->anchoredPosition = {-130, 0};
    rect->size = {170, 170};
    b->AddComponent<eng::UIImage>();
    b->AddComponent<eng::UIButton>();
    auto* lns = b->AddComponent<LoadNextScene>();
    lns->SceneToLoad = sceneToLoad;
    lns->IsSetting = isSetting;
    Frames(1);
    return lns;
  }

  void Tap(Vec2 p) {
    eng::test::TouchDown(p);
    Frames(1);
    eng::test::TouchUp(p);
    Frames(2);
  }

  std::string Active() { return E().scenes().GetActiveScene().name; }

  std::vector<std::string> loaded;
};

}  // namespace game::test
