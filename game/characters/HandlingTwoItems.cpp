#include "game/characters/HandlingTwoItems.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterManager.h"
#include "game/common/Guards.h"
#include "game/common/Locks.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"
#include "game/common/SoundManager.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(HandlingTwoItems);

void HandlingTwoItems::Fields(eng::FieldVisitor& v) {
  v.Field("isHanded", isHanded);
  v.Field("MySecondBrother", MySecondBrother);
  v.Field("handPoint", handPoint);
  v.Field("startInHand", startInHand);
  v.Field("returnSound", returnSound);
}

void HandlingTwoItems::Start() {
  // The drag controller looks for what the finger lands on on the interactable layer: a tap on
  // the item in a hand reaches it there (see TappedInHand).
  gameObject()->layer = InteractableLayer();
  myCollider = GetComponent<eng::BoxCollider2D>();
  if (myCollider) myCollider->SetEnabled(false);
  initialParent = gameObject()->parent();
  initialPos = gameObject()->localPosition();
  isHanded = false;
  if (startInHand && handPoint) {
    MoveToHand();
    SetInHands();
    if (!MySecondBrother || MySecondBrother->isHanded || MySecondBrother->startInHand)
      SetHolderCarriable(false);
  }
}

void HandlingTwoItems::SetInHands() {
  if (myCollider) myCollider->SetEnabled(true);
  isHanded = true;
}

void HandlingTwoItems::SetHolderCarriable(bool on) {
  eng::SceneObject* h = initialParent.get();
  if (!h) return;
  if (auto* it = h->GetComponent<Interactable>()) {
    it->SetEnabled(on);
    it->isAllowToDrag = on;
  }
  // The box stays on while the holder waits empty: a tap on it calls the pair home (OnTouchBegin).
  // Nothing carries it meanwhile, since the drag controller lifts only what may be dragged.
  if (auto* box = h->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(true);
}

void HandlingTwoItems::OnEnable() { MainScript::OnMouseDown.Add(this, &HandlingTwoItems::OnTouchBegin); }

void HandlingTwoItems::OnDisable() { MainScript::OnMouseDown.Remove(this, &HandlingTwoItems::OnTouchBegin); }

void HandlingTwoItems::OnTouchBegin(eng::Vec3) {
  // One of the pair answers (its partner sees the touch taken); only while both are in the hands
  // and the finger lands on the empty holder where it shows on top.
  eng::SceneObject* h = initialParent.get();
  if (!isHanded || !h || !MainScript::TouchLandsOn(*h)) return;
  TappedInHand();
}

void HandlingTwoItems::ReturnAlone() {
  if (myCollider) myCollider->SetEnabled(false);
  isHanded = false;
  eng::SceneObject* self = gameObject();
  self->SetParent(initialParent.get(), true);
  eng::Tweens::Kill(self);
  eng::Tweens::LocalMove(self, initialPos, kReturnSeconds);
  // Drawn with the holder again (a hand may have lifted it onto another layer).
  if (eng::SceneObject* h = initialParent.get())
    if (auto* hs = h->GetComponent<eng::SpriteRenderer>())
      if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->sortingLayerName = hs->sortingLayerName;
}

void HandlingTwoItems::BackToInitial() {
  ReturnAlone();
  SetHolderCarriable(true);
  if (HandlingTwoItems* brother = MySecondBrother.get(); brother && brother != this)
    brother->CallFromBrother();
}

void HandlingTwoItems::CallFromBrother() { ReturnAlone(); }

void HandlingTwoItems::FollowHandDepth() {
  eng::SceneObject* hand = handPoint.get();
  auto* sr = GetComponent<eng::SpriteRenderer>();
  eng::SceneObject* area = hand ? hand->parent() : nullptr;
  auto* hs = area ? area->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!sr || !hs) return;
  // Drawn in front of the whole character that holds it (so a tap on it is the item's, not the
  // character's), on whatever layer the character is drawn now (the floor's, the drag layer).
  int top = hs->sortingOrder;
  if (eng::SceneObject* character = area->parent())
    for (auto* r : character->GetComponentsInChildren<eng::SpriteRenderer>(false))
      if (!r->gameObject()->GetComponent<HandlingTwoItems>()) top = std::max(top, r->sortingOrder);
  sr->sortingLayerName = hs->sortingLayerName;
  sr->sortingOrder = top + 1;
}

void HandlingTwoItems::MoveToHand() {
  eng::SceneObject* self = gameObject();
  eng::SceneObject* hand = handPoint.get();
  if (!hand) return;
  eng::Tweens::Kill(self);
  self->SetParent(hand, true);
  self->SetLocalPosition({0, 0, 0});
  FollowHandDepth();
}

void HandlingTwoItems::GiveToHands() {
  MoveToHand();
  SetInHands();
  if (HandlingTwoItems* brother = MySecondBrother.get(); brother && brother != this) {
    brother->MoveToHand();
    brother->SetInHands();
  }
  SetHolderCarriable(false);
}

int HandlingTwoItems::GetHighestSortingOrder() const {
  auto* sr = GetComponent<eng::SpriteRenderer>();
  return sr ? sr->sortingOrder : 0;
}

void HandlingTwoItems::TappedInHand() {
  if (!isHanded) return;
  // The pair's tap takes the touch: nothing is picked up and the view stays until they are back.
  HoldTouchForProp(touchLock_);
  if (SoundManager* sm = SoundManager::instance.get())
    sm->PlayEffect(returnSound ? returnSound : sm->SelectClick);
  BackToInitial();
  eng::Ref<HandlingTwoItems> me(this);
  eng::Tweens::Kill(gameObject());
  eng::Tweens::LocalMove(gameObject(), initialPos, kReturnSeconds).OnComplete([me] {
    if (me) ReleaseTouchForProp(me->touchLock_);
  });
}

void HandlingTwoItems::OnAnimationEvent(const std::string& operation, const std::string&) {
  if (operation == "SetInHands")
    SetInHands();
  else if (operation == "BackToInitial")
    BackToInitial();
}

void HandlingTwoItems::Update() {
  if (isHanded) {
    FollowHandDepth();
    return;
  }
  if (!handPoint || DragLock::DragLockedBy(touchLock_)) return;
  eng::SceneObject* h = initialParent.get();
  eng::SceneObject* hand = handPoint.get();
  if (!h || !hand || DragLock::selectedItem.get() == h) return;
  // The holder was put into the hand of the character this item belongs to (its hand area's
  // point): the character takes both items and the empty holder goes home.
  eng::SceneObject* area = hand->parent();
  eng::SceneObject* character = area ? area->parent() : nullptr;
  if (!character || !character->GetComponent<CharacterManager>()) return;
  eng::SceneObject* p = h->parent();
  if (!p || !p->parent() || p->parent()->parent() != character) return;
  auto* holderItem = h->GetComponent<Interactable>();
  if (!holderItem) return;
  if (SoundManager* sm = SoundManager::instance.get())
    sm->PlayEffect(returnSound ? returnSound : sm->SelectClick);
  // Off the hand point first: the items take the hands.
  holderItem->ResetMe();
  GiveToHands();
}

}  // namespace game
