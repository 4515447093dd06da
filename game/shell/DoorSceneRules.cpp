// What a scene must supply for its doors: sprites to tap, a next control, and a target scene the
// build list has (a wrong name would only show up as a door that leads nowhere).
#include <filesystem>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/shell/BuildList.h"
#include "game/shell/DoorScripts.h"
#include "game/shell/GarageDoor.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

const bool g_rules = [] {
  SceneRules::RequireField("DoorScripts", "closeDoor");
  SceneRules::RequireOnTarget("DoorScripts", "closeDoor", "SpriteRenderer");
  SceneRules::RequireAtLeast("DoorScripts", "openDoor", 1);
  SceneRules::RequireField("DoorScripts", "nextButton");
  SceneRules::RequireField("DoorScripts", "nextSceneName");
  SceneRules::RequireField("DoorScripts", "openingSound");
  SceneRules::RequireField("DoorScripts", "closingSound");
  SceneRules::Add("every open sprite of a DoorScripts has a SpriteRenderer", [](const SceneObject& o, RuleReport& r) {
    for (const DoorScripts* d : o.GetComponents<DoorScripts>())
      for (size_t i = 0; i < d->openDoor.size(); ++i)
        if (d->openDoor[i] && !d->openDoor[i]->GetComponent<eng::SpriteRenderer>())
          r.Problem(o, "openDoor[" + std::to_string(i) + "] (" + d->openDoor[i]->Path() + ") has no SpriteRenderer to tap");
  });
  SceneRules::Add("a DoorScripts leads to a scene of the build list", [](const SceneObject& o, RuleReport& r) {
    for (const DoorScripts* d : o.GetComponents<DoorScripts>()) {
      if (d->nextSceneName.empty()) continue;  // the field rule names it
      bool found = false;
      for (const std::string& e : BuildList()) found = found || std::filesystem::path(e).stem().string() == d->nextSceneName;
      if (!found) r.Problem(o, "DoorScripts.nextSceneName \"" + d->nextSceneName + "\" is not a scene of the build list");
    }
  });
  SceneRules::RequireField("GarageDoor", "door");
  SceneRules::RequireOnTarget("GarageDoor", "door", "BoxCollider2D");
  SceneRules::RequireField("GarageDoor", "nextBtn");
  SceneRules::RequireOnTarget("GarageDoor", "nextBtn", "UIButton");
  SceneRules::RequireField("GarageDoor", "ShuterSound");
  return true;
}();

}  // namespace
}  // namespace game
