#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIButton.h"

namespace game {

/// The gear button and the settings popup of the menu and every play scene. Opening the popup
/// pauses the game (time scale 0), silences every looping source of the scene (LoopSources) and owns the
/// screen (ForUI, HandlingInstrumentSounds). Inside: the sound-effects switch ("Music"), the background-music
/// switch ("Volume", the scene object named "BgSound") and home (the menu through the loading
/// screen). Its first set-up in a run with no stored settings writes the first-run defaults.
class SettingPopup : public eng::Behaviour {
  ENG_COMPONENT(SettingPopup)
 public:
  using SpriteRef = eng::AssetRef<eng::Sprite>;

  eng::Ref<eng::SceneObject> SettingPanelPopup;
  eng::Ref<eng::UIButton> SettingOpenButton;
  eng::Ref<eng::UIButton> SettingCloseButton;
  eng::Ref<eng::UIButton> HomeButton;
  eng::Ref<eng::UIButton> MusicButton;
  SpriteRef MusicOn, MusicOff;
  eng::Ref<eng::UIButton> VolumeButton;
  SpriteRef VolumeOn, VolumeOff;
  /// Further looping sources of the scene: registered as effect loops (LoopSources), so they are
  /// paused while the popup is open and follow the sound-effects switch, keeping their own volume.
  std::vector<eng::Ref<eng::AudioSource>> extraAudio;
  bool isMainMenu = false;

  /// Name of the background-music object every scene with this popup must have.
  static constexpr const char* kBgSoundName = "BgSound";

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;

  void MusicBtn();
  void VolumeBtn();
  void HomeBtn();
  void settingPanelOpen();
  void settingPanelClose();
  void waitingforSound();

  /// The audio source of the scene's "BgSound" (looked up by name each time), or null.
  static eng::AudioSource* BgSound();

 private:
  void Click();
  void SetEffects(float volume);
  static void SetImage(const eng::Ref<eng::UIButton>& button, const SpriteRef& sprite);
};

}  // namespace game
