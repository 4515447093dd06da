#include "game/characters/CharacterManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterBarController.h"
#include "game/common/Hooks.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/input/ItemMover.h"
#include "game/placement/PlacingObjectData.h"

namespace game {

ENG_REGISTER_COMPONENT(CharacterManager);

using eng::Ref;
using eng::SceneObject;
using eng::Vec3;

namespace {

// Placing areas and the drag controller tell a character which clip it now plays through this
// hook, so they need not know this class.
const bool kHookInstalled = (SetCharacterAnimationHook([](SceneObject& object, const std::string& clipName) {
                               // The hook is handed a plain scene object, so one without a
                               // CharacterManager is passed over.
                               if (auto* c = object.GetComponent<CharacterManager>())
                                 c->SetMyAnimationName(clipName);
                             }),
                             true);

/// The clip a character plays while a finger holds it, when its set has one.
constexpr const char* kHeldClipName = "Held";

/// How many of the voices a pick-up chooses among.
constexpr int kPickUpVoices = 3;

/// The bar's parking place for `who`: the standing point, or nullptr when there is no bar or no
/// free point. `scale` receives the bar's up-scale.
SceneObject* BarParkingPoint(SceneObject* who, float& scale) {
  CharacterBarController* bar = CharacterBarController::instance.get();
  if (!bar) return nullptr;
  // Written before the search for a point, so the caller has the bar's scale even when nullptr
  // comes back because the bar is full.
  scale = bar->CharacterScalingUpFactor;
  int index = bar->FindTheNearestChild_WithoutParent(who);
  // The search gives -1 when no point is free; the sign test must come first, because -1 cast to
  // size_t would become a huge index.
  if (index < 0 || static_cast<size_t>(index) >= bar->arrayOfStandingPoints.size()) return nullptr;
  return bar->arrayOfStandingPoints[static_cast<size_t>(index)].get();
}

/// The bar's up-scale, or `fallback` without a bar.
float BarUpScale(float fallback) {
  if (CharacterBarController* bar = CharacterBarController::instance.get())
    return bar->CharacterScalingUpFactor;
  return fallback;
}

}  // namespace

void CharacterManager::Fields(eng::FieldVisitor& v) {
  Interactable::Fields(v);
  v.Field("CharacterVoices", CharacterVoices);
  v.Field("eatingSound", eatingSound);
  v.Field("isInCharacterBar", isInCharacterBar);
  v.Field("willChangeDress", willChangeDress);
  v.Field("arrayOfDress", arrayOfDress);
  v.Field("arrayOfShoes", arrayOfShoes);
  v.Field("Smile", Smile);
  v.Field("Sad", Sad);
  v.Field("Surprize", Surprize);
  v.Field("Normal", Normal);
  v.Field("AutoGetParts", AutoGetParts);
  v.Field("arrayOfHands", arrayOfHands);
  v.Field("currentDressNumber", currentDressNumber);
  v.Field("currentShoesNumber", currentShoesNumber);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void CharacterManager::Awake() {
  // A character's start position is wherever the bar or the scene puts it; only its scale is kept.
  originalScale = gameObject()->localScale();
  gameObject()->layer = InteractableLayer();
  (void)kHookInstalled;
}

void CharacterManager::OnEnable() {
  // A parked character replays nothing, and neither does one for which no clip has been remembered
  // yet.
  if (isInCharacterBar || MyClipOnDisable.empty()) return;
  if (auto* anim = gameObject()->GetComponent<eng::AnimationPlayer>()) anim->Play(MyClipOnDisable);
  eng::Debug::Log("Character " + MyClipOnDisable);
}

void CharacterManager::Start() {
  // The base class starts first and the hands are found before the drop, because a character
  // already on the ground goes through the full InteractedWith here, which may empty or switch off
  // its hand areas.
  Interactable::Start();
  if (AutoGetParts) FindHands();
  GetActiveDressNumber();
  GetActiveShoesNumber();
  if (isAlreadyOnGround) InteractedWith();
}

void CharacterManager::Update() {
  // The faces swap by clip; one hidden while the character moved to another sorting layer (a
  // pick-up, the bar) must come back on the layer the rest of it is drawn on.
  if (auto* body = gameObject()->GetComponent<eng::SpriteRenderer>())
    for (auto* face : {Normal.get(), Smile.get(), Surprize.get(), Sad.get()})
      if (face)
        if (auto* r = face->GetComponent<eng::SpriteRenderer>()) r->sortingLayerName = body->sortingLayerName;
  auto* anim = gameObject()->GetComponent<eng::AnimationPlayer>();
  // A set without the held clip leaves here, so such a character keeps whatever clip it is playing
  // during a drag.
  if (!anim || !anim->FindClip(kHeldClipName)) return;
  if (ItemMover::selectedItem.get() == gameObject()) {
    // Played only when not already running; otherwise the clip would be started again each frame
    // and stay on its first pose.
    if (!anim->IsPlaying(kHeldClipName)) anim->Play(kHeldClipName);
    showingHeld_ = true;
  } else if (showingHeld_) {
    // Cleared on the first frame after the release, so the return to the default clip is
    // considered once per drag and later clips are left alone.
    showingHeld_ = false;
    // A seat, a bed or the bar may already have chosen the next clip; only a plain landing
    // leaves the held pose playing.
    if (anim->currentClipName() == kHeldClipName) anim->Play(anim->DefaultClipName());
  }
}

void CharacterManager::SetMyAnimationName(const eng::AnimationClip& clip) { MyClipOnDisable = clip.name; }
void CharacterManager::SetMyAnimationName(const std::string& clipName) { MyClipOnDisable = clipName; }

void CharacterManager::OnPickUpStarting() {
  if (auto* anim = gameObject()->GetComponent<eng::AnimationPlayer>()) {
    std::string first = anim->DefaultClipName();
    // An empty name would make OnEnable skip its replay, so the clip remembered earlier is kept
    // instead.
    if (!first.empty()) SetMyAnimationName(first);
  }
}

void CharacterManager::PlayPickUpVoice() {
  if (!SoundManager::instance || !SoundManager::instance->effectSource) return;
  // A character with fewer voices than usual still speaks, from those it has.
  int n = std::min(kPickUpVoices, static_cast<int>(CharacterVoices.size()));
  // With 5 voices n is 3, with 2 it is 2, and with none the character stays silent.
  if (n <= 0) return;
  const Clip& voice = CharacterVoices[static_cast<size_t>(eng::Random::Range(0, n))];
  if (voice) SoundManager::instance->effectSource->PlayOneShot(voice);
}

// A parked character and one seated on an area's point have their sorting order set by that place,
// so both stay out of the world's sorting.
bool CharacterManager::TakesPartInWorldSorting() const { return !isInCharacterBar && !ChildOfPAO; }

void CharacterManager::FindHands() {
  // Both entries must exist before the walk writes to them by index; a shorter list may have come
  // from the scene's fields.
  if (arrayOfHands.size() < 2) arrayOfHands.resize(2);
  // Depth first over the character and its active descendants; a later match replaces an earlier.
  std::vector<SceneObject*> todo{gameObject()};
  while (!todo.empty()) {
    SceneObject* o = todo.back();
    todo.pop_back();
    if (o->name == kLeftHandName) arrayOfHands[0] = o;
    if (o->name == kRightHandName) arrayOfHands[1] = o;
    // Children are pushed last to first, so the stack hands them back in sibling order. An
    // inactive child is not pushed, which leaves out its whole subtree.
    for (size_t i = o->childCount(); i-- > 0;)
      if (SceneObject* c = o->GetChild(i); c->activeInHierarchy()) todo.push_back(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Dresses and shoes

namespace {
// Gives the highest index whose garment is active. For off, on, on the result is 2; when none is
// active, or the list is empty, `current` comes back unchanged.
int LastActive(const std::vector<Ref<SceneObject>>& list, int current) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->activeSelf()) current = static_cast<int>(i);
  return current;
}

void ShowOnly(std::vector<Ref<SceneObject>>& list, int index) {
  // Checked before anything is hidden, so a bad index cannot leave the character undressed.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    eng::Log::Warning("garment index " + std::to_string(index) + " is outside the list; nothing changed");
    return;
  }
  for (auto& g : list)
    if (g) g->SetActive(false);
  // An empty entry at a valid index shows nothing, and the other garments stay hidden.
  if (auto& g = list[static_cast<size_t>(index)]) g->SetActive(true);
}
}  // namespace

void CharacterManager::GetActiveDressNumber() {
  currentDressNumber = LastActive(arrayOfDress, currentDressNumber);
}
void CharacterManager::GetActiveShoesNumber() {
  currentShoesNumber = LastActive(arrayOfShoes, currentShoesNumber);
}
void CharacterManager::ChangeMyDressTo(int index) { ShowOnly(arrayOfDress, index); }
void CharacterManager::ChangeMyShoesTo(int index) { ShowOnly(arrayOfShoes, index); }

// ---------------------------------------------------------------------------------------------
// Hands and their animation events

SceneObject* CharacterManager::Hand(size_t i) const {
  return i < arrayOfHands.size() ? arrayOfHands[i].get() : nullptr;
}

SceneObject* CharacterManager::HeldItem(size_t i) const {
  // Goes from the hand area to its first child, the holding point, and from there to that point's
  // first child, the item. Items placed anywhere else under the hand are not found.
  SceneObject* hand = Hand(i);
  SceneObject* point = hand ? hand->GetChild(0) : nullptr;
  return point ? point->GetChild(0) : nullptr;
}

int CharacterManager::HandSortingOrder(int orderNumber) const {
  return orderNumber == 1 ? GetHighestSortingOrder() : GetLowesetSortingOrder();
}

void CharacterManager::ChangeLeftHandSorting(int orderNumber) {
  // Both hands share this latch. If a left event is followed by a right one before the reset
  // event, the right one is ignored and lastHandSortingOrder keeps the left one's result.
  if (stopAnimationEvent) return;
  stopAnimationEvent = true;
  lastHandSortingOrder = HandSortingOrder(orderNumber);
}

void CharacterManager::ChangeRightHandSorting(int orderNumber) {
  if (stopAnimationEvent) return;
  stopAnimationEvent = true;
  lastHandSortingOrder = HandSortingOrder(orderNumber);
}

void CharacterManager::ResetMyAnimatorEventValues() { stopAnimationEvent = false; }

void CharacterManager::OnAnimationEvent(const std::string& operation, const std::string& argument) {
  if (operation == "ResetMyAnimatorEventValues") {
    ResetMyAnimatorEventValues();
    return;
  }
  if (operation != "ChangeLeftHandSorting" && operation != "ChangeRightHandSorting") return;
  // A missing or malformed number counts as "lowest" (anything but 1).
  int orderNumber = 0;
  // Parsing stops at the first character that is no digit, so "1x" still reads as 1. Leading
  // blanks are not skipped, so " 1" fails and leaves the 0 set above.
  std::from_chars(argument.data(), argument.data() + argument.size(), orderNumber);
  if (operation == "ChangeLeftHandSorting")
    ChangeLeftHandSorting(orderNumber);
  else
    ChangeRightHandSorting(orderNumber);
}

// ---------------------------------------------------------------------------------------------
// The drop

void CharacterManager::SetOwnAreasEnabled(bool on) {
  // Switches the areas' colliders and leaves the components themselves enabled. An area without a
  // collider is passed over.
  for (auto* area : gameObject()->GetComponentsInChildren<PlacingObjectData>(false))
    if (auto* c = area->Collider()) c->SetEnabled(on);
}

void CharacterManager::DropHandItems() {
  for (size_t i = 0; i < arrayOfHands.size(); ++i) {
    SceneObject* item = HeldItem(i);
    if (!item) continue;
    auto* held = item->GetComponent<Interactable>();
    if (!held) continue;  // nothing of its own to land with: it stays in the hand
    // The item leaves the hand before its scale is restored, because a local scale is relative to
    // the parent and would otherwise be multiplied by the character's. Its own InteractedWith then
    // lands it like any dropped object.
    item->SetParent(nullptr, true);
    item->SetLocalScale(held->originalScale);
    item->SetRotation(held->originalRotation);
    held->InteractedWith();
  }
}

void CharacterManager::SettleOnCharacterPoint(PlacingObjectData& area, SceneObject& point) {
  SceneObject* self = gameObject();
  PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  self->SetParent(&point, true);
  ChildOfPAO = true;
  self->SetLocalScale(originalScale);
  if (!area.SetMeAfterPlacing)
    ChangeMySortingOrderAccordingToPlace(area.SortingOrderForPoint(&point), names::kDefaultSortingLayer);
  // A seated character takes no items into its hands.
  SetOwnAreasEnabled(false);
  if (area.ResetHandItemsOnPlace) DropHandItems();
  Ref<CharacterManager> me(this);
  Ref<PlacingObjectData> areaRef(&area);
  Ref<SceneObject> pointRef(&point);
  eng::Tweens::Move(self, point.position(), kTravelToPoint).OnComplete([me, areaRef, pointRef] {
    if (me && areaRef && areaRef->SetMeAfterPlacing)
      me->ChangeMySortingOrderAccordingToPlace(areaRef->SortingOrderForPoint(pointRef.get()),
                                               names::kDefaultSortingLayer);
    if (me) me->UnlockDrag();
    if (areaRef) areaRef->PlayObjectPlacedEvent(pointRef.get());
  });
  if (area.clipToPlay) {
    if (auto* anim = self->GetComponent<eng::AnimationPlayer>()) anim->Play(area.clipToPlay->name);
    MyClipOnDisable = area.clipToPlay->name;
  }
  lastInteractedWithObject = area.gameObject();
}

bool CharacterManager::TryArea(eng::Collider2D* hit, bool below) {
  auto* area = hit->gameObject()->GetComponent<PlacingObjectData>();
  SceneObject* self = gameObject();
  for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
    if (arrayOfAreasToCollideWith[i].get() != hit) continue;
    if (area->arrayOfPoints.empty()) {
      self->SetParent(area->gameObject(), true);
      self->SetLocalScale(originalScale);
      ChangeMySortingOrderAccordingToWorld();
      if (below) {
        Vec3 to(self->position().x, area->gameObject()->position().y, 0);
        Ref<CharacterManager> me(this);
        eng::Tweens::Move(self, to, kSlideIntoArea).OnComplete([me] {
          if (me) me->UnlockDrag();
        });
      } else {
        UnlockDrag();
      }
      lastInteractedWithObject = area->gameObject();
      return true;
    }
    LockDrag();
    int n = FindNearestAvailableChildPointInArea(static_cast<int>(i));
    if (n < 0) continue;
    SceneObject* point = area->arrayOfPoints[static_cast<size_t>(n)].get();
    if (!point) continue;
    SettleOnCharacterPoint(*area, *point);
    return true;
  }
  return false;
}

void CharacterManager::InteractedWith() {
  SceneObject* self = gameObject();
  self->layer = InteractableLayer();
  isInCharacterBar = false;
  if (auto* own = self->GetComponent<PlacingObjectData>()) own->SetEnabled(true);
  if (!isAllowToChangeAnimation) {
    DetectNearestGround(true);
    return;
  }

  SceneObject* ground = nullptr;
  for (eng::Collider2D* hit :
       eng::Physics2D::OverlapCircleAll(Vec2Of(self->position()), kDropRadius, QueryMask())) {
    if (hit->gameObject() == self) continue;
    if (hit->gameObject()->GetComponent<PlacingObjectData>()) {
      if (TryArea(hit, false)) return;
    } else if (hit->gameObject()->CompareTag(names::kGroundTag)) {
      ground = hit->gameObject();
    }
  }
  // A seat or a bed under the body takes the character too, not only one under its feet: a child
  // lets go of a character wherever the finger holds it.
  SceneObject* full = nullptr;
  if (TryAreasUnderBody(full)) return;
  if (!full) full = FullAreaUnderFeet();
  if (full) {
    // Every place there is taken: the character lands in front of it, where the child sees it.
    LandInFrontOf(*full);
    return;
  }
  if (ground) {
    eng::Debug::Log("OnGround");
    self->SetParent(ground->parent(), true);
    ChangeMySortingOrderAccordingToWorld();
    LandedOnFloor();
    SetOwnAreasEnabled(true);
    UnlockDrag();
    return;
  }

  for (const auto& hit : eng::Physics2D::RaycastAll(Vec2Of(self->position()), {0, -1},
                                                    std::numeric_limits<float>::infinity(), QueryMask())) {
    if (hit.collider->gameObject() == self) continue;
    if (hit.collider->gameObject()->GetComponent<PlacingObjectData>()) {
      if (TryArea(hit.collider, true)) return;
    } else if (hit.collider->gameObject()->CompareTag(names::kGroundTag)) {
      ground = hit.collider->gameObject();
    }
  }
  if (ground) {
    self->SetParent(ground->parent(), true);
    DetectNearestGround(false);
    SetOwnAreasEnabled(true);
    return;
  }
  ResetMyCharacter();
}

std::vector<eng::Collider2D*> CharacterManager::AreasUnderBody() const {
  std::vector<eng::Collider2D*> areas;
  auto* body = gameObject()->GetComponent<eng::BoxCollider2D>();
  if (!body) return areas;
  std::vector<eng::Collider2D*> hits;
  eng::Physics2D::OverlapCollider(body, QueryMask(), hits);
  for (eng::Collider2D* hit : hits) {
    SceneObject* o = hit->gameObject();
    if (o == gameObject() || o->IsChildOf(gameObject())) continue;
    if (!o->GetComponent<PlacingObjectData>()) continue;
    bool accepted = std::any_of(arrayOfAreasToCollideWith.begin(), arrayOfAreasToCollideWith.end(),
                                [&](const Ref<eng::Collider2D>& c) { return c.get() == hit; });
    if (accepted) areas.push_back(hit);
  }
  // The nearest to the body's middle first: of a chair and the table beside it, the one it is over.
  eng::Vec2 middle = body->bounds().center();
  std::stable_sort(areas.begin(), areas.end(), [&](eng::Collider2D* a, eng::Collider2D* b) {
    return glm::distance(a->bounds().center(), middle) < glm::distance(b->bounds().center(), middle);
  });
  return areas;
}

bool CharacterManager::HasFreePoint(const PlacingObjectData& area) {
  if (area.arrayOfPoints.empty()) return true;
  return std::any_of(area.arrayOfPoints.begin(), area.arrayOfPoints.end(),
                     [](const Ref<SceneObject>& p) { return p && p->childCount() == 0; });
}

bool CharacterManager::TryAreasUnderBody(SceneObject*& fullArea) {
  for (eng::Collider2D* hit : AreasUnderBody()) {
    if (TryArea(hit, false)) return true;
    if (!fullArea && !HasFreePoint(*hit->gameObject()->GetComponent<PlacingObjectData>()))
      fullArea = hit->gameObject();
  }
  return false;
}

SceneObject* CharacterManager::FullAreaUnderFeet() const {
  for (eng::Collider2D* hit :
       eng::Physics2D::OverlapCircleAll(Vec2Of(gameObject()->position()), kDropRadius, QueryMask())) {
    auto* area = hit->gameObject()->GetComponent<PlacingObjectData>();
    if (!area || hit->gameObject()->IsChildOf(gameObject())) continue;
    bool accepted = std::any_of(arrayOfAreasToCollideWith.begin(), arrayOfAreasToCollideWith.end(),
                                [&](const Ref<eng::Collider2D>& c) { return c.get() == hit; });
    if (accepted && !HasFreePoint(*area)) return hit->gameObject();
  }
  return nullptr;
}

void CharacterManager::LandInFrontOf(SceneObject& area) {
  SceneObject* self = gameObject();
  // In front of the furniture the area belongs to: below its foot, on the floor.
  SceneObject* furniture = area.parent() ? area.parent() : &area;
  float front = std::min(self->position().y, furniture->position().y - kInFrontOfFurniture);
  // The first floor line at or below that: the strip the character then stands on.
  SceneObject* ground = nullptr;
  for (const auto& hit : eng::Physics2D::RaycastAll(Vec2Of(self->position()), {0, -1},
                                                    std::numeric_limits<float>::infinity(), QueryMask())) {
    SceneObject* g = hit.collider->gameObject();
    if (g->CompareTag(names::kGroundTag) && g->position().y <= front + 1e-3f &&
        (!ground || g->position().y > ground->position().y))
      ground = g;
  }
  Vec3 to(self->position().x, ground ? ground->position().y : front, self->position().z);
  to = InsideRoom(*self, to);
  SetOwnAreasEnabled(true);
  LockDrag();
  Ref<CharacterManager> me(this);
  Ref<SceneObject> groundRef(ground);
  eng::Tweens::Move(self, to, kFallToGround).OnComplete([me, groundRef] {
    if (me) {
      me->gameObject()->SetParent(groundRef.get(), true);
      me->ChangeMySortingOrderAccordingToWorld();
      me->LandedOnFloor();
      me->UnlockDrag();  // (gone, it gave its hold back as it went)
    }
  });
}

void CharacterManager::DetectNearestGround(bool onGround) {
  SceneObject* self = gameObject();
  if (SceneObject* here = onGround ? GroundRightHere(self->position()) : nullptr) {
    self->SetParent(here, true);
    ChangeMySortingOrderAccordingToWorld();
    LandedOnFloor();
    UnlockDrag();
    return;
  }
  SceneObject* ground = NearestGroundBelow(self->position());
  if (!ground) {
    ResetMyCharacter();
    UnlockDrag();
    return;
  }
  SetOwnAreasEnabled(true);
  Ref<CharacterManager> me(this);
  Ref<SceneObject> groundRef(ground);
  eng::Tweens::Move(self, Vec3(self->position().x, ground->position().y, self->position().z), kFallToGround)
      .OnComplete([me, groundRef] {
        if (me && groundRef) {
          me->gameObject()->SetParent(groundRef.get(), true);
          me->ChangeMySortingOrderAccordingToWorld();
          me->LandedOnFloor();
        }
        if (me) me->UnlockDrag();
      });
}

// ---------------------------------------------------------------------------------------------
// Reset

void CharacterManager::ResetMyCharacter() {
  SceneObject* self = gameObject();
  eng::Debug::Log("Resetting the Character Position.");
  self->SetRotation(originalRotation);
  float upScale = originalScale.x;
  SceneObject* standingPoint = nullptr;
  if (ItemMover::previousPosition.y <= kBarStartY) standingPoint = BarParkingPoint(self, upScale);
  if (standingPoint) {
    self->SetParent(standingPoint, true);
    self->SetLocalPosition({0, 0, 0});
    isInCharacterBar = true;
    ChangeMySortingOrderAccordingToPlace(initSortingOrder, names::kCharacterSortingLayer);
  } else {
    // Not from the bar, or the bar has no free point: back to where the drag began, and one
    // more try to land from there.
    self->SetParent(nullptr, true);
    self->SetPosition(ItemMover::previousPosition);
    if (!stopRecursion) {
      stopRecursion = true;
      InteractedWith();
    }
    stopRecursion = false;
  }
  if (isInCharacterBar) {
    upScale = BarUpScale(upScale);
    self->SetLocalScale({upScale, upScale, 1});
  } else {
    // Back in the room a character has its room size, not the bar's.
    self->SetLocalScale(originalScale);
  }
  UnlockDrag();
}

}  // namespace game
