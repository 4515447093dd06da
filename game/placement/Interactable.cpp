#include "game/placement/Interactable.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/input/ItemMover.h"
#include "game/input/MainScript.h"
#include "game/input/SoundManager.h"
#include "game/placement/ButtonClearance.h"
#include "game/placement/Names.h"
#include "game/placement/PlacingObjectData.h"
#include "game/placement/Queries.h"
#include "game/props/FillingGlass.h"

namespace game {

ENG_REGISTER_COMPONENT(Interactable);

using eng::Ref;
using eng::SceneObject;
using eng::SpriteRenderer;
using eng::Vec3;

void Interactable::Fields(eng::FieldVisitor& v) {
  v.Field("arrayOfAreasToCollideWith", arrayOfAreasToCollideWith);
  v.Field("isAllowToDrag", isAllowToDrag);
  v.Field("isCheckDownwards", isCheckDownwards);
  v.Field("isAlreadyOnGround", isAlreadyOnGround);
  v.Field("isAllowToChangeAnimation", isAllowToChangeAnimation);
  v.Field("animationToTrigger", animationToTrigger);
  v.Field("tappingSound", tappingSound);
  v.Field("arrayOfObjectPlacedSounds", arrayOfObjectPlacedSounds);
  v.Field("isLoopType", isLoopType);
  v.Field("ClipVolume", ClipVolume);
  v.Field("myAudioSource", myAudioSource);
  v.Field("ChildOfPAO", ChildOfPAO);
  v.Field("setMySpriteOnReset", setMySpriteOnReset);
  v.Field("lastInteractedWithObject", lastInteractedWithObject);
  v.Field("deleteOnReset", deleteOnReset);
  v.Field("ObjectToTurnOnTap", ObjectToTurnOnTap);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Interactable::Awake() {
  originalScale = gameObject()->localScale();
  originalPosition = gameObject()->localPosition();
  gameObject()->layer = InteractableLayer();
}

void Interactable::Start() {
  initParent = gameObject()->parent();
  initChildOfPAO = ChildOfPAO;
  originalRotation = gameObject()->localRotation();
  initAllowToDrag = isAllowToDrag;
  if (setMySpriteOnReset)
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) initSprite = sr->sprite;
  initSortingOrder = GetLowesetSortingOrder();
  if (isLoopType) {
    auto* src = gameObject()->AddComponent<eng::AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    src->volume = ClipVolume;
    myAudioSource = src;
  }
  if (isAlreadyOnGround) ChangeMySortingOrderAccordingToWorld();
}

void Interactable::StartAction() { onTouchDown_.Invoke(); }
void Interactable::EndAction() {
  droppedByFinger_ = true;
  onTouchEnded_.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Depth

std::vector<SpriteRenderer*> Interactable::Renderers() const {
  return gameObject()->GetComponentsInChildren<SpriteRenderer>(true);
}

int Interactable::GetLowesetSortingOrder() const {
  auto rs = Renderers();
  if (rs.empty()) return 0;
  int low = rs[0]->sortingOrder;
  for (auto* r : rs) low = std::min(low, r->sortingOrder);
  return low;
}

int Interactable::GetHighestSortingOrder() const {
  auto rs = Renderers();
  if (rs.empty()) return 0;
  int high = rs[0]->sortingOrder;
  for (auto* r : rs) high = std::max(high, r->sortingOrder);
  return high;
}

int Interactable::GetHighestSortingOrderTapping() const {
  auto rs = Renderers();
  if (rs.empty()) return -100;  // nothing drawn: never competes for a touch
  int best = rs[0]->sortingOrder;
  for (auto* r : rs)
    if (!r->gameObject()->GetComponent<Interactable>() && r->color.a > 0) best = std::max(best, r->sortingOrder);
  return best;
}

void Interactable::ChangeMySortingOrderAccordingToGround(int l, const std::string& layer) {
  int low = GetLowesetSortingOrder();
  for (auto* r : Renderers()) {
    r->sortingLayerName = layer;
    r->sortingOrder = l + (r->sortingOrder - low);
  }
}

void Interactable::ChangeMySortingOrderAccordingToPlace(int l, const std::string& layer) {
  if (ItemMover::selectedItem.get() == gameObject()) return;
  ChangeMySortingOrderAccordingToGround(l, layer);
}

void Interactable::ChangeMySortingOrderAccordingToWorld() {
  SceneObject* dragged = ItemMover::selectedItem.get();
  std::vector<SceneObject*> group{gameObject()};
  // Membership by hash, order by the vector: the group is found in the same order as ever.
  std::unordered_set<const SceneObject*> members{gameObject()};
  auto inGroup = [&](SceneObject* o) { return members.count(o) != 0; };
  std::vector<eng::Collider2D*> hits;
  for (size_t i = 0; i < group.size(); ++i) {
    auto* box = group[i]->GetComponent<eng::BoxCollider2D>();
    if (!box) continue;
    hits.clear();
    eng::Physics2D::OverlapCollider(box, eng::LayerMask{}, hits);
    for (auto* c : hits) {
      SceneObject* o = c->gameObject();
      if (o == dragged) continue;
      auto* it = o->GetComponent<Interactable>();
      if (it && !it->ChildOfPAO && !inGroup(o)) {
        group.push_back(o);
        members.insert(o);
      }
    }
  }
  for (const auto& hit : eng::Physics2D::RaycastAll(Vec2Of(gameObject()->position()), {0, 1},
                                                     std::numeric_limits<float>::infinity(), QueryMask())) {
    SceneObject* o = hit.collider->gameObject();
    if (o == dragged || !o->GetComponent<Interactable>() || inGroup(o)) continue;
    group.push_back(o);
    members.insert(o);
  }
  int order = MainScript::instance ? MainScript::instance->minimumSortingOrderForScene : 0;
  // Highest first; at equal heights the one found first goes first.
  std::vector<std::pair<float, SceneObject*>> byHeight;
  byHeight.reserve(group.size());
  for (SceneObject* o : group) byHeight.emplace_back(o->position().y, o);
  std::stable_sort(byHeight.begin(), byHeight.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [height, o] : byHeight) {
    if (o != dragged) {
      auto* it = o->GetComponent<Interactable>();
      if (it && it->TakesPartInWorldSorting()) {
        it->ChangeMySortingOrderAccordingToGround(order, names::kDefaultSortingLayer);
        order = it->GetHighestSortingOrder() + 1;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Sounds

void Interactable::PlayLoopSound() {
  if (!myAudioSource || arrayOfObjectPlacedSounds.empty()) return;
  myAudioSource->clip = arrayOfObjectPlacedSounds[eng::Random::Range(0, static_cast<int>(arrayOfObjectPlacedSounds.size()))];
  myAudioSource->Play();
}

void Interactable::StopLoopSound() {
  if (!myAudioSource) return;
  myAudioSource->Stop();
  myAudioSource->clip = Clip();
}

void Interactable::PlayARandomPlaceOrItemSound(const std::vector<Clip>& PODSounds, bool isLoop,
                                               eng::AudioSource* mySource) {
  if (!PODSounds.empty()) {
    const Clip& c = PODSounds[eng::Random::Range(0, static_cast<int>(PODSounds.size()))];
    if (!isLoop) {
      if (SoundManager::instance) SoundManager::instance->PlayEffect(c);
    } else if (mySource) {
      mySource->clip = c;
      mySource->Play();
    }
    return;
  }
  if (arrayOfObjectPlacedSounds.empty()) return;
  if (isLoopType) {
    PlayLoopSound();
  } else if (SoundManager::instance) {
    SoundManager::instance->PlayEffect(
        arrayOfObjectPlacedSounds[eng::Random::Range(0, static_cast<int>(arrayOfObjectPlacedSounds.size()))]);
  }
}

void Interactable::LandedOnFloor() {
  bool byFinger = droppedByFinger_;
  droppedByFinger_ = false;
  if (!byFinger) return;
  KeepClearOfButtons(*gameObject());
  if (isLoopType || arrayOfObjectPlacedSounds.empty() || !SoundManager::instance) return;
  SoundManager::instance->PlayEffect(
      arrayOfObjectPlacedSounds[eng::Random::Range(0, static_cast<int>(arrayOfObjectPlacedSounds.size()))]);
}

// ---------------------------------------------------------------------------------------------
// The drop

int Interactable::FindNearestAvailableChildPointInArea(int Index) {
  auto* area = arrayOfAreasToCollideWith[static_cast<size_t>(Index)]->GetComponent<PlacingObjectData>();
  if (!area || area->arrayOfPoints.empty()) return -1;
  SceneObject* self = gameObject();
  auto score = [&](SceneObject* p) -> float {
    if (!p) return 100;  // a missing point is never chosen
    if (p->childCount() == 0) return glm::distance(self->position(), p->position());
    if (self->parent()) return self->parent() == p ? -1.0f : 0.0f;
    return 100;
  };
  float best = score(area->arrayOfPoints[0].get());
  int result = best == 100 ? -1 : 0;
  for (size_t i = 1; i < area->arrayOfPoints.size(); ++i) {
    float s = score(area->arrayOfPoints[i].get());
    if (s < best) {
      best = s;
      result = static_cast<int>(i);
    }
  }
  return result;
}

void Interactable::EnableOwnAreas() {
  for (auto* area : gameObject()->GetComponentsInChildren<PlacingObjectData>(false))
    if (auto* c = area->Collider()) c->SetEnabled(true);
}

void Interactable::SettleOnPoint(PlacingObjectData& a, SceneObject& p) {
  PlayARandomPlaceOrItemSound(a.arrayOfObjectPlacedSounds, a.isLoopType, a.myAudioSource.get());
  gameObject()->SetParent(&p, true);
  ChildOfPAO = true;
  gameObject()->SetLocalScale(originalScale);
  gameObject()->SetLocalRotation(originalRotation);
  if (!a.SetMeAfterPlacing) ChangeMySortingOrderAccordingToPlace(a.getSortingOrderToPlace(), names::kDefaultSortingLayer);
  EnableOwnAreas();
}

bool Interactable::TakesPartInWorldSorting() const {
  return !gameObject()->CompareTag(names::kCharacterTag) && !ChildOfPAO;
}

void Interactable::PlayAreaClip(PlacingObjectData& a, SceneObject* self) {
  if (a.UseAnimattorOfParent) {
    if (a.MyParent) {
      a.MyParent->Play(a.clipToPlay->name);
      if (auto* owner = a.MyParent->gameObject()->GetComponent<Interactable>()) owner->isAllowToChangeAnimation = false;
    }
    a.ForOnceTimeCalling = false;
  } else if (auto* anim = self->GetComponent<eng::AnimationPlayer>()) {
    anim->Play(a.clipToPlay->name);
  }
}

void Interactable::PlayOnOwnAnimation(const eng::AssetRef<eng::AnimationClip>& clip) {
  if (!clip) return;
  if (auto* anim = gameObject()->GetComponent<eng::AnimationPlayer>()) anim->Play(clip->name);
}

void Interactable::InteractedWith() {
  SceneObject* self = gameObject();
  bool ground = false;
  SceneObject* groundObject = nullptr;
  if (DropUnderFinger(ground, groundObject)) return;
  if (!isCheckDownwards) {
    DetectNearestGround(false);
    return;
  }
  if (ground && groundObject) {
    EnableOwnAreas();
    self->SetParent(groundObject->parent(), true);
    ChangeMySortingOrderAccordingToWorld();
    LandedOnFloor();
    ItemMover::stop = false;
    return;
  }
  SceneObject* below = nullptr;
  if (DropBelow(below)) return;
  if (!below) {
    ResetMe();
    return;
  }
  self->SetParent(below->parent(), true);
  DetectNearestGround(false);
}

SceneObject* Interactable::ClaimPoint(PlacingObjectData& area, size_t entry) {
  ItemMover::stop = true;
  int n = FindNearestAvailableChildPointInArea(static_cast<int>(entry));
  if (n < 0) return nullptr;
  SceneObject* p = area.arrayOfPoints[static_cast<size_t>(n)].get();
  SettleOnPoint(area, *p);
  return p;
}

std::function<void()> Interactable::Arrival(PlacingObjectData& area, SceneObject& point, bool placedBeforeUnlock) {
  return [me = Ref<Interactable>(this), areaRef = Ref<PlacingObjectData>(&area), pointRef = Ref<SceneObject>(&point),
          placedBeforeUnlock] {
    if (me && areaRef && areaRef->SetMeAfterPlacing)
      me->ChangeMySortingOrderAccordingToPlace(areaRef->getSortingOrderToPlace(), names::kDefaultSortingLayer);
    if (placedBeforeUnlock && areaRef) areaRef->PlayObjectPlacedEvent(pointRef.get());
    ItemMover::stop = false;
    if (!placedBeforeUnlock && areaRef) areaRef->PlayObjectPlacedEvent(pointRef.get());
  };
}

bool Interactable::DropUnderFinger(bool& groundFound, SceneObject*& groundObject) {
  SceneObject* self = gameObject();
  Ref<Interactable> me(this);
  for (eng::Collider2D* hit : eng::Physics2D::OverlapCircleAll(Vec2Of(self->position()), kFingerRadius, QueryMask())) {
    auto* area = hit->gameObject()->GetComponent<PlacingObjectData>();
    if (area && area->enabled()) {
      for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
        if (arrayOfAreasToCollideWith[i].get() != hit) continue;
        if (area->arrayOfPoints.empty()) {
          // A plate or a tray answers like any other place.
          PlayARandomPlaceOrItemSound(area->arrayOfObjectPlacedSounds, area->isLoopType, area->myAudioSource.get());
          self->SetParent(area->gameObject(), true);
          self->SetLocalScale(originalScale);
          ChildOfPAO = true;
          EnableOwnAreas();
          ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), names::kDefaultSortingLayer);
          PlayOnOwnAnimation(animationToTrigger);
          ItemMover::stop = false;
          lastInteractedWithObject = area->gameObject();
          return true;
        }
        SceneObject* p = ClaimPoint(*area, i);
        if (!p) continue;
        eng::Tweens::Move(self, p->position(), kTravelToPoint).OnComplete(Arrival(*area, *p, true));
        if (area->isTouchedObjectReset) {
          eng::Tweens::Scale(self, Vec3(0, 0, 0), kShrinkBeforeReset).OnComplete([me] {
            if (me) me->ResetMe();
          });
          return true;
        }
        if (area->clipToPlay) {
          PlayAreaClip(*area, self);
          lastInteractedWithObject = area->gameObject();
          return true;
        }
        if (animationToTrigger && area->enabled() && isAllowToChangeAnimation) {
          eng::Tweens::Pause(self);
          self->SetLocalPosition({0, 0, 0});
          if (auto* anim = area->gameObject()->GetComponent<eng::AnimationPlayer>()) anim->Play(animationToTrigger->name);
          if (auto* other = area->gameObject()->GetComponent<Interactable>()) other->isAllowToChangeAnimation = false;
          // The paused move never completes, so arrival is now.
          ItemMover::stop = false;
        }
        lastInteractedWithObject = area->gameObject();
        return true;
      }
      continue;  // an enabled area that takes nothing here is not ground either
    }
    if (hit->gameObject()->CompareTag(names::kGroundTag)) {
      groundFound = true;
      groundObject = hit->gameObject();
    }
  }
  return false;
}

bool Interactable::DropBelow(SceneObject*& groundObject) {
  SceneObject* self = gameObject();
  Ref<Interactable> me(this);
  for (const auto& hit : eng::Physics2D::RaycastAll(Vec2Of(self->position()), {0, -1},
                                                     std::numeric_limits<float>::infinity(), QueryMask())) {
    auto* area = hit.collider->gameObject()->GetComponent<PlacingObjectData>();
    if (area && area->enabled()) {
      for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
        if (arrayOfAreasToCollideWith[i].get() != hit.collider) continue;
        if (area->arrayOfPoints.empty()) {
          PlayARandomPlaceOrItemSound(area->arrayOfObjectPlacedSounds, area->isLoopType, area->myAudioSource.get());
          self->SetParent(area->gameObject(), true);
          self->SetLocalScale(originalScale);
          ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), names::kDefaultSortingLayer);
          EnableOwnAreas();
          Vec3 to(self->position().x, area->gameObject()->position().y, 0);
          eng::Tweens::Move(self, to, kSlideIntoArea).OnComplete([me] {
            if (me) me->ChildOfPAO = true;
          });
          PlayOnOwnAnimation(animationToTrigger);
          ItemMover::stop = false;
          lastInteractedWithObject = area->gameObject();
          return true;
        }
        SceneObject* p = ClaimPoint(*area, i);
        if (!p) continue;
        eng::Tweens::LocalMove(self, Vec3(0, 0, 0), kTravelToPoint).OnComplete(Arrival(*area, *p, false));
        if (area->isTouchedObjectReset) {
          eng::Debug::Log("Check 2");
          eng::Tweens::Scale(self, Vec3(0, 0, 0), kShrinkBeforeReset).OnComplete([me] {
            if (me) me->ResetMe();
          });
        }
        if (area->clipToPlay) PlayAreaClip(*area, self);
        lastInteractedWithObject = area->gameObject();
        return true;
      }
      continue;
    }
    if (hit.collider->gameObject()->CompareTag(names::kGroundTag)) {
      EnableOwnAreas();
      groundObject = hit.collider->gameObject();  // the farthest ground below counts
    }
  }
  return false;
}

void Interactable::DetectNearestGround(bool onGround) {
  SceneObject* self = gameObject();
  if (onGround && GroundRightHere(self->position())) {
    ChangeMySortingOrderAccordingToWorld();
    LandedOnFloor();
    ItemMover::stop = false;
    return;
  }
  SceneObject* ground = NearestGroundBelow(self->position());
  if (!ground) {
    // Nothing to stand on below: go home rather than hang in the air with the lock held.
    ResetMe();
    return;
  }
  Ref<Interactable> me(this);
  eng::Tweens::Move(self, Vec3(self->position().x, ground->position().y, self->position().z), kFallToGround)
      .OnComplete([me] {
        ItemMover::stop = false;
        if (me) {
          me->ChangeMySortingOrderAccordingToWorld();
          me->LandedOnFloor();
        }
      });
}

// ---------------------------------------------------------------------------------------------
// Reset

void Interactable::ResetMe() {
  SceneObject* self = gameObject();
  if (deleteOnReset) {
    eng::Engine::Get().Destroy(self);
    ItemMover::stop = false;
    return;
  }
  SceneObject* parent = initParent.get();
  bool occupied = initChildOfPAO && parent && parent->childCount() > 0;
  eng::Tweens::Kill(self);
  self->SetParent(parent, true);
  self->SetLocalScale(originalScale);
  self->SetLocalPosition(originalPosition);
  self->SetRotation(originalRotation);
  for (auto* other : self->GetComponentsInChildren<Interactable>(false))
    if (other != this) other->ResetMe();
  isAllowToDrag = initAllowToDrag;
  ChildOfPAO = initChildOfPAO;
  if (auto* glass = self->GetComponent<FillingGlass>()) glass->ResetMe();
  if (setMySpriteOnReset)
    if (auto* sr = self->GetComponent<SpriteRenderer>()) sr->sprite = initSprite;
  if (auto* c = self->GetComponent<eng::Collider2D>()) c->SetEnabled(true);
  OnResetRestored();
  if (occupied) {
    self->SetParent(nullptr, true);
    ChildOfPAO = false;
    isAllowToDrag = true;
    InteractedWith();
  } else if (isAlreadyOnGround) {
    ChangeMySortingOrderAccordingToWorld();
  } else {
    ChangeMySortingOrderAccordingToPlace(initSortingOrder, names::kDefaultSortingLayer);
  }
  ItemMover::stop = false;
}

void Interactable::RenewBoxCollider() {
  SceneObject* self = gameObject();
  auto* old = self->GetComponent<eng::BoxCollider2D>();
  if (!old) return;
  bool trigger = old->isTrigger;
  eng::Engine::Get().Destroy(old);
  auto* box = self->AddComponent<eng::BoxCollider2D>();
  box->isTrigger = trigger;
  FitBoxToSprite(*box);
}

}  // namespace game
