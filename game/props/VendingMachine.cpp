#include "game/props/VendingMachine.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/Guards.h"
#include "game/common/Locks.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(VendingMachine);

namespace {
void Click() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->buttonClick);
}
eng::BoxCollider2D* ButtonBox(const eng::Ref<eng::SceneObject>& b) {
  return b ? b->GetComponent<eng::BoxCollider2D>() : nullptr;
}
eng::SpriteRenderer* ButtonSprite(const eng::Ref<eng::SceneObject>& b) {
  return b ? b->GetComponent<eng::SpriteRenderer>() : nullptr;
}
}  // namespace

void VendingMachine::Fields(eng::FieldVisitor& v) {
  v.Field("ItemsInMachine", ItemsInMachine);
  v.Field("ObjectsToGenerate", ObjectsToGenerate);
  v.Field("ButtonToGenerate", ButtonToGenerate);
  v.Field("instantiationPosition", instantiationPosition);
  v.Field("Close", Close);
  v.Field("Open", Open);
  v.Field("maxCopies", maxCopies);
  v.Field("dropSound", dropSound);
}

void VendingMachine::Start() {
  if (Open) Open->SetActive(false);
  if (Close) Close->SetActive(true);
  if (auto* box = ButtonBox(ButtonToGenerate)) box->SetEnabled(false);
}

void VendingMachine::OnEnable() {
  MainScript::OnMouseDown.Add(this, &VendingMachine::OnTouchBegin);
  MainScript::OnMouseEnded.Add(this, &VendingMachine::OnTouchEnded);
  MainScript::OnMouseCanceled.Add(this, &VendingMachine::OnTouchEnded);
}

void VendingMachine::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &VendingMachine::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &VendingMachine::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &VendingMachine::OnTouchEnded);
  OnTouchEnded();
}

bool VendingMachine::armed() const {
  auto* box = ButtonBox(ButtonToGenerate);
  return box && box->enabled();
}

void VendingMachine::OnTouchBegin(eng::Vec3 screen) {
  // A popup, a mini-game or an object in the hand: the machine takes nothing of this touch.
  if (!PropMayTakeTouch()) return;
  const eng::Vec2 p = ScreenToWorld2D(screen, eng::Camera::main());
  const bool wasArmed = armed();
  int chosen = -1;
  for (size_t i = 0; i < ItemsInMachine.size(); ++i) {
    eng::Collider2D* c = ItemsInMachine[i].get();
    if (c && c->isActiveAndEnabled() && c->bounds().Contains(p))
      chosen = static_cast<int>(i);  // the last wins
  }
  if (chosen >= 0) {
    TakeView();
    Choose(chosen);
    return;
  }
  if (wasArmed) {
    auto* box = ButtonBox(ButtonToGenerate);
    if (box->bounds().Contains(p)) {
      TakeView();
      Dispense();
    }
  } else if (eng::SpriteRenderer* sr = ButtonSprite(ButtonToGenerate);
             sr && sr->isActiveAndEnabled() && TapHits(sr->bounds(), p)) {
    // The button before anything is chosen: its box is off, yet the child pressed it.
    TakeView();
    Click();
    NudgeItems();
  }
}

void VendingMachine::NudgeItems() {
  for (const auto& c : ItemsInMachine) {
    eng::SceneObject* o = c ? c->gameObject() : nullptr;
    if (!o || !o->activeInHierarchy() || eng::Tweens::IsTweening(o)) continue;
    eng::Tweens::Scale(o, o->localScale() * kHopGrowth, kHopSeconds).SetLoops(2, eng::LoopType::Yoyo);
  }
}

void VendingMachine::TakeView() {
  MainScript::ClaimTouch();
  CameraLock::HoldView(viewLock_);
}

void VendingMachine::OnTouchEnded() {
  // Only its own hold goes back: a touch this machine did not take keeps its locks.
  CameraLock::ReleaseView(viewLock_);
}

void VendingMachine::Choose(int i) {
  if (i < 0 || static_cast<size_t>(i) >= ItemsInMachine.size()) return;
  selectedItem_ = i;
  Click();
  if (auto* box = ButtonBox(ButtonToGenerate)) box->SetEnabled(true);
  if (eng::SpriteRenderer* sr = ButtonSprite(ButtonToGenerate)) {
    // One blink at a time: choosing again restarts it instead of laying a second one over it.
    eng::Tweens::Kill(sr);
    sr->color = eng::Color::White();
    eng::Tweens::Color(sr, eng::Color{1.0f, 0.25f, 0.25f, 1}, kBlinkSeconds)
        .SetLoops(-1, eng::LoopType::Restart);
  }
}

void VendingMachine::Dispense() {
  if (!armed() || selectedItem_ < 0) return;
  if (auto* box = ButtonBox(ButtonToGenerate)) box->SetEnabled(false);
  if (eng::SpriteRenderer* sr = ButtonSprite(ButtonToGenerate)) {
    eng::Tweens::Kill(sr);
    sr->color = eng::Color::White();
  }
  Click();
  StartSequence(DispenseSequence(selectedItem_));
}

eng::Sequence VendingMachine::DispenseSequence(int item) {
  if (Open) Open->SetActive(true);
  if (Close) Close->SetActive(false);
  co_await eng::Seconds(kCopyDelay);
  MakeCopy(item);
  co_await eng::Seconds(kCloseDelay);
  if (Open) Open->SetActive(false);
  if (Close) Close->SetActive(true);
}

std::vector<eng::SceneObject*> VendingMachine::Copies() {
  std::erase_if(copies_, [](const eng::Ref<eng::SceneObject>& r) { return !r || r->pendingDestroy(); });
  std::vector<eng::SceneObject*> out;
  out.reserve(copies_.size());
  for (auto& r : copies_) out.push_back(r.get());
  return out;
}

void VendingMachine::MakeRoom() {
  std::vector<eng::SceneObject*> live = Copies();
  if (maxCopies < 1 || static_cast<int>(live.size()) < maxCopies) return;
  // The oldest copy at rest goes; never one in a child's hand, and one still settling (it holds
  // the drag lock until it arrives) only when every other is settling too.
  for (int pass = 0; pass < 2; ++pass) {
    for (eng::SceneObject* o : live) {
      if (DragLock::selectedItem.get() == o) continue;
      const bool settling = eng::Tweens::IsTweening(o);
      if (settling && pass == 0) continue;
      // A settling copy's drag hold goes with it (its drop's holder gives back what it held).
      eng::Engine::Get().Destroy(o);
      std::erase_if(copies_, [o](const eng::Ref<eng::SceneObject>& r) { return r.get() == o; });
      return;
    }
  }
}

eng::SceneObject* VendingMachine::MakeCopy(int i) {
  if (i < 0 || static_cast<size_t>(i) >= ObjectsToGenerate.size()) return nullptr;
  eng::SceneObject* tpl = ObjectsToGenerate[static_cast<size_t>(i)].get();
  if (!tpl || !tpl->GetComponent<Interactable>()) return nullptr;
  MakeRoom();
  eng::Vec3 at = instantiationPosition ? instantiationPosition->position() : gameObject()->position();
  // Each copy comes out a little left, in the middle or a little right of the last, so what was
  // bought lies side by side in front of the machine instead of in one heap.
  at.x += kOutputSpread * static_cast<float>(static_cast<int>(made_++ % 3) - 1);
  at.z = 0;
  eng::SceneObject* copy = eng::Engine::Get().Instantiate(*tpl, at, eng::Quat{1, 0, 0, 0}, nullptr);
  copy->SetActive(true);
  auto* item = copy->GetComponent<Interactable>();
  item->deleteOnReset = true;
  item->isAllowToDrag = true;
  item->ChildOfPAO = false;
  // Its start first: the drop below may send it to its reset, which needs real values.
  item->RecordStart();
  copies_.emplace_back(copy);
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(dropSound);
  item->InteractedWith();
  return copy;
}

}  // namespace game
