// What a scene must supply for the juicer, its jug and its pouring trigger.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/containers/LockerObject.h"
#include "game/placement/Interactable.h"
#include "game/props/CollisionForJuiceMachine.h"
#include "game/props/JucierMachine.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

// Initialising this constant runs the lambda during static initialisation, so the rules are
// registered without a call from elsewhere. The returned value only gives the constant something
// to hold.
const bool g_rules = [] {
  SceneRules::Require("JucierMachine", {"BoxCollider2D"});
  for (const char* f : {"myChild", "JucierChild", "button", "Cap", "juiceLayer", "JUG", "JUGCollider", "pouring", "JucierSound"})
    SceneRules::RequireField("JucierMachine", f);
  SceneRules::RequireOnTarget("JucierMachine", "juiceLayer", "SpriteRenderer");
  SceneRules::RequireOnTarget("JucierMachine", "JUGCollider", "CollisionForJuiceMachine");
  // Four entries match JucierMachine::kFruitTags, which is in juice index order: Melon is index 3,
  // so a list of three would have no entry for it.
  for (const char* f : {"jucieLayeimages", "jucieGlassLayerimages", "ParticleColor"})
    SceneRules::RequireAtLeast("JucierMachine", f, 4);
  SceneRules::RequireField("CollisionForJuiceMachine", "JM");
  SceneRules::Require("CollisionForJuiceMachine", {"Collider2D"});

  // The juicer reaches its jug through myChild, JUG and JUGCollider separately. This rule checks
  // that the three lead to the same jug, and that the trigger refers back to this juicer.
  SceneRules::Add("the juicer's jug stands on its spot, is draggable, carries the jug picture and the pouring trigger",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* jm = o.GetComponent<JucierMachine>();
                    if (!jm || r.build().isPrefab) return;
                    const SceneObject* spot = jm->myChild.get();
                    // The childCount test guards GetChild(0). A null jug is reported just below,
                    // but the lambda carries on, so the later checks test jug again before using
                    // it.
                    const SceneObject* jug = spot && spot->childCount() > 0 ? spot->GetChild(0) : nullptr;
                    if (!jug || !jug->GetComponent<Interactable>())
                      r.Problem(o, "myChild's first child must be the jug, an Interactable");
                    const SceneObject* image = jm->JUG.get();
                    if (image && (!image->parent() || !image->parent()->GetComponent<eng::BoxCollider2D>()))
                      r.Problem(o, "JUG's parent (the draggable jug) needs a BoxCollider2D");
                    // With this link in place, the BoxCollider2D demanded above is the one on the
                    // jug itself.
                    if (image && jug && image->parent() != jug) r.Problem(o, "JUG must be a child of the jug on myChild");
                    const SceneObject* trigger = jm->JUGCollider.get();
                    if (trigger && jug && !trigger->IsChildOf(jug)) r.Problem(o, "JUGCollider must move with the jug");
                    // A trigger object without a collider passes here, because the Require on
                    // CollisionForJuiceMachine already covers that case.
                    if (trigger)
                      if (const auto* c = trigger->GetComponent<eng::Collider2D>(); c && !c->isTrigger)
                        r.Problem(*trigger, "the pouring trigger's collider must be a trigger");
                    if (trigger)
                      if (const auto* p = trigger->GetComponent<CollisionForJuiceMachine>(); p && p->JM.get() != jm)
                        r.Problem(*trigger, "the pouring trigger's JM must be this juicer");
                    if (const SceneObject* juice = jm->juiceLayer.get())
                      if (const auto* sr = juice->GetComponent<eng::SpriteRenderer>(); sr && sr->drawMode != eng::SpriteDrawMode::sliced)
                        r.Problem(*juice, "the jug's juice must be drawn sliced (its height is set)");
                    // The lid test below dereferences JucierChild, so an empty field has to leave
                    // here; RequireField already covers it.
                    if (!jm->JucierChild) return;
                    // The fruit's place sits under the lid: what lies there is locked while the machine runs.
                    bool underLid = false;
                    if (const auto* cap = jm->Cap.get())
                      for (const auto& area : cap->arrayOfAreaUnderConsidration)
                        if (area && jm->JucierChild->IsChildOf(area->gameObject())) underLid = true;
                    // Testing Cap again keeps a juicer without a lid from being reported here as
                    // well, since underLid is also false in that case.
                    if (jm->Cap && !underLid) r.Problem(o, "JucierChild must be a point of one of the Cap's inner areas");
                  });
  return true;
}();

}  // namespace
}  // namespace game
