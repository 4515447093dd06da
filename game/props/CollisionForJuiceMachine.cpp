/*
 * Turns contact between a trigger and a glass into calls on the juice machine: entry colours the
 * glass and tips the jug, each stay step moves juice across, and leaving stands the jug up again.
 * Contacts with other objects, or with JM unset, do nothing.
 */
#include "game/props/CollisionForJuiceMachine.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "game/props/FillingGlass.h"
#include "game/props/JucierMachine.h"

namespace game {

ENG_REGISTER_COMPONENT(CollisionForJuiceMachine);

namespace {
FillingGlass* GlassOf(eng::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag(FillingGlass::kGlassTag)) return nullptr;
  return other->gameObject()->GetComponent<FillingGlass>();
}
}  // namespace

void CollisionForJuiceMachine::Fields(eng::FieldVisitor& v) { v.Field("JM", JM); }

void CollisionForJuiceMachine::OnTriggerEnter2D(eng::Collider2D* other) {
  FillingGlass* glass = GlassOf(other);
  JucierMachine* jm = JM.get();
  if (!glass || !jm) return;
  if (gameObject()->activeInHierarchy() && !jm->isEmpty && !glass->isFilled) {
    jm->ColourGlass(*glass);
    jm->StartFilling();
  }
}

void CollisionForJuiceMachine::OnTriggerStay2D(eng::Collider2D* other) {
  FillingGlass* glass = GlassOf(other);
  JucierMachine* jm = JM.get();
  if (!glass || !jm) return;
  // FillMe and EmptyMe raise their flags only in a call that finds the level already at its end,
  // so pouring stops one step after that.
  if (jm->isEmpty || glass->isFilled) {
    jm->StopFilling();
    return;
  }
  glass->FillMe();
  jm->EmptyMe();
}

void CollisionForJuiceMachine::OnTriggerExit2D(eng::Collider2D* other) {
  if (GlassOf(other) && JM) JM->StopFilling();
}

}  // namespace game
