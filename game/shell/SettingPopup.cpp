#include "game/shell/SettingPopup.h"

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UIImage.h"
#include "game/common/GameManager.h"
#include "game/common/MiniGameScreen.h"
#include "game/common/SoundManager.h"
#include "game/shell/Loading.h"
#include "game/shell/SplashController.h"

namespace game {

ENG_REGISTER_COMPONENT(SettingPopup);

namespace {

eng::SettingsStore& Store() { return eng::Engine::Get().settings(); }

void SetVolume(const eng::Ref<eng::AudioSource>& s, float v) {
  if (s) s->volume = v;
}

}  // namespace

void SettingPopup::Fields(eng::FieldVisitor& v) {
  v.Field("SettingPanelPopup", SettingPanelPopup);
  v.Field("SettingOpenButton", SettingOpenButton);
  v.Field("SettingCloseButton", SettingCloseButton);
  v.Field("HomeButton", HomeButton);
  v.Field("MusicButton", MusicButton);
  v.Field("MusicOn", MusicOn);
  v.Field("MusicOff", MusicOff);
  v.Field("VolumeButton", VolumeButton);
  v.Field("VolumeOn", VolumeOn);
  v.Field("VolumeOff", VolumeOff);
  v.Field("extraAudio", extraAudio);
  v.Field("isMainMenu", isMainMenu);
}

eng::AudioSource* SettingPopup::BgSound() {
  eng::SceneObject* o = eng::Engine::Get().FindObject(kBgSoundName);
  return o ? o->GetComponent<eng::AudioSource>() : nullptr;
}

void SettingPopup::Start() {
  // The gear serves while a repair game runs too: its popup pauses the game.
  MiniGameScreen::StaysDuringGames(*gameObject());
  if (SettingPanelPopup) SettingPanelPopup->SetActive(false);
  if (SettingCloseButton) SettingCloseButton->interactable = false;

  eng::Ref<SettingPopup> self(this);
  auto wire = [&self](const eng::Ref<eng::UIButton>& b, void (SettingPopup::*fn)()) {
    if (b)
      b->onClick.Add([self, fn] {
        if (SettingPopup* p = self.get()) (p->*fn)();
      });
  };
  wire(MusicButton, &SettingPopup::MusicBtn);
  wire(VolumeButton, &SettingPopup::VolumeBtn);
  wire(HomeButton, &SettingPopup::HomeBtn);
  wire(SettingOpenButton, &SettingPopup::settingPanelOpen);
  wire(SettingCloseButton, &SettingPopup::settingPanelClose);
  if (SettingOpenButton) SettingOpenButton->interactable = true;

  // The scene's extra loops are loops like any other: the registry pauses and switches them.
  for (const auto& a : extraAudio)
    if (a) LoopSources::Register(a.get(), LoopKind::effect);

  eng::SettingsStore& store = Store();
  eng::AudioSource* bg = BgSound();
  if (store.GetInt("IsFirstTime") == 1) {
    if (store.GetInt("Music") == 1) {
      SetEffects(1);
      SetImage(MusicButton, MusicOn);
    } else {
      SetEffects(0);
      SetImage(MusicButton, MusicOff);
    }
    const bool volumeOn = store.GetInt("Volume") == 1;
    if (bg) bg->volume = volumeOn ? 1.0f : 0.0f;
    SetImage(VolumeButton, volumeOn ? VolumeOn : VolumeOff);
  } else {
    store.SetInt("IsFirstTime", 1);
    store.SetInt("Music", 1);
    store.SetInt("Volume", 1);
    store.SetInt("Vibration", 1);
    SetEffects(1);
    if (bg) bg->volume = 1;
  }
  LoopSources::SetPaused(false);
}

void SettingPopup::settingPanelOpen() {
  GameManager& gm = GameManager::Instance();
  if (gm.ForUI) return;
  // A room whose curtain is closing is on its way out (a door, the back key): a pause there would
  // hold the curtain half shut over a popup and keep the next room waiting.
  if (const SplashController* curtain = SplashController::instance.get(); curtain && curtain->closing())
    return;
  if (SettingPanelPopup) SettingPanelPopup->SetActive(true);
  if (SettingCloseButton) SettingCloseButton->interactable = true;
  Click();
  if (SoundManager* sm = SoundManager::instance.get()) SetVolume(sm->loopSource, 0);
  gm.ForUI = true;
  gm.HandlingInstrumentSounds = true;
  eng::Time::SetTimeScale(0);
  LoopSources::SetPaused(true);
}

void SettingPopup::settingPanelClose() {
  eng::Time::SetTimeScale(1);
  Click();
  const float v = Store().GetInt("Music") == 1 ? 1.0f : 0.0f;
  if (SoundManager* sm = SoundManager::instance.get()) SetVolume(sm->loopSource, v);
  LoopSources::SetPaused(false);
  GameManager& gm = GameManager::Instance();
  if (isMainMenu && gm.AdIcon) gm.AdIcon->SetActive(true);
  gm.ForUI = false;
  gm.HandlingInstrumentSounds = false;
  if (SettingCloseButton) SettingCloseButton->interactable = false;
  if (SettingPanelPopup) SettingPanelPopup->SetActive(false);
}

void SettingPopup::MusicBtn() {
  Click();
  eng::SettingsStore& store = Store();
  const int now = store.GetInt("Music") == 1 ? 0 : 1;
  store.SetInt("Music", now);
  SetEffects(static_cast<float>(now));
  SetImage(MusicButton, now == 1 ? MusicOn : MusicOff);
  LoopSources::Apply();
}

void SettingPopup::VolumeBtn() {
  Click();
  eng::SettingsStore& store = Store();
  const int now = store.GetInt("Volume") == 1 ? 0 : 1;
  store.SetInt("Volume", now);
  if (eng::AudioSource* bg = BgSound()) bg->volume = static_cast<float>(now);
  SetImage(VolumeButton, now == 1 ? VolumeOn : VolumeOff);
  LoopSources::Apply();  // the instruments' music follows the music switch
}

void SettingPopup::HomeBtn() {
  Click();
  // Game time runs again so the click is heard and the quarter second passes, but the popup owns
  // the screen until the menu comes (the room beneath takes no touch, its loops stay paused, one
  // press leaves); the scene change gives back the flags and the pause.
  eng::Time::SetTimeScale(1);
  if (HomeButton) HomeButton->interactable = false;
  Invoke(&SettingPopup::waitingforSound, 0.25f);
}

void SettingPopup::waitingforSound() { Loading::LoadingScene(0); }

void SettingPopup::Click() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->buttonClick);
}

void SettingPopup::SetEffects(float volume) {
  // Effects and loops share one setting, so both sources are changed together; without a
  // SoundManager nothing happens.
  if (SoundManager* sm = SoundManager::instance.get()) {
    SetVolume(sm->effectSource, volume);
    SetVolume(sm->loopSource, volume);
  }
}

void SettingPopup::SetImage(const eng::Ref<eng::UIButton>& button, const SpriteRef& sprite) {
  if (!button) return;
  if (eng::UIImage* image = button->image()) image->sprite = sprite;
}

}  // namespace game
