/*
 * Two checks of the running scene, each returning a message for the first broken rule it meets, or
 * an empty string. ShellSettledCheck looks at the time scale, the canvases set aside and the
 * curtain; LoopSoundCheck walks the looping sources that can be heard.
 */
#include "game/shell/ShellInvariants.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/common/GameManager.h"
#include "game/common/MiniGameScreen.h"
#include "game/common/SoundManager.h"
#include "game/shell/OpenPopup.h"
#include "game/shell/SplashController.h"

namespace game {

namespace {
bool Audible(const eng::AudioSource& s) {
  // Volume counts as well as isPlaying, since settingPanelOpen silences loopSource by setting its
  // volume to 0.
  return s.isActiveAndEnabled() && s.isPlaying() && !s.mute && s.volume > 0;
}
const char* SwitchName(LoopKind kind) { return kind == LoopKind::music ? "music" : "sound-effects"; }
}  // namespace

std::string ShellSettledCheck(eng::Engine& engine) {
  // ForUI counts too, because a popup can own the screen while its closing button cannot be
  // pressed.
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
  // Either sign is enough: after HomeBtn the time scale is 1 again while the loops stay paused.
  const bool paused = LoopSources::paused() || eng::Time::timeScale() == 0;
  for (eng::AudioSource* s : engine.FindComponents<eng::AudioSource>()) {
    if (!s->loop || !Audible(*s)) continue;
    const std::string what = s->gameObject()->Path() + (s->clip ? " (" + s->clip->name + ")" : std::string());
    if (LoopSources::IsBackgroundMusic(s)) {
      if (!LoopSources::SwitchOn(LoopKind::music))
        return "the background music " + what + " plays with music off";
      // Background music answers only to its own switch, so it may play on during a pause.
      continue;
    }
    // Effect is the kind that stands if KindOf sets none.
    LoopKind kind = LoopKind::effect;
    LoopSources::KindOf(s, kind);
    if (paused) return "the loop " + what + " plays while the game is paused";
    if (!LoopSources::SwitchOn(kind))
      return "the loop " + what + " plays with the " + SwitchName(kind) + " switch off";
  }
  return {};
}

}  // namespace game
