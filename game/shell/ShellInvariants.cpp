#include "game/shell/ShellInvariants.h"

#include <algorithm>
#include <sstream>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIRect.h"
#include "game/common/GameManager.h"
#include "game/common/MiniGameScreen.h"
#include "game/common/SoundManager.h"
#include "game/minigames/CarRepairMiniGame.h"
#include "game/minigames/RepairHandleMiniGame.h"
#include "game/minigames/WindowMiniGame.h"
#include "game/minigames/WindowPlantMiniGame.h"
#include "game/shell/AdultGatePopup.h"
#include "game/shell/BuildList.h"
#include "game/shell/OpenPopup.h"
#include "game/shell/RatePopup.h"
#include "game/shell/SettingPopup.h"
#include "game/shell/SplashController.h"
#include "game/shell/_1MainMenu.h"

namespace game {

namespace {
bool Audible(const eng::AudioSource& s) {
  return s.isActiveAndEnabled() && s.isPlaying() && !s.mute && s.volume > 0;
}
const char* SwitchName(LoopKind kind) { return kind == LoopKind::music ? "music" : "sound-effects"; }
}  // namespace

std::string ShellSettledCheck(eng::Engine& engine) {
  const std::string scene = engine.scenes().GetActiveScene().name;
  const std::vector<std::string> shipped = ShippedScenes();
  if (std::find(shipped.begin(), shipped.end(), scene) == shipped.end())
    return "the scene \"" + scene + "\" is not one the game ships";
  const bool popupOpen = OpenPopupCloseButton(engine) != nullptr || GameManager::Instance().ForUI;
  if (!popupOpen && eng::Time::timeScale() != 1) {
    std::ostringstream s;
    s << "the time scale is " << eng::Time::timeScale() << " with no popup open";
    return s.str();
  }
  if (!MiniGameScreen::Held() && MiniGameScreen::CanvasesAside() > 0) {
    std::ostringstream s;
    s << MiniGameScreen::CanvasesAside()
      << " canvases of screen buttons stay switched off with no game running";
    return s.str();
  }
  if (SplashController* curtain = SplashController::instance.get())
    if (curtain->isActiveAndEnabled() && !curtain->closing() && !curtain->isOpen())
      return "the curtain " + curtain->gameObject()->Path() + " is not open in a settled scene";
  return {};
}

std::string LoopSoundCheck(eng::Engine& engine) {
  const bool paused = LoopSources::paused() || eng::Time::timeScale() == 0;
  for (eng::AudioSource* s : engine.FindComponents<eng::AudioSource>()) {
    if (!s->loop || !Audible(*s)) continue;
    const std::string what = s->gameObject()->Path() + (s->clip ? " (" + s->clip->name + ")" : std::string());
    if (LoopSources::IsBackgroundMusic(s)) {
      if (!LoopSources::SwitchOn(LoopKind::music))
        return "the background music " + what + " plays with music off";
      continue;
    }
    LoopKind kind = LoopKind::effect;
    LoopSources::KindOf(s, kind);
    if (paused) return "the loop " + what + " plays while the game is paused";
    if (!LoopSources::SwitchOn(kind))
      return "the loop " + what + " plays with the " + SwitchName(kind) + " switch off";
  }
  return {};
}

std::string PopupOwnsScreenCheck(eng::Engine& engine) {
  if (GameManager::Instance().ForUI) return {};
  auto shown = [](const eng::Ref<eng::SceneObject>& o) { return o && o->activeInHierarchy(); };
  for (SettingPopup* p : engine.FindComponents<SettingPopup>())
    if (shown(p->SettingPanelPopup)) return "the settings popup is open and ForUI is down";
  for (AdultGatePopup* g : engine.FindComponents<AdultGatePopup>())
    if (g->isOpen()) return "the grown-ups' gate is open and ForUI is down";
  for (RatePopup* r : engine.FindComponents<RatePopup>())
    if (r->isOpen()) return "the rating popup is open and ForUI is down";
  for (_1MainMenu* m : engine.FindComponents<_1MainMenu>()) {
    if (shown(m->ExitPopup)) return "the exit popup is open and ForUI is down";
    if (shown(m->PrivacyPopup)) return "the privacy popup is open and ForUI is down";
  }
  return {};
}

std::string LeftBehindLoops::Check(eng::Engine& engine) {
  const std::string scene = engine.scenes().GetActiveScene().name;
  std::vector<eng::Ref<eng::AudioSource>> now;
  for (eng::AudioSource* s : engine.FindComponents<eng::AudioSource>())
    if (s->loop && Audible(*s) && !LoopSources::IsBackgroundMusic(s)) now.push_back(s);
  std::string broken;
  if (scene != scene_ && !scene_.empty())
    for (const auto& before : heard_)
      if (before && std::find(now.begin(), now.end(), before) != now.end()) {
        broken = "the loop " + before->gameObject()->Path() +
                 (before->clip ? " (" + before->clip->name + ")" : std::string()) + " of " + scene_ +
                 " still plays in " + scene;
        break;
      }
  scene_ = scene;
  heard_ = std::move(now);
  return broken;
}

void RestlessFavourites(eng::Engine& engine, std::vector<eng::Vec2>& out) {
  auto button = [&](const eng::Ref<eng::UIButton>& b) {
    if (b && b->gameObject()->activeInHierarchy() && b->interactable)
      out.push_back(eng::UIRect::ScreenRectOf(b->gameObject()).center());
  };
  for (SettingPopup* p : engine.FindComponents<SettingPopup>()) {
    button(p->SettingOpenButton);
    button(p->HomeButton);
  }
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  auto marker = [&](const eng::Ref<eng::SceneObject>& m) {
    if (!m || !m->activeInHierarchy()) return;
    const auto* c = m->GetComponent<eng::Collider2D>();
    const eng::Vec2 at = c ? c->bounds().center() : eng::Vec2(m->position().x, m->position().y);
    const eng::Vec3 s = cam->WorldToScreenPoint({at.x, at.y, 0});
    out.push_back({s.x, s.y});
  };
  for (auto* g : engine.FindComponents<CarRepairMiniGame>()) marker(g->Circle);
  for (auto* g : engine.FindComponents<RepairHandleMiniGame>()) marker(g->Circle);
  for (auto* g : engine.FindComponents<WindowMiniGame>()) marker(g->Circle);
  for (auto* g : engine.FindComponents<WindowPlantMiniGame>()) marker(g->Circle);
}

}  // namespace game
