// What scenes must supply for the tap props: switches, cyclers, dispensers, glasses and the juicer
// with its jug and pouring trigger, the flush, the bubble machine, the fireplace, the music spots,
// threads and the vending machine, checked on every scene file.
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/common/Framing.h"
#include "game/containers/LockerObject.h"
#include "game/input/ActionHandler.h"
#include "game/placement/Interactable.h"
#include "game/props/AttacherObjects.h"
#include "game/props/CollisionForJuiceMachine.h"
#include "game/props/FillingGlass.h"
#include "game/props/Flush.h"
#include "game/props/ForBublleMachine.h"
#include "game/props/ForFireArea.h"
#include "game/props/ForPaperCollision.h"
#include "game/props/HandlingSoundsOfInstruments.h"
#include "game/props/HingeMachinesObjects.h"
#include "game/props/JointedArm.h"
#include "game/props/JucierMachine.h"
#include "game/props/ObjectGenerator.h"
#include "game/props/RollWhenLetGo.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"
#include "game/props/ThreadRenderer.h"
#include "game/props/VendingMachine.h"
#include "game/props/VisualEffects.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

// SwitcherObject, StateChangerObject, ObjectGenerator: the tap props.
void TapPropRules() {
  // A switch tests its box for the tap; a cycler and a dispenser answer a tap that lands on their collider.
  SceneRules::Require<SwitcherObject, eng::BoxCollider2D>();
  SceneRules::Require<StateChangerObject, eng::Collider2D>();
  SceneRules::Require<ObjectGenerator, eng::Collider2D>();
  SceneRules::RequireField<SwitcherObject>("tappingSound");

  SceneRules::Add("a switch has something to switch: objects in object mode, effects in particle mode",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* s = o.GetComponent<SwitcherObject>();
                    if (!s) return;
                    // The flag decides which one list is checked: an object-mode switch may leave
                    // its particle list empty, and the other way round. Prefabs are let off the
                    // count in both modes.
                    if (s->isParticleSystemBased) {
                      int set = 0;
                      // Counts the references that are set, not the length of the list: {empty,
                      // effect} gives 1 and passes, while {empty, empty} gives 0 and is reported
                      // outside prefabs.
                      for (const auto& ps : s->arrayOfParticleSystems) set += ps ? 1 : 0;
                      if (set == 0 && !r.build().isPrefab)
                        r.Problem(o, "a particle-mode SwitcherObject needs arrayOfParticleSystems");
                    } else {
                      int set = 0;
                      for (const auto& t : s->arrayOfToTurnOn) set += t ? 1 : 0;
                      if (set == 0 && !r.build().isPrefab)
                        r.Problem(o, "an object-mode SwitcherObject needs arrayOfToTurnOn");
                    }
                  });

  SceneRules::Add("a cycler has at least two entries of its kind and the component that shows them",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* c = o.GetComponent<StateChangerObject>();
                    if (!c) return;
                    if (c->isSpriteBased) {
                      if (!o.GetComponent<eng::SpriteRenderer>())
                        r.Problem(o, "a sprite StateChangerObject needs a SpriteRenderer");
                      // Size counts empty entries too: {A, empty} has size 2 and passes this test,
                      // and the loop below then reports its second entry.
                      if (c->arrayOfSpritesToChangeWith.size() < 2)
                        r.Problem(o,
                                  "a sprite StateChangerObject needs two or more arrayOfSpritesToChangeWith");
                      // One empty entry is already a problem here, unlike in the switch rule,
                      // where a single set reference is enough.
                      for (const auto& s : c->arrayOfSpritesToChangeWith)
                        if (!s) r.Problem(o, "arrayOfSpritesToChangeWith has an empty entry");
                    } else {
                      if (!SceneRules::Has<eng::AnimationPlayer>(o))
                        r.Problem(o, "a clip StateChangerObject needs an AnimationPlayer");
                      if (c->arrayOfAnimatioinClips.size() < 2)
                        r.Problem(o, "a clip StateChangerObject needs two or more arrayOfAnimatioinClips");
                    }
                    // Stands outside both branches, so it holds for sprite and clip cyclers alike,
                    // and in prefabs as well.
                    if (!c->tappingSound)
                      r.Problem(o, "a StateChangerObject answers every tap: set tappingSound");
                  });

  SceneRules::Add(
      "a dispenser has a stock of Interactables, a point to release them at and a tap sound",
      [](const SceneObject& o, RuleReport& r) {
        const auto* g = o.GetComponent<ObjectGenerator>();
        if (!g) return;
        // Tested before the prefab return, so a prefab must already carry its sound; the stock,
        // the children and the release point are tested outside prefabs only.
        if (!g->tappingSound) r.Problem(o, "an ObjectGenerator answers every tap: set tappingSound");
        if (r.build().isPrefab) return;
        // The bound of 2 mirrors ReleaseOwnChild, which hands out the child at index 1 and gives
        // up below two children. With an empty stock, one child is reported, while two pass
        // because the second can be released.
        if (g->arrayOfObjectsHolding.empty() && o.childCount() < 2)
          r.Problem(o, "an ObjectGenerator needs arrayOfObjectsHolding (or children from index 1)");
        // The tests form one chain, so an entry gets at most one problem: a stock object that has
        // no Interactable and also sits under the generator is reported for the Interactable
        // first, and for its place only once that is put right.
        for (size_t i = 0; i < g->arrayOfObjectsHolding.size(); ++i) {
          const SceneObject* s = g->arrayOfObjectsHolding[i].get();
          if (!s)
            r.Problem(o, "arrayOfObjectsHolding[" + std::to_string(i) + "] is empty");
          else if (!s->GetComponent<Interactable>())
            r.Problem(*s, "a dispenser's stock object needs an Interactable");
          else if (s->IsChildOf(&o))
            r.Problem(*s,
                      "a stock object must not sit under its ObjectGenerator: its children are the second "
                      "stock, and the stock must record its starting place before the generator hides it");
        }
        // The drop path reaches SpotFor only when the point is set, and a used-up finite stock
        // ends in ReleaseOwnChild, which moves the child to the point whatever
        // isObjectPickWhenClick says. So picking with an infinite stock passes without a point,
        // but picking with a finite one is reported.
        if ((!g->isObjectPickWhenClick || !g->isGenerateInfinite) && !g->instantiationPoint)
          r.Problem(o, "an ObjectGenerator that drops objects needs instantiationPoint");
        // ReleaseOwnChild takes each child off the generator, so the next one moves down to index
        // 1. With four children, those at 1, 2 and 3 go out in turn and child 0 stays, which is
        // why the check starts at 1 and covers the rest.
        if (!g->isGenerateInfinite)
          for (size_t i = 1; i < o.childCount(); ++i)
            if (!o.GetChild(i)->GetComponent<Interactable>())
              r.Problem(
                  *o.GetChild(i),
                  "a finite ObjectGenerator hands out its children from index 1: give it an Interactable");
      });
}

// FillingGlass: the jug pours only into objects tagged "Glass" that can fill.
void GlassRules() {
  // This goes from the tag to the component, and the CompareTag test below goes from the component
  // to the tag. Together they keep the two in step, so neither should be dropped without the
  // other.
  SceneRules::RequireTagged<FillingGlass, eng::Collider2D>(FillingGlass::kGlassTag);
  SceneRules::RequireField<FillingGlass>("MyFillingLayer");
  SceneRules::Add("a glass's juice is a sliced sprite that starts empty",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* g = o.GetComponent<FillingGlass>();
                    // A glass without its layer is left to the RequireField rule above; the return
                    // also keeps the drawMode test from reading through an empty reference.
                    if (!g || !g->MyFillingLayer) return;
                    if (g->MyFillingLayer->drawMode != eng::SpriteDrawMode::sliced)
                      r.Problem(o, "MyFillingLayer must be drawn sliced (its height is set)");
                    if (!o.CompareTag(FillingGlass::kGlassTag))
                      r.Problem(o, "a FillingGlass must be tagged \"Glass\"");
                  });
}

// JucierMachine, CollisionForJuiceMachine: the juicer, its jug and its pouring trigger.
void JuicerRules() {
  SceneRules::Require<JucierMachine, eng::BoxCollider2D>();
  // These are field names held as strings, which the compiler does not check against the class.
  // Renaming a field of JucierMachine means changing its string here too; the same goes for the
  // other string lists in these rules.
  for (const char* f : {"myChild", "JucierChild", "button", "Cap", "juiceLayer", "JUG", "JUGCollider",
                        "pouring", "JucierSound"})
    SceneRules::RequireField<JucierMachine>(f);
  SceneRules::RequireOnTarget<JucierMachine, eng::SpriteRenderer>("juiceLayer");
  SceneRules::RequireOnTarget<JucierMachine, CollisionForJuiceMachine>("JUGCollider");
  for (const char* f : {"jucieLayeimages", "jucieGlassLayerimages", "ParticleColor"})
    SceneRules::RequireAtLeast<JucierMachine>(f, 4);
  SceneRules::RequireField<CollisionForJuiceMachine>("JM");
  SceneRules::Require<CollisionForJuiceMachine, eng::Collider2D>();

  // The problems are independent of each other, so one badly wired juicer can report several at
  // once. Each test guards its own references, because an empty field is already reported by the
  // RequireField loop above.
  SceneRules::Add(
      "the juicer's jug stands on its spot, is draggable, carries the jug picture and the pouring trigger",
      [](const SceneObject& o, RuleReport& r) {
        const auto* jm = o.GetComponent<JucierMachine>();
        if (!jm || r.build().isPrefab) return;
        const SceneObject* spot = jm->myChild.get();
        // The childCount test must come before GetChild(0). A missing spot and a spot with no
        // children both leave jug null, and both are reported by the one problem below.
        const SceneObject* jug = spot && spot->childCount() > 0 ? spot->GetChild(0) : nullptr;
        if (!jug || !jug->GetComponent<Interactable>())
          r.Problem(o, "myChild's first child must be the jug, an Interactable");
        const SceneObject* image = jm->JUG.get();
        // The box is looked for on the picture's parent, not on the picture itself. A picture with
        // no parent at all fails here as well.
        if (image && (!image->parent() || !image->parent()->GetComponent<eng::BoxCollider2D>()))
          r.Problem(o, "JUG's parent (the draggable jug) needs a BoxCollider2D");
        // Compares the direct parent, so a picture nested one level deeper, under a child of the
        // jug, is reported. Without a jug the test is skipped, since that problem has been raised
        // already.
        if (image && jug && image->parent() != jug) r.Problem(o, "JUG must be a child of the jug on myChild");
        const SceneObject* trigger = jm->JUGCollider.get();
        if (trigger && jug && !trigger->IsChildOf(jug)) r.Problem(o, "JUGCollider must move with the jug");
        // A trigger object that has no collider passes here, because the Require rule for
        // CollisionForJuiceMachine covers it.
        if (trigger)
          if (const auto* c = trigger->GetComponent<eng::Collider2D>(); c && !c->isTrigger)
            r.Problem(*trigger, "the pouring trigger's collider must be a trigger");
        // The link has to run both ways. If juicer B is set up as a copy of juicer A and its
        // trigger's JM still names A, then checking B finds that JM differs from jm and reports
        // it.
        if (trigger)
          if (const auto* p = trigger->GetComponent<CollisionForJuiceMachine>(); p && p->JM.get() != jm)
            r.Problem(*trigger, "the pouring trigger's JM must be this juicer");
        if (const SceneObject* juice = jm->juiceLayer.get())
          if (const auto* sr = juice->GetComponent<eng::SpriteRenderer>();
              sr && sr->drawMode != eng::SpriteDrawMode::sliced)
            r.Problem(*juice, "the jug's juice must be drawn sliced (its height is set)");
        // Only the lid test may follow this return: it needs JucierChild, and a test added below
        // would be skipped for a juicer without one.
        if (!jm->JucierChild) return;
        // The fruit's place sits under the lid: what lies there is locked while the machine runs.
        bool underLid = false;
        // Empty area slots are passed over, and one area holding JucierChild is enough to set the
        // flag.
        if (const auto* cap = jm->Cap.get())
          for (const auto& area : cap->arrayOfAreaUnderConsidration)
            if (area && jm->JucierChild->IsChildOf(area->gameObject())) underLid = true;
        // With no Cap the loop never runs and underLid stays false, so the Cap test here prevents
        // a second, misleading problem on top of the missing field.
        if (jm->Cap && !underLid) r.Problem(o, "JucierChild must be a point of one of the Cap's inner areas");
      });
}

// ForPaperCollision, HingeMachinesObjects, JointedArm: the drawing desk and the lamp on its arm.
void DeskRules() {
  // The paper's alpha is the drawing; its trigger meets the pencil and the eraser.
  SceneRules::Require<ForPaperCollision, eng::SpriteRenderer, eng::Collider2D>();
  SceneRules::RequireAtLeast<ForPaperCollision>("myChangingImages", 1);
  SceneRules::Add("a paper's collider is a trigger", [](const SceneObject& o, RuleReport& r) {
    if (!o.GetComponent<ForPaperCollision>()) return;
    if (const auto* c = o.GetComponent<eng::Collider2D>(); c && !c->isTrigger)
      r.Problem(o, "a ForPaperCollision's collider must be a trigger");
  });
  // The tools the paper answers to are carried by the finger.
  SceneRules::RequireTagged<Interactable>("Pencile");
  SceneRules::RequireTagged<Interactable>("Eraser");
  // A handle is taken through the touch selector, by its collider, and moves a target.
  SceneRules::Require<HingeMachinesObjects, eng::Collider2D, ActionHandler>();
  SceneRules::RequireField<HingeMachinesObjects>("IK_CCD");
  SceneRules::RequireField<JointedArm>("target");
  SceneRules::RequireField<JointedArm>("upperArm");
  SceneRules::RequireField<JointedArm>("foreArm");
  // Each of the two tests can report on its own. The parent test waits until both segments are
  // set, since RequireField above reports the empty ones.
  SceneRules::Add("a jointed arm's fore arm hangs from its upper arm, and its segments have length",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* a = o.GetComponent<JointedArm>();
                    if (!a) return;
                    if (a->foreArm && a->upperArm && a->foreArm->parent() != a->upperArm.get())
                      r.Problem(o, "a JointedArm's foreArm must be a child of its upperArm");
                    // Zero is refused along with negative lengths, so an upperLength of 0 is
                    // reported even when lowerLength is 1.
                    if (a->upperLength <= 0 || a->lowerLength <= 0)
                      r.Problem(o, "a JointedArm's upperLength and lowerLength must be above 0");
                  });
}

// DacingLights, BlinkEffect, FlipImage: the self-running decorations drive their own sprite.
void EffectRules() {
  SceneRules::Require<DacingLights, eng::SpriteRenderer>();
  SceneRules::Require<BlinkEffect, eng::SpriteRenderer>();
  SceneRules::Require<FlipImage, eng::SpriteRenderer>();
  SceneRules::RequireAtLeast<DacingLights>("ColorToChange", 1);
  SceneRules::RequireField<FlipImage>("faceSprite");
  SceneRules::RequireField<FlipImage>("backSprite");
}

// RollWhenLetGo: a toy that rolls on after its drop is something the finger carries.
void RollRules() {
  // RollWhenLetGo::OnEnable returns early when it finds no Interactable and subscribes to nothing;
  // the toy would then never learn that it was picked up or let go, and would not roll.
  SceneRules::Require<RollWhenLetGo, Interactable>();
  // The roll itself copes with an empty sound and would just be silent, so this rule is what
  // brings the gap to notice. The wheels are optional and have no rule.
  SceneRules::RequireField<RollWhenLetGo>("rollSound");
}

// Flush, ForBublleMachine, ForFireArea, HandlingSoundsOfInstruments: the small reactive props.
void ReactivePropRules() {
  // The flush tests its own box for the tap and shows its water while it runs.
  SceneRules::Require<Flush, eng::BoxCollider2D>();
  SceneRules::RequireField<Flush>("waterLayer");
  SceneRules::RequireField<Flush>("FlushSound");
  // The bubble machine and the fireplace react to what enters their trigger.
  SceneRules::Require<ForBublleMachine, eng::Collider2D>();
  SceneRules::RequireField<ForBublleMachine>("myBubbles");
  SceneRules::Require<ForFireArea, eng::Collider2D>();
  SceneRules::RequireField<ForFireArea>("Fire");
  SceneRules::RequireField<ForFireArea>("FireSound");
  SceneRules::RequireAtLeast<ForFireArea>("checkForChild", 1);
  SceneRules::Add("a bubble machine's and a fireplace's colliders are triggers", [](const SceneObject& o,
                                                                                    RuleReport& r) {
    // Picks the name for the message and decides whether the rule applies at all: null means
    // neither component is present. An object with both is named as a bubble machine and reported
    // once.
    const char* type = SceneRules::Has<ForBublleMachine>(o) ? ForBublleMachine::kTypeName
                       : SceneRules::Has<ForFireArea>(o)    ? ForFireArea::kTypeName
                                                            : nullptr;
    if (!type) return;
    // The std::string is needed to start the concatenation, as two plain character pointers cannot
    // be added.
    if (const auto* c = o.GetComponent<eng::Collider2D>(); c && !c->isTrigger)
      r.Problem(o, std::string("a ") + type + " reacts to what enters it: its collider must be a trigger");
  });
  SceneRules::Add("an instrument spot names a clip for every instrument it names",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* s = o.GetComponent<HandlingSoundsOfInstruments>();
                    if (!s) return;
                    // Unequal lengths do not end the rule. Three names with two clips give one
                    // problem here, and then both clips are still tested for being empty.
                    if (s->instrumentNames.size() != s->instrumentClips.size())
                      r.Problem(o, "instrumentNames and instrumentClips must be as long as each other");
                    // Bounded by the clips and not by the names, so a longer list of names cannot
                    // push the index past the end.
                    for (size_t i = 0; i < s->instrumentClips.size(); ++i)
                      if (!s->instrumentClips[i])
                        r.Problem(o, "instrumentClips[" + std::to_string(i) + "] is empty");
                  });
}

// ThreadRenderer, LineDraw, ThreadHandler, AttacherObjects: threads and what hangs on them.
void ThreadRules() {
  SceneRules::Require<ThreadRenderer, eng::LineRenderer>();
  SceneRules::RequireAtLeast<ThreadRenderer>("arrayOfThreadPoints", 2);
  for (const char* f : {"line", "StartingPoint", "EndingPoint"}) SceneRules::RequireField<LineDraw>(f);
  SceneRules::Require<ThreadHandler, eng::Collider2D>();
  for (const char* f : {"startingStaticPoint", "endingMovingPoint", "ThreadTemplate"})
    SceneRules::RequireField<AttacherObjects>(f);
  // RequireField above asks that the template is set, and this asks that the object it names
  // carries a ThreadRenderer.
  SceneRules::RequireOnTarget<AttacherObjects, ThreadRenderer>("ThreadTemplate");
  SceneRules::Add("a thread's template waits inactive and is tagged \"Thread\"",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* a = o.GetComponent<AttacherObjects>();
                    if (!a) return;
                    // Comes before the template is looked at, so a bad width is reported even when
                    // ThreadTemplate is empty.
                    if (a->threadWidth <= 0) r.Problem(o, "threadWidth must be above 0");
                    const SceneObject* t = a->ThreadTemplate.get();
                    if (!t) return;
                    if (t->activeSelf())
                      r.Problem(*t, "a ThreadTemplate must be inactive: only its copies draw");
                    if (!t->CompareTag("Thread")) r.Problem(*t, "a ThreadTemplate must be tagged \"Thread\"");
                  });
}

// VendingMachine: the window's items, their templates, the button, the flap and the output.
void VendingRules() {
  for (const char* f : {"ButtonToGenerate", "instantiationPosition", "Close", "Open", "dropSound"})
    SceneRules::RequireField<VendingMachine>(f);
  SceneRules::RequireOnTarget<VendingMachine, eng::BoxCollider2D>("ButtonToGenerate");
  SceneRules::RequireOnTarget<VendingMachine, eng::SpriteRenderer>("ButtonToGenerate");
  // Together with the equal-length test below, this also means at least one entry in
  // ObjectsToGenerate.
  SceneRules::RequireAtLeast<VendingMachine>("ItemsInMachine", 1);
  SceneRules::Add("a vending machine has one inactive template with an Interactable per window item",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* m = o.GetComponent<VendingMachine>();
                    if (!m) return;
                    if (m->maxCopies < 1) r.Problem(o, "maxCopies must be 1 or more");
                    // Compared in prefabs too, whereas the templates themselves are looked at only
                    // outside them. Three window items with two templates are reported here, and
                    // the two templates are then still checked one by one.
                    if (m->ItemsInMachine.size() != m->ObjectsToGenerate.size())
                      r.Problem(o, "ItemsInMachine and ObjectsToGenerate must be as long as each other");
                    if (r.build().isPrefab) return;
                    for (size_t i = 0; i < m->ObjectsToGenerate.size(); ++i) {
                      const SceneObject* t = m->ObjectsToGenerate[i].get();
                      if (!t) {
                        // There is no template object to point at, so the problem is put on the
                        // machine and names the index; the two problems below are put on the
                        // template itself.
                        r.Problem(o, "ObjectsToGenerate[" + std::to_string(i) + "] is empty");
                      } else if (!t->GetComponent<Interactable>()) {
                        r.Problem(*t, "a vending template needs an Interactable");
                      } else if (t->activeSelf()) {
                        r.Problem(*t, "a vending template must be inactive: only its copies are played with");
                      }
                    }
                  });
}

// Where a child taps a tap prop: the middle of the box its tap is tested on.
template <class Prop>
void AddTapPropPoints() {
  // Each instantiation adds its own collector, which finds the props of one type under the given
  // roots and appends a point for each that has a collider. A prop without one is skipped here,
  // and the Require rules in TapPropRules cover it.
  framing::AddTapPoints(
      [](const std::vector<const SceneObject*>& roots, std::vector<framing::TapPoint>& out) {
        for (const Prop* p : eng::ComponentsUnder<Prop>(roots))
          if (const auto* c = p->gameObject()->template GetComponent<eng::Collider2D>())
            out.push_back({p->gameObject(), eng::Vec3(c->bounds().center(), 0)});
      });
}

// The lambda runs once, when this constant is initialised, and registering is its whole effect;
// the value true carries no information. A new rule function has to be called from here or its
// rules are not added. Since nothing else refers to the constant, a linker that drops unreferenced
// objects from a static library would drop these rules with it.
const bool kRegistered = [] {
  AddTapPropPoints<SwitcherObject>();
  AddTapPropPoints<StateChangerObject>();
  AddTapPropPoints<ObjectGenerator>();
  RollRules();
  DeskRules();
  EffectRules();
  TapPropRules();
  GlassRules();
  JuicerRules();
  ReactivePropRules();
  ThreadRules();
  VendingRules();
  return true;
}();

}  // namespace
}  // namespace game
