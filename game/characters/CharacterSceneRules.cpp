// What a scene must give every character so that picking up, dressing and holding work.
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "game/characters/CharacterManager.h"
#include "game/common/Names.h"
#include "game/placement/PlacingObjectData.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

/// The garment number a sprite key ends in ("art/characters/boy/dress_2" -> 2 for "dress_"), or 0.
int GarmentNumber(const SceneObject& garment, const std::string& kind) {
  const auto* sr = garment.GetComponent<eng::SpriteRenderer>();
  if (!sr || !sr->sprite) return 0;
  // The asset path is preferred, and the sprite's own name stands in only when the path is empty.
  const std::string& key = sr->sprite.path().empty() ? sr->sprite->name : sr->sprite.path();
  // The slash ties the kind to the start of a path segment, and rfind takes the last such place.
  // For "art/characters/boy/dress_2" the cut skips the slash and the six letters of "dress_",
  // leaving "2".
  size_t at = key.rfind("/" + kind);
  if (at == std::string::npos) return 0;
  std::string rest = key.substr(at + 1 + kind.size());
  // At most two characters keeps the conversion below in range. "dress_2_folded" leaves
  // "2_folded", which is too long, so it counts as unnumbered.
  if (rest.empty() || rest.size() > 2) return 0;
  for (char ch : rest)
    if (ch < '0' || ch > '9') return 0;
  return std::stoi(rest);
}

/// One list of variants: every entry set, exactly one active, and each in the shared order.
void CheckVariants(const SceneObject& o, RuleReport& r, const std::vector<eng::Ref<SceneObject>>& list,
                   const std::string& field, const std::string& kind, bool prefab) {
  // An empty list is reported once and left, so it does not also produce the "0 active entries"
  // problem at the end.
  if (list.empty()) {
    r.Problem(o, "CharacterManager." + field + " is empty: a character shows one " + kind + " at a time");
    return;
  }
  int active = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const SceneObject* g = list[i].get();
    // A prefab may leave entries unset without a report. In both cases the entry is skipped before
    // it is dereferenced and adds nothing to the active count.
    if (!g) {
      if (!prefab) r.Problem(o, "CharacterManager." + field + "[" + std::to_string(i) + "] names no object");
      continue;
    }
    if (!g->IsChildOf(&o)) r.Problem(o, "CharacterManager." + field + "[" + std::to_string(i) + "] is not part of the character");
    if (g->activeSelf()) ++active;
    // Zero means the sprite carries no usable number, and such garments are not checked for order.
    // The list counts from 0 and the art from 1, so entry 1 has to show dress_2.
    int n = GarmentNumber(*g, kind + "_");
    if (n != 0 && n != static_cast<int>(i) + 1)
      r.Problem(o, "CharacterManager." + field + "[" + std::to_string(i) + "] shows " + kind + "_" + std::to_string(n) +
                       "; garments follow the shared order (" + kind + "_" + std::to_string(i + 1) + " here)");
  }
  if (active != 1)
    r.Problem(o, "CharacterManager." + field + " has " + std::to_string(active) + " active entries; exactly one must be active");
}

/// A hand area: a placing area with a collider whose first child is its single point.
void CheckHand(const SceneObject& o, RuleReport& r, const SceneObject& hand, const std::string& which) {
  const auto* area = hand.GetComponent<PlacingObjectData>();
  // The checks further down read the area's fields, so a hand without one is reported and left
  // here.
  if (!area) {
    r.Problem(o, "the " + which + " hand '" + hand.name + "' has no PlacingObjectData");
    return;
  }
  if (!hand.GetComponent<eng::Collider2D>()) r.Problem(o, "the " + which + " hand '" + hand.name + "' has no 2D collider");
  const SceneObject* point = hand.GetChild(0);
  // With isAutoGet the listed points are not compared at all. Otherwise the list must hold exactly
  // one entry, and it must be the first child. The separate test of point catches a childless
  // hand, where an unset entry would equal the null child.
  bool listed = area->isAutoGet || (area->arrayOfPoints.size() == 1 && area->arrayOfPoints[0].get() == point);
  if (!point || !listed)
    r.Problem(o, "the " + which + " hand '" + hand.name + "' needs its first child as its one point (arrayOfPoints)");
}

// Searches depth first, starting with the object itself, and returns the first match in child
// order, so with duplicate names the earliest one wins. Null means no match.
const SceneObject* FindNamed(const SceneObject& o, const std::string& name) {
  if (o.name == name) return &o;
  for (const auto& c : o.children())
    if (const SceneObject* f = FindNamed(*c, name)) return f;
  return nullptr;
}

// The lambda runs once while this file's static objects are initialised, which is what registers
// the rules. The stored bool only gives it a place to run.
const bool g_rules = [] {
  SceneRules::RequireAtLeast("CharacterManager", "CharacterVoices", 3);
  SceneRules::Require("CharacterManager", {"AnimationPlayer", "BoxCollider2D"});
  SceneRules::RequireTagged(names::kCharacterTag, {"CharacterManager"});
  for (const char* face : {"Smile", "Sad", "Surprize", "Normal"}) SceneRules::RequireField("CharacterManager", face);

  SceneRules::Add("a CharacterManager is tagged \"Character\"", [](const SceneObject& o, RuleReport& r) {
    if (o.GetComponent<CharacterManager>() && !o.CompareTag(names::kCharacterTag))
      r.Problem(o, "a character must carry the tag \"Character\" (the drag controller, the bar and the clothes look for it)");
  });
  SceneRules::Add("a character has its dresses and shoes in the shared garment order, exactly one of each active",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* c = o.GetComponent<CharacterManager>();
                    if (!c) return;
                    bool prefab = r.build().isPrefab;
                    CheckVariants(o, r, c->arrayOfDress, "arrayOfDress", "dress", prefab);
                    CheckVariants(o, r, c->arrayOfShoes, "arrayOfShoes", "shoes", prefab);
                  });
  SceneRules::Add("a character has its two hands listed in arrayOfHands or named for AutoGetParts, each a placing area with one point",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* c = o.GetComponent<CharacterManager>();
                    if (!c) return;
                    const char* names[2] = {CharacterManager::kLeftHandName, CharacterManager::kRightHandName};
                    const char* which[2] = {"left", "right"};
                    for (size_t i = 0; i < 2; ++i) {
                      // Index 0 is the left hand and index 1 the right. A list that is too short
                      // yields null instead of a read past its end.
                      const SceneObject* hand = i < c->arrayOfHands.size() ? c->arrayOfHands[i].get() : nullptr;
                      if (c->AutoGetParts) {
                        // With AutoGetParts a named child takes precedence over the listed one,
                        // and the listed hand stays in use when no such name is found.
                        const SceneObject* named = FindNamed(o, names[i]);
                        if (named) hand = named;
                      }
                      if (!hand) {
                        r.Problem(o, std::string("the ") + which[i] + " hand is neither in arrayOfHands[" + std::to_string(i) +
                                         "] nor a child named \"" + names[i] + "\" with AutoGetParts");
                        // Moves on rather than returning, so a missing left hand does not hide
                        // problems with the right.
                        continue;
                      }
                      CheckHand(o, r, *hand, which[i]);
                    }
                  });
  SceneRules::Add("a character's animation set has a first clip (replayed after a drag)", [](const SceneObject& o, RuleReport& r) {
    if (!o.GetComponent<CharacterManager>()) return;
    const auto* anim = o.GetComponent<eng::AnimationPlayer>();
    if (anim && anim->DefaultClipName().empty()) r.Problem(o, "the character's AnimationPlayer has no first clip to replay");
  });
  return true;
}();

}  // namespace
}  // namespace game
