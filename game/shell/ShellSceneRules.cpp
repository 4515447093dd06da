// What a scene must supply for the shell's behaviours: scene buttons, the back key and doors with
// targets the game's build list really has (a wrong number or name would only show up as a dead
// button or a door that leads nowhere), the menu's and the popups' buttons, and the music.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneBuild.h"
#include "engine/scene/SceneRules.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/shell/AdultGatePopup.h"
#include "game/shell/BackButtonScript.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/BuildList.h"
#include "game/shell/DoorScripts.h"
#include "game/shell/GarageDoor.h"
#include "game/shell/LoadNextScene.h"
#include "game/shell/Loading.h"
#include "game/shell/RatePopup.h"
#include "game/shell/SettingPopup.h"
#include "game/shell/_1MainMenu.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

std::string SceneName(const std::string& entry) { return std::filesystem::path(entry).stem().string(); }

bool InBuildList(const std::string& name) {
  for (const std::string& e : BuildList())
    if (SceneName(e) == name) return true;
  return false;
}

// LoadNextScene and BackButtonScript: a button to press and a target of the build list.
void SceneButtonRules() {
  SceneRules::Require<LoadNextScene, eng::UIButton>();
  SceneRules::Add("a LoadNextScene goes to a play scene of the build list by index",
                  [](const SceneObject& o, RuleReport& report) {
                    for (const LoadNextScene* b : o.GetComponents<LoadNextScene>()) {
                      const auto& list = BuildList();
                      int i = b->SceneToLoad;
                      bool inList = i >= 0 && i < static_cast<int>(list.size());
                      if (!inList || SceneName(list[static_cast<size_t>(i)]) == Loading::kSceneName)
                        report.Problem(o, "LoadNextScene.SceneToLoad " + std::to_string(i) +
                                              " is not a play scene's build index (0 to " +
                                              std::to_string(static_cast<int>(list.size()) - 2) + ")");
                    }
                  });
  SceneRules::RequireField<BackButtonScript>("goToSceneName");
  SceneRules::Add("a BackButtonScript names a scene of the build list",
                  [](const SceneObject& o, RuleReport& report) {
                    for (const BackButtonScript* b : o.GetComponents<BackButtonScript>()) {
                      if (b->goToSceneName.empty()) continue;  // the field rule names it
                      if (!InBuildList(b->goToSceneName))
                        report.Problem(o, "BackButtonScript.goToSceneName \"" + b->goToSceneName +
                                              "\" is not a scene of the build list");
                    }
                  });
}

// DoorScripts and GarageDoor: sprites to tap, a next control, sounds and a scene to lead to.
void DoorRules() {
  SceneRules::RequireField<DoorScripts>("closeDoor");
  SceneRules::RequireOnTarget<DoorScripts, eng::SpriteRenderer>("closeDoor");
  SceneRules::RequireAtLeast<DoorScripts>("openDoor", 1);
  SceneRules::RequireField<DoorScripts>("nextButton");
  SceneRules::RequireField<DoorScripts>("nextSceneName");
  SceneRules::RequireField<DoorScripts>("openingSound");
  SceneRules::RequireField<DoorScripts>("closingSound");
  SceneRules::Add("every open sprite of a DoorScripts has a SpriteRenderer",
                  [](const SceneObject& o, RuleReport& r) {
                    for (const DoorScripts* d : o.GetComponents<DoorScripts>())
                      for (size_t i = 0; i < d->openDoor.size(); ++i)
                        if (d->openDoor[i] && !d->openDoor[i]->GetComponent<eng::SpriteRenderer>())
                          r.Problem(o, "openDoor[" + std::to_string(i) + "] (" + d->openDoor[i]->Path() +
                                           ") has no SpriteRenderer to tap");
                  });
  SceneRules::Add(
      "a DoorScripts leads to a scene of the build list", [](const SceneObject& o, RuleReport& r) {
        for (const DoorScripts* d : o.GetComponents<DoorScripts>()) {
          if (d->nextSceneName.empty()) continue;  // the field rule names it
          if (!InBuildList(d->nextSceneName))
            r.Problem(
                o, "DoorScripts.nextSceneName \"" + d->nextSceneName + "\" is not a scene of the build list");
        }
      });
  SceneRules::RequireField<GarageDoor>("door");
  SceneRules::RequireOnTarget<GarageDoor, eng::BoxCollider2D>("door");
  SceneRules::RequireField<GarageDoor>("nextBtn");
  SceneRules::RequireOnTarget<GarageDoor, eng::UIButton>("nextBtn");
  SceneRules::RequireField<GarageDoor>("ShuterSound");
}

// _1MainMenu and WebsiteButton: every button the menu listens to.
void MenuRules() {
  for (const char* f :
       {"PlayBtn", "PrivacyPopup", "PolicyBtn", "PolicyOkBtn", "RateNow", "ExitPopup", "YesBtn", "NoBtn"})
    SceneRules::RequireField<_1MainMenu>(f);
  SceneRules::RequireOnTarget<_1MainMenu, eng::UIRect>("PlayBtn");
  SceneRules::Require<WebsiteButton, eng::UIButton>();
}

// AdultGatePopup, RatePopup and SettingPopup: their panels and buttons; the settings' music
// buttons need the scene's music.
void PopupRules() {
  SceneRules::RequireField<AdultGatePopup>("Panel");
  SceneRules::RequireField<AdultGatePopup>("QuestionText");
  SceneRules::RequireField<AdultGatePopup>("OkButton");
  SceneRules::RequireField<AdultGatePopup>("CloseButton");
  SceneRules::RequireAtLeast<AdultGatePopup>("DigitButtons", 10);
  SceneRules::RequireField<RatePopup>("Panel");
  SceneRules::RequireField<RatePopup>("RateButton");
  SceneRules::RequireField<RatePopup>("LaterButton");
  for (const char* f : {"SettingPanelPopup", "SettingOpenButton", "SettingCloseButton", "HomeButton",
                        "MusicButton", "VolumeButton", "MusicOn", "MusicOff", "VolumeOn", "VolumeOff"})
    SceneRules::RequireField<SettingPopup>(f);
  SceneRules::AddRule(
      "a scene with a SettingPopup has an active root object \"BgSound\" with an AudioSource",
      [](const std::vector<const SceneObject*>& roots, RuleReport& report) {
        if (report.build().isPrefab) return;  // the scenes that place the popup supply the music
        const SceneObject* popup = nullptr;
        bool music = false;
        for (const SceneObject* r : roots) {
          if (!popup) {
            auto found = r->GetComponentsInChildren<SettingPopup>(true);
            if (!found.empty()) popup = found.front()->gameObject();
          }
          music = music || (r->name == SettingPopup::kBgSoundName && r->activeSelf() &&
                            r->GetComponent<eng::AudioSource>());
        }
        if (popup && !music)
          report.Problem(
              *popup,
              "the scene has a SettingPopup but no active root object \"BgSound\" with an AudioSource");
      });
}

// BgSoundController: the music it keeps playing across scenes.
void MusicRules() { SceneRules::Require<BgSoundController, eng::AudioSource>(); }

const bool kRegistered = [] {
  SceneButtonRules();
  DoorRules();
  MenuRules();
  PopupRules();
  MusicRules();
  return true;
}();

}  // namespace
}  // namespace game
