#include "game/characters/ForHandItemTapped.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/HandlingTwoItems.h"
#include "game/common/Guards.h"
#include "game/common/Hooks.h"
#include "game/common/Names.h"
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(ForHandItemTapped);

namespace {
// The drag controller asks what a hand holds through the floor's hook, without knowing them: a
// picture brings out its real object to lift; an item of a pair answers the tap itself (the pair
// goes back) and nothing is lifted.
const bool kHookInstalled =
    (SetStandInHook({[](eng::SceneObject& touched) -> eng::SceneObject* {
                       if (auto* pic = touched.GetComponent<ForHandItemTapped>()) {
                         Interactable* real = pic->RealObject();
                         return real ? real->gameObject() : nullptr;
                       }
                       auto* pair = touched.GetComponent<HandlingTwoItems>();
                       return pair && pair->isHanded && pair->isActiveAndEnabled() ? &touched : nullptr;
                     },
                     [](eng::SceneObject& touched, const eng::Vec3& at) {
                       if (auto* pic = touched.GetComponent<ForHandItemTapped>())
                         pic->BringOut(at);
                       else if (auto* pair = touched.GetComponent<HandlingTwoItems>())
                         pair->TappedInHand();
                     }}),
     true);
}  // namespace

void ForHandItemTapped::Fields(eng::FieldVisitor& v) { v.Field("ObjectToSwitch", ObjectToSwitch); }

void ForHandItemTapped::Awake() {
  (void)kHookInstalled;
  myCollider = GetComponent<eng::BoxCollider2D>();
  // The drag controller looks for what the finger lands on on the interactable layer.
  gameObject()->layer = InteractableLayer();
  // While it waits inside the picture the real object is not something to carry.
  if (Interactable* real = ObjectToSwitch.get()) real->isAllowToDrag = false;
}

Interactable* ForHandItemTapped::RealObject() const {
  if (isTapped_ || !isActiveAndEnabled() || !myCollider || !myCollider->enabled()) return nullptr;
  if (TouchOwnedElsewhere() || DragLock::Dragging()) return nullptr;
  return ObjectToSwitch.get();
}

void ForHandItemTapped::BringOut(const eng::Vec3& at) {
  Interactable* real = ObjectToSwitch.get();
  if (!real) return;
  eng::SceneObject* o = real->gameObject();
  o->SetActive(true);
  // Its home is the hand it waited in (not wherever the finger drops it), where it waits again.
  real->RecordStart();
  real->isAllowToDrag = true;
  o->SetPosition({at.x, at.y, 0});
  isTapped_ = true;
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->SetEnabled(false);
}

void ForHandItemTapped::Update() {
  if (!isTapped_) return;
  // The real object went back to where it waited (its reset) and hides there as the picture again.
  Interactable* real = ObjectToSwitch.get();
  if (!real) return;
  eng::SceneObject* o = real->gameObject();
  if (DragLock::selectedItem.get() == o || o->parent() != real->initialParent()) return;
  if (glm::distance(o->localPosition(), real->originalPosition) > 1e-3f) return;
  o->SetActive(false);
  isTapped_ = false;
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->SetEnabled(true);
}

}  // namespace game
