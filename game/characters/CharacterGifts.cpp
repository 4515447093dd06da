// What a character does with a thing a finger lets go of over its body: food held to its face is
// eaten (a munch, the pleased face, and the food goes home), anything else goes to the nearest free
// hand that may hold it, and with both hands full it drops in front of the character, drawn above
// it, never behind.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterManager.h"
#include "game/common/Hooks.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/input/ItemMover.h"
#include "game/placement/PlacingObjectData.h"

namespace game {

using eng::Ref;
using eng::SceneObject;
using eng::Vec3;

namespace {

/// Things a character eats when they are held to its face.
constexpr std::array<const char*, 4> kFoodTags{"Apple", "Banana", "Orange", "Melon"};

bool IsFood(const SceneObject& o) {
  return std::any_of(kFoodTags.begin(), kFoodTags.end(), [&](const char* t) { return o.tag == t; });
}

/// The character whose body (its own collider or one of its parts) lies under `item`, or nullptr.
/// Characters waiting in the bar take nothing.
CharacterManager* CharacterUnder(SceneObject& item) {
  for (eng::Collider2D* hit :
       eng::Physics2D::OverlapCircleAll(Vec2Of(item.position()), kFingerRadius, QueryMask())) {
    SceneObject* o = hit->gameObject();
    if (o == &item || o->IsChildOf(&item)) continue;
    auto* who = o->GetComponentInParent<CharacterManager>();
    if (!who || who->isInCharacterBar || who->gameObject() == &item) continue;
    if (ItemMover::selectedItem.get() == who->gameObject()) continue;
    return who;
  }
  return nullptr;
}

const bool kOfferHookInstalled = (SetOfferToCharacterHook([](SceneObject& item) {
                                    auto* thing = item.GetComponent<Interactable>();
                                    if (!thing || item.CompareTag(names::kCharacterTag)) return false;
                                    CharacterManager* who = CharacterUnder(item);
                                    return who && who->Receive(*thing);
                                  }),
                                  true);

}  // namespace

bool CharacterManager::AtFace(const Vec3& where) const {
  SceneObject* face = Normal.get();
  auto* sr = face ? face->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!sr || !sr->sprite) return false;
  eng::Bounds b = sr->bounds();
  b.min -= eng::Vec2(kFaceMargin, kFaceMargin);
  b.max += eng::Vec2(kFaceMargin, kFaceMargin);
  return b.Contains(Vec2Of(where));
}

SceneObject* CharacterManager::FreeHandFor(Interactable& thing) const {
  SceneObject* best = nullptr;
  float bestDistance = 0;
  for (size_t i = 0; i < arrayOfHands.size(); ++i) {
    SceneObject* hand = Hand(i);
    if (!hand || !hand->activeInHierarchy() || HeldItem(i)) continue;
    auto* area = hand->GetComponent<PlacingObjectData>();
    auto* collider = hand->GetComponent<eng::Collider2D>();
    // A seated or sleeping character has closed its hands.
    if (!area || !area->enabled() || !collider || !collider->enabled()) continue;
    bool accepted =
        std::any_of(thing.arrayOfAreasToCollideWith.begin(), thing.arrayOfAreasToCollideWith.end(),
                    [&](const Ref<eng::Collider2D>& c) { return c.get() == collider; });
    if (!accepted) continue;
    float d = glm::distance(Vec2Of(hand->position()), Vec2Of(thing.gameObject()->position()));
    if (!best || d < bestDistance) {
      best = hand;
      bestDistance = d;
    }
  }
  return best;
}

bool CharacterManager::Receive(Interactable& thing) {
  SceneObject* item = thing.gameObject();
  if (IsFood(*item) && AtFace(item->position())) {
    Eat(thing);
    return true;
  }
  if (SceneObject* hand = FreeHandFor(thing))
    if (thing.DropIntoArea(*hand->GetComponent<eng::Collider2D>())) return true;
  DropInFront(thing);
  return true;
}

void CharacterManager::Eat(Interactable& food) {
  SceneObject* item = food.gameObject();
  // The food keeps the hold its pick-up took until it is home again (its reset gives it back).
  if (eatingSound && SoundManager::instance) SoundManager::instance->PlayEffect(eatingSound);
  ShowPleasedFace();
  // Into the mouth: the food shrinks towards the face, then is back in its own place.
  Vec3 mouth = item->position();
  if (Normal) mouth = Vec3(Normal->position().x, Normal->position().y - 0.15f, item->position().z);
  Ref<Interactable> me(&food);
  eng::Tweens::Move(item, mouth, kEatSeconds);
  eng::Tweens::Scale(item, Vec3(0, 0, 0), kEatSeconds).OnComplete([me] {
    if (me) me->ResetMe();
  });
}

void CharacterManager::ShowPleasedFace() { pleasedFor_ = kPleasedSeconds; }

void CharacterManager::LateUpdate() {
  if (pleasedFor_ <= 0) return;
  pleasedFor_ -= eng::Time::deltaTime();
  bool pleased = pleasedFor_ > 0;
  // The clips choose the face every frame; while pleased the smile wins, and when it ends the
  // character's clip puts its own face back at its next step.
  if (!pleased || !Smile) return;
  for (SceneObject* face : {Normal.get(), Surprize.get(), Sad.get()})
    if (face && face != Smile.get()) face->SetActive(false);
  Smile->SetActive(true);
}

void CharacterManager::DropInFront(Interactable& thing) {
  SceneObject* item = thing.gameObject();
  SceneObject* self = gameObject();
  // In front is lower on the screen than the character's feet: the floor there draws it nearer.
  float feet = self->position().y;
  Vec3 to(item->position().x, feet - kInFrontOfFeet, item->position().z);
  if (ChildOfPAO) {
    // A seated character's feet are above the floor: the thing falls to the floor before it.
    if (SceneObject* ground = NearestGroundBelow(Vec3(to.x, feet - kInFrontOfFeet, 0)))
      to.y = std::min(to.y, ground->position().y);
  }
  to = InsideRoom(*item, to);
  item->SetParent(ChildOfPAO ? nullptr : self->parent(), true);
  thing.LandInFront(to, GetHighestSortingOrder() + 1);
  (void)kOfferHookInstalled;
}

}  // namespace game
