// What scenes must supply for the tap props: switches, cyclers, dispensers and glasses, checked
// on every scene file.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/placement/Interactable.h"
#include "game/props/FillingGlass.h"
#include "game/props/ObjectGenerator.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

const bool g_rules = [] {
  // A switch tests its box for the tap; a cycler and a dispenser answer a press of their collider.
  SceneRules::Require("SwitcherObject", {"BoxCollider2D"});
  SceneRules::Require("StateChangerObject", {"Collider2D"});
  SceneRules::Require("ObjectGenerator", {"Collider2D"});
  SceneRules::RequireField("SwitcherObject", "tappingSound");

  SceneRules::Add("a switch has something to switch: objects in object mode, effects in particle mode",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* s = o.GetComponent<SwitcherObject>();
                    if (!s) return;
                    if (s->isParticleSystemBased) {
                      int set = 0;
                      for (const auto& ps : s->arrayOfParticleSystems) set += ps ? 1 : 0;
                      if (set == 0 && !r.build().isPrefab)
                        r.Problem(o, "a particle-mode SwitcherObject needs arrayOfParticleSystems");
                    } else {
                      int set = 0;
                      for (const auto& t : s->arrayOfToTurnOn) set += t ? 1 : 0;
                      if (set == 0 && !r.build().isPrefab) r.Problem(o, "an object-mode SwitcherObject needs arrayOfToTurnOn");
                    }
                  });

  SceneRules::Add("a cycler has at least two entries of its kind and the component that shows them",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* c = o.GetComponent<StateChangerObject>();
                    if (!c) return;
                    if (c->isSpriteBased) {
                      if (!o.GetComponent<eng::SpriteRenderer>()) r.Problem(o, "a sprite StateChangerObject needs a SpriteRenderer");
                      if (c->arrayOfSpritesToChangeWith.size() < 2)
                        r.Problem(o, "a sprite StateChangerObject needs two or more arrayOfSpritesToChangeWith");
                      for (const auto& s : c->arrayOfSpritesToChangeWith)
                        if (!s) r.Problem(o, "arrayOfSpritesToChangeWith has an empty entry");
                    } else {
                      if (!SceneRules::Has(o, "AnimationPlayer")) r.Problem(o, "a clip StateChangerObject needs an AnimationPlayer");
                      if (c->arrayOfAnimatioinClips.size() < 2)
                        r.Problem(o, "a clip StateChangerObject needs two or more arrayOfAnimatioinClips");
                    }
                    if (!c->tappingSound) r.Problem(o, "a StateChangerObject answers every tap: set tappingSound");
                  });

  SceneRules::Add("a dispenser has a stock of Interactables, a point to release them at and a tap sound",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* g = o.GetComponent<ObjectGenerator>();
                    if (!g) return;
                    if (!g->tappingSound) r.Problem(o, "an ObjectGenerator answers every tap: set tappingSound");
                    if (r.build().isPrefab) return;
                    if (g->arrayOfObjectsHolding.empty() && o.childCount() < 2)
                      r.Problem(o, "an ObjectGenerator needs arrayOfObjectsHolding (or children from index 1)");
                    for (size_t i = 0; i < g->arrayOfObjectsHolding.size(); ++i) {
                      const SceneObject* s = g->arrayOfObjectsHolding[i].get();
                      if (!s)
                        r.Problem(o, "arrayOfObjectsHolding[" + std::to_string(i) + "] is empty");
                      else if (!s->GetComponent<Interactable>())
                        r.Problem(*s, "a dispenser's stock object needs an Interactable");
                      else if (s->IsChildOf(&o))
                        r.Problem(*s, "a stock object must not sit under its ObjectGenerator: its children are the second stock, and the stock must record its starting place before the generator hides it");
                    }
                    if ((!g->isObjectPickWhenClick || !g->isGenerateInfinite) && !g->instantiationPoint)
                      r.Problem(o, "an ObjectGenerator that drops objects needs instantiationPoint");
                    if (!g->isGenerateInfinite)
                      for (size_t i = 1; i < o.childCount(); ++i)
                        if (!o.GetChild(i)->GetComponent<Interactable>())
                          r.Problem(*o.GetChild(i), "a finite ObjectGenerator hands out its children from index 1: give it an Interactable");
                  });

  // Glasses: the jug pours only into objects tagged "Glass" that can fill.
  SceneRules::RequireTagged(FillingGlass::kGlassTag, {"FillingGlass", "Collider2D"});
  SceneRules::RequireField("FillingGlass", "MyFillingLayer");
  SceneRules::Add("a glass's juice is a sliced sprite that starts empty",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* g = o.GetComponent<FillingGlass>();
                    if (!g || !g->MyFillingLayer) return;
                    if (g->MyFillingLayer->drawMode != eng::SpriteDrawMode::sliced)
                      r.Problem(o, "MyFillingLayer must be drawn sliced (its height is set)");
                    if (!o.CompareTag(FillingGlass::kGlassTag)) r.Problem(o, "a FillingGlass must be tagged \"Glass\"");
                  });
  return true;
}();

}  // namespace
}  // namespace game
