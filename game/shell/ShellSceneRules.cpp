// What a scene must supply for the shell's behaviours: scene buttons, the back key and doors with
// targets the game's build list really has (a wrong number or name would only show up as a dead
// button or a door that leads nowhere), the menu's and the popups' buttons, and the music.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneBuild.h"
#include "engine/scene/SceneRules.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/characters/CharacterBarController.h"
#include "game/containers/LockerObject.h"
#include "game/placement/PlacingObjectData.h"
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

// Ways out (a door's go-in button, a scene button) lie over no prop: a tap meant for the fridge's
// handle must not leave the room. A door's button beside its door is checked where it stands in
// the world; a button fixed to the screen where it lies in the scene's first view, at every
// screen shape from 4:3 to 21:9.

/// Screen shapes a play scene is seen at: 4:3, 16:9 and 21:9.
constexpr eng::Vec2 kScreens[] = {{1024, 768}, {1280, 720}, {2520, 1080}};

bool UnderAny(const SceneObject& o, const std::vector<const SceneObject*>& roots) {
  for (const SceneObject* r : roots)
    if (&o == r || o.IsChildOf(r)) return true;
  return false;
}

/// The colliders a child taps or takes things from: everything with a collider but the floor's
/// strips and patches, placing areas, characters and their parts, what waits in the character
/// bar, and the way out's own door (`own`).
/// bar, and the way out's own door (`own`); and the doors of containers, which take their tap on
/// their pictures.
struct PropArea {
  const SceneObject* object;
  eng::Bounds bounds;
};
std::vector<PropArea> PropAreas(const std::vector<const SceneObject*>& roots,
                                const std::vector<const SceneObject*>& own) {
  std::vector<PropArea> out;
  auto skipped = [&](const SceneObject& o) {
    if (o.CompareTag("Ground") || o.CompareTag("MudArea") || UnderAny(o, own)) return true;
    for (const SceneObject* a = &o; a; a = a->parent())
      if (a->CompareTag("Character") || SceneRules::Has<CharacterBarController>(*a)) return true;
    return false;
  };
  for (const eng::Collider2D* c : eng::ComponentsUnder<eng::Collider2D>(roots)) {
    const SceneObject& o = *c->gameObject();
    // The shape as it will stand (a checked scene is not running, so its colliders are not live).
    if (!skipped(o) && !SceneRules::Has<PlacingObjectData>(o)) out.push_back({&o, c->worldShape().bounds()});
  }
  for (const LockerObject* l : eng::ComponentsUnder<LockerObject>(roots)) {
    std::vector<const SceneObject*> doors{l->CloseStateImage.get()};
    for (const auto& open : l->OpenStateImage) doors.push_back(open.get());
    for (const SceneObject* d : doors) {
      const auto* sr = d ? d->GetComponent<eng::SpriteRenderer>() : nullptr;
      if (sr && sr->sprite && !skipped(*d)) out.push_back({d, sr->bounds()});
    }
  }
  return out;
}

const eng::Camera* MainCameraOf(const std::vector<const SceneObject*>& roots) {
  for (const eng::Camera* cam : eng::ComponentsUnder<eng::Camera>(roots))
    if (cam->gameObject()->CompareTag("MainCamera")) return cam;
  return nullptr;
}

/// `screenRect` (pixels of a `screen`-sized screen) in the world seen by `cam` from where it stands.
eng::Bounds ScreenToWorldRect(const eng::Bounds& screenRect, eng::Vec2 screen, const eng::Camera& cam) {
  float perPixel = 2 * cam.orthographicSize / screen.y;
  eng::Vec2 centre{cam.gameObject()->position().x, cam.gameObject()->position().y};
  return {centre + (screenRect.min - screen * 0.5f) * perPixel,
          centre + (screenRect.max - screen * 0.5f) * perPixel};
}

/// The button's rectangle in screen pixels on a `screen`-sized screen (a button placed straight
/// under its canvas).
bool ButtonOnScreen(const SceneObject& button, eng::Vec2 screen, eng::Bounds& out) {
  const auto* rect = button.GetComponent<eng::UIRect>();
  const auto* canvas = button.GetComponentInParent<eng::Canvas>(true);
  if (!rect || !canvas) return false;
  eng::Vec2 ref = canvas->referenceResolution;
  float scale = canvas->match == eng::CanvasMatch::height ? screen.y / ref.y : screen.x / ref.x;
  out = rect->Place(eng::Bounds{{0, 0}, screen}, scale);
  return true;
}

void ReportOverlaps(const SceneObject& button, const eng::Bounds& world, const std::string& where,
                    const std::vector<PropArea>& props, RuleReport& report) {
  for (const PropArea& p : props)
    if (p.bounds.Intersects(world))
      report.Problem(button,
                     "this way out lies over " + p.object->Path() + " " + where +
                         ": a tap there would leave the room; move the button (or its beside-spot) clear");
}

void WayOutRules() {
  SceneRules::AddRule(
      "no way out (a door's go-in button, a scene button) lies over a prop",
      [](const std::vector<const SceneObject*>& roots, RuleReport& report) {
        const eng::Camera* cam = MainCameraOf(roots);
        if (!cam) return;
        // Doors whose button stands beside them: checked where it stands, at its drawn size.
        struct Beside {
          const SceneObject* button;
          const SceneObject* spot;
          const SceneObject* door;
        };
        std::vector<Beside> beside;
        for (const DoorScripts* d : eng::ComponentsUnder<DoorScripts>(roots))
          if (d->nextButton && d->nextButtonBeside)
            beside.push_back({d->nextButton->gameObject(), d->nextButtonBeside.get(), d->gameObject()});
        for (const GarageDoor* d : eng::ComponentsUnder<GarageDoor>(roots))
          if (d->nextBtn && d->nextBtnBeside)
            beside.push_back({d->nextBtn.get(), d->nextBtnBeside.get(), d->gameObject()});
        for (const Beside& b : beside) {
          auto props = PropAreas(roots, {b.door});
          eng::Bounds onScreen;
          if (!ButtonOnScreen(*b.button, kScreens[1], onScreen)) continue;
          eng::Vec2 half = onScreen.extents() * (2 * cam->orthographicSize / kScreens[1].y);
          eng::Vec2 at{b.spot->position().x, b.spot->position().y};
          ReportOverlaps(*b.button, {at - half, at + half}, "beside its door", props, report);
        }
        // Buttons fixed to the screen: the scene buttons and doors' buttons without a spot.
        std::vector<const SceneObject*> fixed;
        for (const LoadNextScene* l : eng::ComponentsUnder<LoadNextScene>(roots))
          fixed.push_back(l->gameObject());
        for (const DoorScripts* d : eng::ComponentsUnder<DoorScripts>(roots))
          if (d->nextButton && !d->nextButtonBeside) fixed.push_back(d->nextButton->gameObject());
        auto props = PropAreas(roots, {});
        for (const SceneObject* button : fixed) {
          for (eng::Vec2 screen : kScreens) {
            eng::Bounds px;
            if (!ButtonOnScreen(*button, screen, px)) continue;
            ReportOverlaps(
                *button, ScreenToWorldRect(px, screen, *cam),
                "in the first view at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)),
                props, report);
          }
        }
      });
}

const bool kRegistered = [] {
  WayOutRules();
  SceneButtonRules();
  DoorRules();
  MenuRules();
  PopupRules();
  MusicRules();
  return true;
}();

}  // namespace
}  // namespace game
