// What a scene must supply for the character bar: its strip, its toggle button (big enough for a
// small finger), one bar per scene, and enough standing points for every character.
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "engine/ui/UIRect.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

/// Smallest toggle button side, in canvas reference units (about a tenth of the screen height).
constexpr float kMinButtonSide = 120;

// Visits an object before its children, so results come in hierarchy order and bars[0] below is
// the first bar met from the first root.
template <class T>
void Collect(const SceneObject& o, std::vector<const T*>& out) {
  for (const T* t : o.GetComponents<T>()) out.push_back(t);
  for (const auto& c : o.children()) Collect(*c, out);
}

template <class T>
std::vector<const T*> All(const std::vector<const SceneObject*>& roots) {
  std::vector<const T*> out;
  for (const SceneObject* r : roots) Collect(*r, out);
  return out;
}

/// The standing points the bar will use once it starts.
std::vector<const SceneObject*> StandingPoints(const CharacterBarController& bar) {
  // Follows CharacterBarController::Start: with automatic points the children replace the saved
  // array, so that array is ignored here too. Otherwise empty references are left out, since
  // nothing can be parked on them.
  std::vector<const SceneObject*> out;
  if (bar.isAutoGetStandingPoints) {
    for (const auto& c : bar.gameObject()->children()) out.push_back(c.get());
  } else {
    for (const auto& p : bar.arrayOfStandingPoints)
      if (p) out.push_back(p.get());
  }
  return out;
}

// The rules are registered as a side effect of initialising this constant; its value carries no
// information.
const bool g_rules = [] {
  // The bar's Start prefers the renderer on its own object, whose bounds give the panel height,
  // the scroll limits and the area where touches count as on the bar.
  SceneRules::Require("CharacterBarController", {"SpriteRenderer"});
  // Start ends by closing the bar, and it connects PanelButtonFunction, which opens it again, to
  // the UIButton found on this target.
  SceneRules::RequireField("CharacterBarController", "characterPanelTransform");
  SceneRules::RequireOnTarget("CharacterBarController", "characterPanelTransform", "UIButton");

  SceneRules::Add("the character bar's toggle button is at least 120 x 120 canvas units",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* bar = o.GetComponent<CharacterBarController>();
                    // Objects without a bar, a button or a UIRect pass silently; a missing target
                    // is left to the field requirement above.
                    const SceneObject* button = bar ? bar->characterPanelTransform.get() : nullptr;
                    const auto* rect = button ? button->GetComponent<eng::UIRect>() : nullptr;
                    if (!rect) return;
                    // One short side is enough: 200 x 90 is reported, while exactly 120 x 120
                    // passes. The casts drop fractions, so a side of 119.6 is printed as 119.
                    if (rect->size.x < kMinButtonSide || rect->size.y < kMinButtonSide)
                      r.Problem(*button, "the character bar's toggle button is too small for a child's finger (" +
                                             std::to_string(static_cast<int>(rect->size.x)) + " x " +
                                             std::to_string(static_cast<int>(rect->size.y)) + ", at least 120 x 120)");
                  });

  SceneRules::Add("a standing point of the character bar holds at most one character",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* bar = o.GetComponent<CharacterBarController>();
                    if (!bar) return;
                    // The controller's Parked returns only a point's first child, so a second one
                    // would be skipped when the bar scales its characters or makes them draggable.
                    // An empty point is fine.
                    for (const SceneObject* p : StandingPoints(*bar))
                      if (p->childCount() > 1) r.Problem(*p, "a standing point holds more than one object");
                  });

  SceneRules::AddRule("one character bar per scene, with a standing point for every character",
                      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
                        auto bars = All<CharacterBarController>(roots);
                        auto characters = All<CharacterManager>(roots);
                        // Starting at 1 spares the first bar and reports each further one on its
                        // own object: three bars give two problems, none or one gives nothing.
                        for (size_t i = 1; i < bars.size(); ++i)
                          r.Problem(*bars[i]->gameObject(), "a second CharacterBarController: a scene has one bar");
                        if (bars.empty()) {
                          // Characters without a bar are a problem only in a scene; a prefab
                          // holding characters passes.
                          if (!characters.empty() && !r.build().isPrefab)
                            r.Problem("the scene has characters but no CharacterBarController to park them in");
                          return;
                        }
                        // Only the first bar's points count, against the characters found anywhere
                        // under the roots, parked or not. Six characters with five points are
                        // reported, because a character dropped on a full bar is sent home instead
                        // of parked; spare points are allowed.
                        size_t points = StandingPoints(*bars[0]).size();
                        if (points < characters.size())
                          r.Problem(*bars[0]->gameObject(), "the character bar has " + std::to_string(points) +
                                                                " standing points for " + std::to_string(characters.size()) +
                                                                " characters");
                      });
  return true;
}();

}  // namespace
}  // namespace game
