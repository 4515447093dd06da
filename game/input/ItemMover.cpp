#include "game/input/ItemMover.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/common/Guards.h"
#include "game/common/Hooks.h"
#include "game/common/MainScript.h"
#include "game/common/Maths.h"
#include "game/common/MiniGameScreen.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/input/CameraController.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

namespace game {

ENG_REGISTER_COMPONENT(ItemMover);

namespace {
eng::OnReset g_reset([] {
  ItemMover::instance = nullptr;
  ItemMover::ClearHand();
  ItemMover::previousPosition = {0, 0, 0};
});
// A drag lock held this long with no finger down and nothing travelling is a stall: let go.
constexpr float kStalledLockSeconds = 3.0f;
// How often resting objects are looked at for having ended outside the room, and how far out one
// must be to count.
constexpr float kStrayCheckSeconds = 0.25f;
constexpr float kStraySlack = 1e-3f;
}  // namespace

void ItemMover::Fields(eng::FieldVisitor& v) {
  v.Field("interactableLayer", interactableLayer);
  v.Field("isScalingEffectUse", isScalingEffectUse);
  v.Field("TopYLimit", TopYLimit);
  v.Field("BottomYLimit", BottomYLimit);
  v.Field("minScaling", minScaling);
  v.Field("maxScaling", maxScaling);
}

void ItemMover::Awake() {
  instance = this;
  // A scene starts with nothing in the hand: a drag cut short by a scene change (its object went
  // with the old scene) leaves no lock behind.
  LetGoOfEverything();
  EnsureGameLayers();
}

void ItemMover::OnDestroy() {
  if (instance && instance.get() != this) return;  // a newer scene's controller owns the touch now
  LetGoOfEverything();
}

void ItemMover::LetGoOfEverything() {
  ClearHand();
  CameraController::FreeView();
}

bool ItemMover::HandOver(const std::function<void(eng::SceneObject&)>& settle) {
  eng::SceneObject* o = selectedItem.get();
  if (!o) return false;
  eng::Ref<Interactable> item(o->GetComponent<Interactable>());
  EmptyHand();
  if (settle) settle(*o);
  // The pick-up held the lock for the object's drop, which will not run now.
  if (item) UnlockDrag(item->DropLock());
  return true;
}

void ItemMover::Start() {
  myCamera = eng::Camera::main();
  screenMaxHeight = MainScript::maxHeightFromCenter;
}

void ItemMover::OnEnable() {
  MainScript::OnMouseDown.Add(this, &ItemMover::OnTouchBegin, TouchTurn::DragController);
  MainScript::OnMouseMoved.Add(this, &ItemMover::OnTouchMoved, TouchTurn::DragController);
  MainScript::OnMouseEnded.Add(this, &ItemMover::OnTouchEnded, TouchTurn::DragController);
  MainScript::OnMouseCanceled.Add(this, &ItemMover::OnTouchCanceled, TouchTurn::DragController);
}

void ItemMover::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &ItemMover::OnTouchBegin);
  MainScript::OnMouseMoved.Remove(this, &ItemMover::OnTouchMoved);
  MainScript::OnMouseEnded.Remove(this, &ItemMover::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &ItemMover::OnTouchCanceled);
}

eng::Vec3 ItemMover::ScreenToWorld(eng::Vec3 screen) const {
  return game::ScreenToWorld(screen, myCamera.get());
}

void ItemMover::OnTouchBegin(eng::Vec3 p) {
  if (TouchOwnedElsewhere() || Dragging()) return;
  location = ScreenToWorld(p);
  if (stop) return;
  auto hits = eng::Physics2D::OverlapCircleAll(Vec2Of(location), kFingerRadius, interactableLayer);
  if (hits.empty()) return;
  // What a character holds in a hand answers a touch on it, not the character holding it (see
  // StandInFor): the holders of the hand items under the finger are out of the choice.
  std::vector<const eng::SceneObject*> holders;
  for (eng::Collider2D* c : hits) {
    eng::SceneObject* touched = c->gameObject();
    if (touched->GetComponent<Interactable>() || !StandInFor(*touched)) continue;
    for (eng::SceneObject* a = touched->parent(); a; a = a->parent())
      if (a->GetComponent<Interactable>()) {
        holders.push_back(a);
        break;
      }
  }
  auto heldByHolder = [&](const eng::SceneObject* o) {
    return std::find(holders.begin(), holders.end(), o) != holders.end();
  };
  int best = -100;
  eng::SceneObject* chosen = nullptr;
  eng::SceneObject* standIn = nullptr;        // the picture in a hand the chosen object comes out of
  eng::SceneObject* answersItself = nullptr;  // a hand item that answers the tap itself
  for (eng::Collider2D* c : hits) {
    eng::SceneObject* touched = c->gameObject();
    auto* it = touched->GetComponent<Interactable>();
    if (!it) {
      eng::SceneObject* real = StandInFor(*touched);
      if (!real) continue;
      if (real == touched) {  // it lifts nothing: only when nothing under the finger can be carried
        if (!answersItself) answersItself = touched;
        continue;
      }
      // A picture in a hand is drawn over the hand that holds it: on a tie it wins.
      auto* sr = touched->GetComponent<eng::SpriteRenderer>();
      if (sr && sr->sortingOrder >= best) {
        best = sr->sortingOrder;
        chosen = real;
        standIn = touched;
      }
      continue;
    }
    if (!it->isAllowToDrag || heldByHolder(touched)) continue;
    int order = it->GetHighestSortingOrderTapping();
    if (order > best) {
      best = order;
      chosen = touched;
      standIn = nullptr;
    }
  }
  if (!chosen) {
    if (answersItself) {  // the touch is the hand item's: it answers and nothing is lifted
      MainScript::ClaimTouch();
      BringOutStandIn(*answersItself, location);
    }
    return;
  }
  // The real object comes out under the finger, so the offset below is nothing: it does not jump.
  if (standIn) BringOutStandIn(*standIn, location);
  if (!chosen->GetComponent<Interactable>()) return;
  // The object is in the hand and the view held before the object is told, so whatever its
  // pick-up raises already sees the drag. The drag lock is its drop's until the drop arrives.
  MainScript::ClaimTouch();
  CameraController::HoldView(carry_);
  TakeInHand(*chosen, chosen->GetComponent<Interactable>()->DropLock());
  previousPosition = chosen->position();  // a pick-up keeps the world position
  chosen->GetComponent<Interactable>()->PickUp();
  offset = chosen->position() - ScreenToWorld(eng::Input::mousePosition());
}

void ItemMover::OnTouchMoved() {
  eng::SceneObject* o = selectedItem.get();
  if (!o) return;
  eng::Vec3 m = eng::Input::mousePosition();
  curScreenPoint = {m.x, m.y, 0};
  curPosition = ScreenToWorld(curScreenPoint) + offset;
  eng::Camera* cam = myCamera ? myCamera.get() : eng::Camera::main();
  float camY = cam ? cam->gameObject()->position().y : 0;
  curPosition.y = std::clamp(curPosition.y, camY - screenMaxHeight, camY + screenMaxHeight);
  // Sideways the object stays in the room, all of it (a character with what its hands hold), even
  // when the finger runs off the screen's edge. Below the room lies the open bar: the y above.
  curPosition.x = InsideRoom(*o, curPosition).x;
  o->SetPosition(curPosition);
  ChangeMyScaleAccordingToWorld(o);
}

void ItemMover::ChangeMyScaleAccordingToWorld(eng::SceneObject* o) {
  if (!isScalingEffectUse || !o) return;
  float y = o->position().y;
  float t = BottomYLimit == 0 ? 0 : ((TopYLimit + y) - TopYLimit) / BottomYLimit;
  t = eng::Clamp01(t);
  float s = minScaling + (maxScaling - minScaling) * t;
  o->SetLocalScale({s, s, s});
}

void ItemMover::OnTouchEnded() { StartSequence(Release()); }

void ItemMover::OnTouchCanceled() {
  // Nothing picked up: the touch took no lock of ours.
  if (!selectedItem) return;
  StartSequence(Release());
}

eng::Sequence ItemMover::Release() {
  co_await eng::Seconds(0.05f);
  if (eng::SceneObject* o = selectedItem.get()) {
    auto* item = o->GetComponent<Interactable>();
    EmptyHand();
    // An object that lost its Interactable lost the holder of its drop lock with it: nothing to
    // give back for it.
    if (item) {
      item->EndAction();
      item->InteractedWith();
      if (item->ObjectToTurnOnTap) item->ObjectToTurnOnTap->SetActive(false);
    }
  }
  // Only the carry's hold: a repair game that runs keeps its own hold of the view until it ends.
  CameraController::ReleaseView(carry_);
}

void ItemMover::BringStraysBackIntoTheRoom() {
  eng::Bounds room;
  if (!RoomBounds(room)) return;
  eng::Camera* cam = myCamera ? myCamera.get() : eng::Camera::main();
  eng::SceneObject* camObject = cam ? cam->gameObject() : nullptr;
  for (Interactable* it : eng::Engine::Get().FindComponents<Interactable>(false)) {
    eng::SceneObject* o = it->gameObject();
    // Parked in the bar (it rides on the camera), sitting on a point (the point decides), or on
    // its way somewhere: not a stray.
    if (it->ChildOfPAO || (camObject && o->IsChildOf(camObject))) continue;
    bool moving = false;
    for (eng::SceneObject* a = o; a && !moving; a = a->parent()) moving = eng::Tweens::IsTweening(a);
    if (moving) continue;
    const eng::Vec3 p = o->position();
    const eng::Vec3 in = InsideRoom(*o, p);
    if (glm::distance(p, in) < kStraySlack) continue;
    eng::Ref<Interactable> ref(it);
    eng::Tweens::Move(o, in, kTravelToPoint).OnComplete([ref] {
      if (ref) ref->ChangeMySortingOrderAccordingToWorld();
    });
  }
}

void ItemMover::Update() {
  // Whatever was dropped, parked, reset or let go of ends inside the room: once nothing is held,
  // an object resting outside it slides back in.
  strayCheckIn_ -= eng::Time::unscaledDeltaTime();
  if (strayCheckIn_ <= 0 && !selectedItem && eng::Input::touchCount() == 0) {
    strayCheckIn_ = kStrayCheckSeconds;
    BringStraysBackIntoTheRoom();
  }
  // Every path that takes the drag lock gives it back when its object arrives. Should one never
  // arrive (its object destroyed mid-travel), do not leave the child unable to drag.
  bool fingerDown = eng::Input::touchCount() > 0 || eng::Input::GetMouseButton(0);
  bool owned = GameManager::Instance().TouchBlocked();  // mini-games hold the lock on purpose
  if (!stop || fingerDown || owned || selectedItem || eng::Engine::Get().tweens().Count() > 0) {
    lockHeldFor_ = 0;
    return;
  }
  lockHeldFor_ += eng::Time::unscaledDeltaTime();
  if (lockHeldFor_ >= kStalledLockSeconds) {
    std::string who;
    for (const std::string& h : DragLockHolders()) who += (who.empty() ? "" : ", ") + h;
    eng::Log::Warning("drag lock held with nothing moving; released");
    eng::Log::Info("the stalled drag lock was held by " + who);
    FreeDragLockFromEveryHolder();
    lockHeldFor_ = 0;
  }
}

}  // namespace game
