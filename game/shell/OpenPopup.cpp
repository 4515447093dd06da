/*
 * Finds the button that closes the topmost popup by trying the known popups in a fixed order, and
 * closes that popup by firing the button's own click listeners. Nothing is kept between calls, so
 * each one looks at the scene afresh. A popup whose button is hidden or not interactable is passed
 * over, and the search goes on to those below it.
 */
#include "game/shell/OpenPopup.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/AdNetworks.h"
#include "game/shell/AdultGatePopup.h"
#include "game/shell/RatePopup.h"
#include "game/shell/SettingPopup.h"
#include "game/shell/_1MainMenu.h"

namespace game {

namespace {
// The root object the stand-in networks show a full-screen ad as (its prefab's name).
constexpr const char* kFullScreenAdName = "HouseInterstitial";
bool Shown(const eng::Ref<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }
eng::UIButton* Usable(const eng::Ref<eng::UIButton>& b) {
  return b && b->gameObject()->activeInHierarchy() && b->interactable ? b.get() : nullptr;
}
}  // namespace

eng::UIButton* OpenPopupCloseButton(eng::Engine& engine) {
  // Topmost first: a full-screen ad covers everything, then the gate and the rating popup open
  // over the others.
  const std::string adClose =
      std::string("/") + kFullScreenAdName + "/" + eng::services::HouseAdArt::kCloseButton;
  if (eng::SceneObject* o = engine.FindByPath(adClose); o && o->activeInHierarchy())
    if (auto* b = o->GetComponent<eng::UIButton>(); b && b->interactable) return b;
  for (AdultGatePopup* g : engine.FindComponents<AdultGatePopup>())
    if (g->isOpen())
      if (eng::UIButton* b = Usable(g->CloseButton)) return b;
  for (RatePopup* r : engine.FindComponents<RatePopup>())
    if (r->isOpen())
      if (eng::UIButton* b = Usable(r->LaterButton)) return b;
  // SettingPopup keeps no open flag, so its active panel stands for being open.
  for (SettingPopup* s : engine.FindComponents<SettingPopup>())
    if (Shown(s->SettingPanelPopup))
      if (eng::UIButton* b = Usable(s->SettingCloseButton)) return b;
  for (_1MainMenu* m : engine.FindComponents<_1MainMenu>()) {
    if (Shown(m->ExitPopup))
      if (eng::UIButton* b = Usable(m->NoBtn)) return b;
    if (Shown(m->PrivacyPopup))
      if (eng::UIButton* b = Usable(m->PolicyOkBtn)) return b;
  }
  return nullptr;
}

bool CloseTopPopup(eng::Engine& engine) {
  eng::UIButton* b = OpenPopupCloseButton(engine);
  if (!b) return false;
  // The popup's own listener does the closing: for the settings that is settingPanelClose, which
  // also gives back the time scale, the loops and ForUI.
  b->onClick.Invoke();
  return true;
}

}  // namespace game
