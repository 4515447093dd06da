/*
 * Runs one garment item through its drag: it is lifted unfolded, dropped, and then worn, laid on
 * an area or left to fall. Its looks come from two parallel sprite lists read with the single
 * index currentIndexHolding, so changing that index turns the item into another garment.
 * InteractedWith drives the drop: it first undoes the shift that OnLifted made, then offers the
 * item to what lies under it, then to what a downward ray meets, and calls ResetMe when nothing
 * takes it. Start has to run before a reset, because it notes which look the scene began with.
 * Tween callbacks finish the placing later, and each holds a Ref that it tests before use.
 */
#include "game/characters/ClothAttacherObjects.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterManager.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/input/ItemMover.h"
#include "game/placement/PlacingObjectData.h"

namespace game {

ENG_REGISTER_COMPONENT(ClothAttacherObjects);

using eng::Collider2D;
using eng::Ref;
using eng::SceneObject;
using eng::Vec3;

namespace {
constexpr float kVanishDuration = 0.25f;
constexpr float kComeBackDuration = 1.0f;
/// How far below its top edge a carried garment is held.
constexpr float kNecklineGrip = 0.15f;
/// Room left between a garment taken off and the character it came from.
constexpr float kAsideGap = 0.1f;

// With size 3 this accepts 0 to 2; an empty list accepts no index, so callers need no separate
// test for emptiness.
bool IsValidIndex(int i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; }
}  // namespace

void ClothAttacherObjects::Fields(eng::FieldVisitor& v) {
  Interactable::Fields(v);
  v.Field("myFoldedArea", myFoldedArea);
  v.Field("arrayOfFoldedTextures", arrayOfFoldedTextures);
  v.Field("arrayofUnFoldedTexture", arrayofUnFoldedTexture);
  v.Field("currentIndexHolding", currentIndexHolding);
  v.Field("targetObjectTag", targetObjectTag);
}

void ClothAttacherObjects::Start() {
  Interactable::Start();
  mySpriteRenderer = GetComponent<eng::SpriteRenderer>();
  // A scene may lay an item out unfolded (on a hanger, say); a reset brings that look back.
  startedFolded_ = true;
  // Only an exact match with the unfolded sprite of the starting index counts as unfolded. A
  // sprite found in neither list, or an index out of range, leaves the start look as folded.
  if (mySpriteRenderer && IsValidIndex(currentIndexHolding, arrayofUnFoldedTexture.size()) &&
      mySpriteRenderer->sprite &&
      mySpriteRenderer->sprite == arrayofUnFoldedTexture[static_cast<size_t>(currentIndexHolding)])
    startedFolded_ = false;
}

// ---------------------------------------------------------------------------------------------
// Looks

void ClothAttacherObjects::ShowLook(const std::vector<eng::AssetRef<eng::Sprite>>& looks) {
  // The renderer is looked up on demand, so a look can be shown even when Start has not stored it
  // yet.
  if (!mySpriteRenderer) mySpriteRenderer = GetComponent<eng::SpriteRenderer>();
  // A garment index without a look keeps the sprite it has rather than showing nothing.
  if (mySpriteRenderer && IsValidIndex(currentIndexHolding, looks.size()) &&
      looks[static_cast<size_t>(currentIndexHolding)])
    mySpriteRenderer->sprite = looks[static_cast<size_t>(currentIndexHolding)];
  // This comes after the sprite is assigned, since the collider has to fit the new picture; it
  // also runs when the old sprite was kept.
  RenewBoxCollider();
}

void ClothAttacherObjects::ShowFoldedLook() { ShowLook(arrayOfFoldedTextures); }
void ClothAttacherObjects::ShowUnfoldedLook() { ShowLook(arrayofUnFoldedTexture); }

bool ClothAttacherObjects::showsFolded() const {
  // The method is const, so a renderer found here is used for this one answer and not stored.
  auto* sr = mySpriteRenderer ? mySpriteRenderer.get() : GetComponent<eng::SpriteRenderer>();
  return sr && IsValidIndex(currentIndexHolding, arrayOfFoldedTextures.size()) && sr->sprite &&
         sr->sprite == arrayOfFoldedTextures[static_cast<size_t>(currentIndexHolding)];
}

void ClothAttacherObjects::OnLifted() {
  ShowUnfoldedLook();
  // Carried unfolded, the garment hangs from the finger by its neckline, so that held over a
  // character it leaves the face in sight; the drop still looks under the finger.
  hang_ = 0;
  // Without a renderer there is no height to measure: the item stays at the finger and hang_
  // remains 0, so the drop has nothing to undo.
  if (!mySpriteRenderer) return;
  // The height is that of the unfolded sprite, shown just above. A sprite 2.0 high, centred on its
  // position, gives 1.0 - 0.15 = 0.85 down, which leaves its top edge 0.15 above the finger. One
  // only 0.2 high would give -0.05, and the clamp keeps it from being shifted upwards.
  hang_ = std::max(0.0f, mySpriteRenderer->bounds().size().y * 0.5f - kNecklineGrip);
  gameObject()->SetPosition(gameObject()->position() - Vec3(0, hang_, 0));
}

void ClothAttacherObjects::StepAsideFrom(const CharacterManager& character) {
  // The garment taken off lands beside the character, where the child sees it and can take it
  // again, rather than behind the legs and inside the character's touch box.
  auto* box = character.GetComponent<Collider2D>();
  if (!box) return;
  SceneObject* self = gameObject();
  eng::Bounds body = box->bounds();
  // Half the width of the look shown now, so the caller folds the garment before calling this.
  float half = mySpriteRenderer ? mySpriteRenderer->bounds().size().x * 0.5f : kFingerRadius;
  bool right = self->position().x >= body.center().x;
  // With a body from x = 1 to 3 and a half width of 0.5, a garment dropped at 2.2 goes to 3 + 0.5
  // + 0.1 = 3.6, and one dropped at 1.5 goes to 1 - 0.5 - 0.1 = 0.4. A drop exactly on the centre
  // goes right.
  float x = right ? body.max.x + half + kAsideGap : body.min.x - half - kAsideGap;
  self->SetPosition(Vec3(x, self->position().y, self->position().z));
}

void ClothAttacherObjects::OnResetRestored() {
  if (startedFolded_)
    ShowFoldedLook();
  else
    ShowUnfoldedLook();
}

void ClothAttacherObjects::SwitchOffFirstChild() {
  if (SceneObject* first = gameObject()->GetChild(0)) first->SetActive(false);
}

bool ClothAttacherObjects::IsFoldedArea(const Collider2D* c) const {
  // Areas are matched by collider identity. An empty list matches nothing, so the garment then
  // keeps its unfolded look on areas.
  return std::any_of(myFoldedArea.begin(), myFoldedArea.end(),
                     [c](const Ref<Collider2D>& f) { return f.get() == c; });
}

Vec3 ClothAttacherObjects::StartWorldPosition() const {
  // originalPosition is local to the parent the item started under; for an item that started
  // without one it already is a world position.
  SceneObject* parent = initialParent();
  return parent ? parent->TransformPoint(originalPosition) : originalPosition;
}

// ---------------------------------------------------------------------------------------------
// Dressing

bool ClothAttacherObjects::TryDress(CharacterManager& character) {
  if (!character.willChangeDress || character.isInCharacterBar) return false;
  SceneObject* self = gameObject();
  // The shorter list sets the limit, so an index below it has an entry in both the folded and the
  // unfolded list.
  const size_t looks = std::min(arrayOfFoldedTextures.size(), arrayofUnFoldedTexture.size());
  // An exchange must leave both sides with a garment they can show; a scene that breaks the shared
  // garment order is refused here instead of dressing the character in nothing.
  if (self->CompareTag(kDressTag)) {
    // The checks cross over because the indices are about to change sides: the item's index must
    // exist in the character's list, and the character's number among the item's looks.
    if (!IsValidIndex(currentIndexHolding, character.arrayOfDress.size()) ||
        !IsValidIndex(character.currentDressNumber, looks))
      return false;
  } else if (self->CompareTag(kShoesTag)) {
    if (!IsValidIndex(currentIndexHolding, character.arrayOfShoes.size()) ||
        !IsValidIndex(character.currentShoesNumber, looks))
      return false;
  }
  eng::Debug::Log("Changing Clothes");
  if (self->CompareTag(kDressTag)) {
    // If the item holds 2 and the character wears 0, the character now wears 2 and the item is
    // garment 0. The swap comes first so that the call below already gets the new number.
    std::swap(character.currentDressNumber, currentIndexHolding);
    character.ChangeMyDressTo(character.currentDressNumber);
  } else if (self->CompareTag(kShoesTag)) {
    std::swap(character.currentShoesNumber, currentIndexHolding);
    character.ChangeMyShoesTo(character.currentShoesNumber);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Placing

void ClothAttacherObjects::PlaceOnArea(PlacingObjectData& area, const Collider2D* areaCollider) {
  // Each caller has set the new parent before this, so the local scale applies under that parent.
  gameObject()->SetLocalScale(originalScale);
  // On other areas the sprite is left alone, which keeps the unfolded look given at the lift.
  if (IsFoldedArea(areaCollider)) ShowFoldedLook();
  ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), names::kDefaultSortingLayer);
}

void ClothAttacherObjects::PlayClipOfArea(PlacingObjectData& area) {
  if (!area.clipToPlay) return;
  // The clip plays either on the area's MyParent or on the garment's own AnimationPlayer, never on
  // both.
  if (area.UseAnimattorOfParent) {
    if (area.MyParent) area.MyParent->Play(area.clipToPlay->name);
    area.ForOnceTimeCalling = false;
  } else if (auto* anim = GetComponent<eng::AnimationPlayer>()) {
    anim->Play(area.clipToPlay->name);
  }
}

void ClothAttacherObjects::SettleWithSound(PlacingObjectData& area, SceneObject& point,
                                           const Collider2D* areaCollider) {
  SceneObject* self = gameObject();
  Ref<ClothAttacherObjects> me(this);
  PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  self->SetParent(&point, true);
  PlaceOnArea(area, areaCollider);
  // The callback runs after this method has returned, so the drag is unlocked only once the item
  // has arrived.
  eng::Tweens::Move(self, point.position(), kTravelToPoint).OnComplete([me] {
    if (me) me->ChildOfPAO = true;
    if (me) me->UnlockDrag();
  });
  // This scale tween starts in the same call as the move above, so the two run side by side.
  if (area.isTouchedObjectReset) {
    // It vanishes into the area and grows back where the scene had it.
    eng::Tweens::Scale(self, Vec3(0, 0, 0), kVanishDuration).OnComplete([me] {
      if (!me) return;
      SceneObject* o = me->gameObject();
      o->SetParent(nullptr, true);
      // The item has just been detached from its parent, so it needs the start point in world
      // space.
      o->SetPosition(me->StartWorldPosition());
      eng::Tweens::Scale(o, me->originalScale, kComeBackDuration);
    });
  }
  PlayClipOfArea(area);
}

// ---------------------------------------------------------------------------------------------
// The drop

void ClothAttacherObjects::InteractedWith() {
  SceneObject* self = gameObject();
  // Both searches below start from the item's position, so the carrying offset must be gone first.
  // Clearing hang_ keeps a second call from raising the item again.
  if (hang_ > 0) {
    self->SetPosition(self->position() + Vec3(0, hang_, 0));  // back under the finger
    hang_ = 0;
  }
  Ref<ClothAttacherObjects> me(this);
  if (!mySpriteRenderer) mySpriteRenderer = GetComponent<eng::SpriteRenderer>();
  // A quarter of the width makes a circle half as wide as the garment: a sprite 2.0 wide searches
  // with radius 0.5.
  float radius = mySpriteRenderer ? mySpriteRenderer->bounds().size().x / 4 : kFingerRadius;

  // Under the item: a character, an accepted area, or the floor; the first that takes it wins.
  for (Collider2D* hit : eng::Physics2D::OverlapCircleAll(Vec2Of(self->position()), radius, QueryMask())) {
    SceneObject* o = hit->gameObject();
    if (o == self) continue;
    if (o->CompareTag(targetObjectTag)) {
      auto* character = o->GetComponent<CharacterManager>();
      // A character that refuses the garment does not end the drop; the next collider under the
      // item gets its turn.
      if (!character || !TryDress(*character)) continue;
      // The order matters: TryDress has already changed the index, so this shows the garment taken
      // off. StepAsideFrom then measures that folded sprite, and the fall starts from the new
      // place beside the character.
      ShowFoldedLook();
      SwitchOffFirstChild();
      StepAsideFrom(*character);
      if (SoundManager::instance) SoundManager::instance->PlayCherUp();
      DetectNearestGround(false);
      return;
    }
    if (auto* area = o->GetComponent<PlacingObjectData>()) {
      for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
        // Having a PlacingObjectData is not enough: the collider that was hit must itself be
        // listed among this item's areas.
        if (arrayOfAreasToCollideWith[i].get() != hit) continue;
        eng::Debug::Log("Object is dragged inside an area");
        // An area without points takes the item where it was dropped. Nothing travels, so the drag
        // is unlocked at once.
        if (area->arrayOfPoints.empty()) {
          self->SetParent(o, true);
          PlaceOnArea(*area, hit);
          ChildOfPAO = true;
          UnlockDrag();
          return;
        }
        int n = FindNearestAvailableChildPointInArea(static_cast<int>(i));
        // A negative result means no point was found for the item, so the area does not take it
        // and the search goes on.
        if (n < 0) continue;
        SettleWithSound(*area, *area->arrayOfPoints[static_cast<size_t>(n)], hit);
        return;
      }
      continue;
    }
    if (o->CompareTag(names::kGroundTag)) {
      eng::Debug::Log("Ground Detected");
      ShowFoldedLook();
      SwitchOffFirstChild();
      ChangeMySortingOrderAccordingToWorld();
      LandedOnFloor();
      UnlockDrag();
      return;
    }
  }

  // Below the item: an accepted area or the floor.
  auto hits = eng::Physics2D::RaycastAll(Vec2Of(self->position()), {0, -1},
                                         std::numeric_limits<float>::infinity(), QueryMask());
  eng::Debug::Log("Raycast " + std::to_string(hits.size()));
  // Reached only when nothing in the circle took the item. Hits are tried in the order RaycastAll
  // returns them.
  for (const auto& hit : hits) {
    SceneObject* o = hit.collider->gameObject();
    eng::Debug::Log("Overlap " + o->Path());
    if (o == self) continue;
    if (auto* area = o->GetComponent<PlacingObjectData>()) {
      for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
        if (arrayOfAreasToCollideWith[i].get() != hit.collider) continue;
        eng::Debug::Log("We raycasted and get an area with points or nor..");
        if (!area->arrayOfPoints.empty()) {
          int n = FindNearestAvailableChildPointInArea(static_cast<int>(i));
          if (n < 0) continue;
          // Travels to the point as SettleWithSound does, but without the placed sound or the
          // vanish and return.
          SceneObject* p = area->arrayOfPoints[static_cast<size_t>(n)].get();
          self->SetParent(p, true);
          PlaceOnArea(*area, hit.collider);
          eng::Tweens::Move(self, p->position(), kTravelToPoint).OnComplete([me] {
            if (me) me->ChildOfPAO = true;
            if (me) me->UnlockDrag();
          });
          PlayClipOfArea(*area);
          return;
        }
        self->SetParent(o, true);
        PlaceOnArea(*area, hit.collider);
        ChildOfPAO = true;
        // Only the height comes from the area: an item at x = 3 above an area at y = -2 slides to
        // (3, -2, 0).
        eng::Tweens::Move(self, Vec3(self->position().x, o->position().y, 0), kSlideIntoArea)
            .OnComplete([me] {
              if (me) me->UnlockDrag();
            });
        return;
      }
      continue;
    }
    if (o->CompareTag(names::kGroundTag)) {
      DetectNearestGround(false);
      return;
    }
  }

  ResetMe();
}

// ---------------------------------------------------------------------------------------------
// The fall

void ClothAttacherObjects::DetectNearestGround(bool onGround) {
  // A garment lands folded; the search itself is every object's (a reset shows the start look).
  ShowFoldedLook();
  Interactable::DetectNearestGround(onGround);
}

void ClothAttacherObjects::GoToGround() {
  eng::Debug::Log("ground");
  SceneObject* self = gameObject();
  SceneObject* chosen = nullptr;
  float best = std::numeric_limits<float>::infinity();
  auto visit = [&](auto&& rec, SceneObject& o) -> void {
    // An inactive object ends the walk for its whole branch, so ground below it in the hierarchy
    // is not considered.
    if (!o.activeInHierarchy()) return;
    if (o.CompareTag(names::kGroundTag)) {
      float d = glm::distance(self->position(), o.position());
      // The comparison is strict, so of two grounds equally far away the one visited first stays
      // chosen. Distance is measured between positions in all directions, so a ground higher up
      // can win too.
      if (d < best) {
        best = d;
        chosen = &o;
      }
    }
    for (const auto& c : o.children()) rec(rec, *c);
  };
  for (const auto& root : eng::Engine::Get().roots()) visit(visit, *root);
  if (!chosen) return;  // a scene without any floor: the item stays where it is
  ShowFoldedLook();
  SwitchOffFirstChild();
  Ref<ClothAttacherObjects> me(this);
  // Only the height changes; the item keeps its x and z, even when the chosen ground's own
  // position lies off to one side. The sorting order is renewed on landing, not during the fall.
  eng::Tweens::Move(self, Vec3(self->position().x, chosen->position().y, self->position().z), kFallToGround)
      .OnComplete([me] {
        if (me) me->ChangeMySortingOrderAccordingToWorld();
      });
}

}  // namespace game
