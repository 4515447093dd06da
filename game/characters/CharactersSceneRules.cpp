// What a scene must give the family and what goes with them: every character (so that picking
// up, dressing and holding work), the character bar (its strip, a toggle button big enough for a
// small finger, one bar per scene, a standing point for every character) and the clothing items;
// and the duties every play scene has towards them (the bar under the camera, a character in the
// first view, nothing carryable under a screen button).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRules.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/ClothAttacherObjects.h"
#include "game/characters/ForHandItemTapped.h"
#include "game/characters/HandlingTwoItems.h"
#include "game/common/Framing.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"
#include "game/common/RoomRules.h"
#include "game/placement/Interactable.h"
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
  // The asset path is preferred and the sprite's name stands in when there is none. The search
  // below wants a slash right before the word, so a key such as "art/sundress_2" gives 0 for
  // "dress_".
  const std::string& key = sr->sprite.path().empty() ? sr->sprite->name : sr->sprite.path();
  size_t at = key.rfind("/" + kind);
  if (at == std::string::npos) return 0;
  // Skips the slash and the word itself: in "art/characters/boy/dress_2" with "dress_" the rest is
  // "2".
  std::string rest = key.substr(at + 1 + kind.size());
  // Two digits at most keeps std::stoi below from overflowing. A longer tail such as "2_folded"
  // also ends here with 0, which CheckVariants takes as "no number to compare".
  if (rest.empty() || rest.size() > 2) return 0;
  for (char ch : rest)
    if (ch < '0' || ch > '9') return 0;
  return std::stoi(rest);
}

/// One list of variants: every entry set, exactly one active, and each in the shared order.
void CheckVariants(const SceneObject& o, RuleReport& r, const std::vector<eng::Ref<SceneObject>>& list,
                   const std::string& field, const std::string& kind, bool prefab) {
  // An empty list is reported once and left, otherwise the count at the end would add a second
  // problem about 0 active entries.
  if (list.empty()) {
    r.Problem(o, "CharacterManager." + field + " is empty: a character shows one " + kind + " at a time");
    return;
  }
  int active = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const SceneObject* g = list[i].get();
    if (!g) {
      // A prefab may leave entries unset, a scene may not. Both skip the rest of the loop body,
      // which dereferences g, and an unset entry does not count as active.
      if (!prefab) r.Problem(o, "CharacterManager." + field + "[" + std::to_string(i) + "] names no object");
      continue;
    }
    // An entry outside the character is reported but still goes through the checks below, so one
    // entry can give several problems and still counts towards the active ones.
    if (!g->IsChildOf(&o))
      r.Problem(o, "CharacterManager." + field + "[" + std::to_string(i) + "] is not part of the character");
    if (g->activeSelf()) ++active;
    // List positions start at 0 and art numbers at 1, so entry 1 has to show dress_2. A garment
    // whose key yields no number (n is 0) is exempt from the order check.
    int n = GarmentNumber(*g, kind + "_");
    if (n != 0 && n != static_cast<int>(i) + 1)
      r.Problem(o, "CharacterManager." + field + "[" + std::to_string(i) + "] shows " + kind + "_" +
                       std::to_string(n) + "; garments follow the shared order (" + kind + "_" +
                       std::to_string(i + 1) + " here)");
  }
  // Counted over the whole list, so none active is reported just like two or more. This also holds
  // for a prefab with unset entries.
  if (active != 1)
    r.Problem(o, "CharacterManager." + field + " has " + std::to_string(active) +
                     " active entries; exactly one must be active");
}

/// A hand area: a placing area with a collider whose first child is its single point.
void CheckHand(const SceneObject& o, RuleReport& r, const SceneObject& hand, const std::string& which) {
  // Without the placing area there is nothing for the point check to read, so the function ends
  // here; a missing collider further down does not stop it.
  const auto* area = hand.GetComponent<PlacingObjectData>();
  if (!area) {
    r.Problem(o, "the " + which + " hand '" + hand.name + "' has no PlacingObjectData");
    return;
  }
  if (!hand.GetComponent<eng::Collider2D>())
    r.Problem(o, "the " + which + " hand '" + hand.name + "' has no 2D collider");
  const SceneObject* point = hand.GetChild(0);
  // An area with isAutoGet set is not held to its list. Otherwise the list must have exactly one
  // entry and that entry must be the first child: two entries fail even when the first is right. A
  // hand without a first child fails either way.
  bool listed = area->isAutoGet || (area->arrayOfPoints.size() == 1 && area->arrayOfPoints[0].get() == point);
  if (!point || !listed)
    r.Problem(o, "the " + which + " hand '" + hand.name +
                     "' needs its first child as its one point (arrayOfPoints)");
}

// Searches depth first, the object itself before its children and the children in order, so when a
// name occurs twice the earlier one in that order is returned. Gives nullptr when nothing matches.
const SceneObject* FindNamed(const SceneObject& o, const std::string& name) {
  if (o.name == name) return &o;
  for (const auto& c : o.children())
    if (const SceneObject* f = FindNamed(*c, name)) return f;
  return nullptr;
}

// CharacterManager: voices, clips, the tag, the faces, the garments in the shared order and two hands.
void CharacterRules() {
  // Three, because the pick-up voice is chosen among the first three entries.
  SceneRules::RequireAtLeast<CharacterManager>("CharacterVoices", 3);
  // The first-clip rule further down stays silent when the AnimationPlayer is absent and relies on
  // this requirement to report that.
  SceneRules::Require<CharacterManager, eng::AnimationPlayer, eng::BoxCollider2D>();
  SceneRules::RequireTagged<CharacterManager>(names::kCharacterTag);
  for (const char* face : {"Smile", "Sad", "Surprize", "Normal"})
    SceneRules::RequireField<CharacterManager>(face);

  // Looks from the component to the tag. The opposite direction, a tagged object without a
  // CharacterManager, is covered in ClothingRules for the tags that clothing items name.
  SceneRules::Add("a CharacterManager is tagged \"Character\"", [](const SceneObject& o, RuleReport& r) {
    if (o.GetComponent<CharacterManager>() && !o.CompareTag(names::kCharacterTag))
      r.Problem(o,
                "a character must carry the tag \"Character\" (the drag controller, the bar and the clothes "
                "look for it)");
  });
  SceneRules::Add(
      "a character has its dresses and shoes in the shared garment order, exactly one of each active",
      [](const SceneObject& o, RuleReport& r) {
        const auto* c = o.GetComponent<CharacterManager>();
        if (!c) return;
        // Only unset entries are forgiven in a prefab; the order, the active count and the
        // parentage are checked there too.
        bool prefab = r.build().isPrefab;
        CheckVariants(o, r, c->arrayOfDress, "arrayOfDress", "dress", prefab);
        CheckVariants(o, r, c->arrayOfShoes, "arrayOfShoes", "shoes", prefab);
      });
  SceneRules::Add(
      "a character has its two hands listed in arrayOfHands or named for AutoGetParts, each a placing area "
      "with one point",
      [](const SceneObject& o, RuleReport& r) {
        const auto* c = o.GetComponent<CharacterManager>();
        if (!c) return;
        // Both arrays run parallel to arrayOfHands: index 0 is the left hand, index 1 the right.
        const char* names[2] = {CharacterManager::kLeftHandName, CharacterManager::kRightHandName};
        const char* which[2] = {"left", "right"};
        for (size_t i = 0; i < 2; ++i) {
          // The list may have been given fewer than two entries, so the index is checked before it
          // is read.
          const SceneObject* hand = i < c->arrayOfHands.size() ? c->arrayOfHands[i].get() : nullptr;
          if (c->AutoGetParts) {
            // With AutoGetParts a child of the expected name wins over the listed hand. When no
            // such child is found the listed one stays, so a hand counts as missing only if both
            // ways fail.
            const SceneObject* named = FindNamed(o, names[i]);
            if (named) hand = named;
          }
          if (!hand) {
            r.Problem(o, std::string("the ") + which[i] + " hand is neither in arrayOfHands[" +
                             std::to_string(i) + "] nor a child named \"" + names[i] +
                             "\" with AutoGetParts");
            // Goes on to the other hand, so a missing left hand does not hide a problem with the
            // right one. CheckHand takes a reference and must not be reached without a hand.
            continue;
          }
          CheckHand(o, r, *hand, which[i]);
        }
      });
  SceneRules::Add("a character's animation set has a first clip (replayed after a drag)",
                  [](const SceneObject& o, RuleReport& r) {
                    if (!o.GetComponent<CharacterManager>()) return;
                    const auto* anim = o.GetComponent<eng::AnimationPlayer>();
                    if (anim && anim->DefaultClipName().empty())
                      r.Problem(o, "the character's AnimationPlayer has no first clip to replay");
                  });
}

/// Smallest toggle button side, in canvas reference units (about a tenth of the screen height).
constexpr float kMinButtonSide = 120;

/// The standing points the bar will use once it starts.
std::vector<const SceneObject*> StandingPoints(const CharacterBarController& bar) {
  // Holds no null entries, so callers can dereference each point and take the size as the number
  // of usable places: a list of four with one unset counts as three.
  std::vector<const SceneObject*> out;
  if (bar.isAutoGetStandingPoints) {
    // Direct children only, whatever they are. A character already standing on a point is a
    // grandchild of the bar and is not counted as a point.
    for (const auto& c : bar.gameObject()->children()) out.push_back(c.get());
  } else {
    for (const auto& p : bar.arrayOfStandingPoints)
      if (p) out.push_back(p.get());
  }
  return out;
}

// CharacterBarController: its strip and toggle button, one bar per scene, a standing point for
// every character.
void BarRules() {
  // PlaySceneDutyRules takes the height of the open bar from this sprite and leaves out its
  // open-bar pass when there is none.
  SceneRules::Require<CharacterBarController, eng::SpriteRenderer>();
  SceneRules::RequireField<CharacterBarController>("characterPanelTransform");
  SceneRules::RequireOnTarget<CharacterBarController, eng::UIButton>("characterPanelTransform");

  SceneRules::Add("the character bar's toggle button is at least 120 x 120 canvas units",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* bar = o.GetComponent<CharacterBarController>();
                    // A missing bar, button or rect each ends in a null rect, and the rule then
                    // says nothing. An unset characterPanelTransform is left to the requirements
                    // above.
                    const SceneObject* button = bar ? bar->characterPanelTransform.get() : nullptr;
                    const auto* rect = button ? button->GetComponent<eng::UIRect>() : nullptr;
                    if (!rect) return;
                    // One short side is enough, and exactly 120 passes. The message cuts off
                    // decimals: 140 by 119.5 is reported as "140 x 119".
                    if (rect->size.x < kMinButtonSide || rect->size.y < kMinButtonSide)
                      r.Problem(*button,
                                "the character bar's toggle button is too small for a child's finger (" +
                                    std::to_string(static_cast<int>(rect->size.x)) + " x " +
                                    std::to_string(static_cast<int>(rect->size.y)) + ", at least 120 x 120)");
                  });

  SceneRules::Add("a standing point of the character bar holds at most one character",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* bar = o.GetComponent<CharacterBarController>();
                    if (!bar) return;
                    // Counts direct child objects of whatever kind, not just characters; an empty
                    // point passes.
                    for (const SceneObject* p : StandingPoints(*bar))
                      if (p->childCount() > 1) r.Problem(*p, "a standing point holds more than one object");
                  });

  SceneRules::AddRule(
      "one character bar per scene, with a standing point for every character",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        auto bars = eng::ComponentsUnder<CharacterBarController>(roots);
        auto characters = eng::ComponentsUnder<CharacterManager>(roots);
        // Starts at 1: the first bar found is taken as the scene's own and each further one is
        // reported.
        for (size_t i = 1; i < bars.size(); ++i)
          r.Problem(*bars[i]->gameObject(), "a second CharacterBarController: a scene has one bar");
        // A prefab, or a scene without characters, may do without a bar. The return is needed in
        // each of these cases because bars[0] is read next.
        if (bars.empty()) {
          if (!characters.empty() && !r.build().isPrefab)
            r.Problem("the scene has characters but no CharacterBarController to park them in");
          return;
        }
        // Only the first bar's points count, while characters are counted whether or not they are
        // in the bar now, so that there is a place for each one to be parked. Five characters and
        // four points are reported.
        size_t points = StandingPoints(*bars[0]).size();
        if (points < characters.size())
          r.Problem(*bars[0]->gameObject(), "the character bar has " + std::to_string(points) +
                                                " standing points for " + std::to_string(characters.size()) +
                                                " characters");
      });
}

// Calls f on the object first, then on its children in order. A return inside f ends the visit of
// that one object and not the walk.
void Walk(const SceneObject& o, const std::function<void(const SceneObject&)>& f) {
  f(o);
  for (const auto& c : o.children()) Walk(*c, f);
}

/// A garment sprite key of the shared art ("art/characters/<who>/dress_2_folded"): kind and number.
bool GarmentOfSprite(const std::string& key, std::string& kind, int& number) {
  // Static, so the pattern is built once. The word must begin the key or follow a slash, and the
  // number, with or without "_folded", must end it: "art/characters/boy/dress_2_folded" gives
  // "dress" and 2, "sundress_2" does not match. On false, kind and number keep the values they
  // had.
  static const std::regex re(R"((?:^|/)(dress|shoes)_([0-9]+)(?:_folded)?$)");
  std::smatch m;
  if (!std::regex_search(key, m, re)) return false;
  kind = m[1];
  number = std::stoi(m[2]);
  return true;
}

// Checks one list of looks against the garment order that CheckVariants applies to the characters,
// so that the same index means the same garment on the item and on the figure.
void CheckLooks(const SceneObject& o, const std::vector<eng::AssetRef<eng::Sprite>>& looks,
                const std::string& field, RuleReport& r) {
  // A tag other than the dress tag is measured against shoes; whether the tag is permitted at all
  // is the business of the tag rule in ClothingRules.
  const std::string wanted = o.tag == ClothAttacherObjects::kDressTag ? "dress" : "shoes";
  for (size_t i = 0; i < looks.size(); ++i) {
    const std::string at = field + "[" + std::to_string(i) + "]";
    if (!looks[i]) {
      r.Problem(o, at + " names no sprite");
      continue;
    }
    std::string kind;
    int number = 0;
    if (!GarmentOfSprite(looks[i].path(), kind, number)) continue;  // art of another kind: no order to check
    // For a dress item entry 1 must be dress_2, so both dress_3 and shoes_2 are reported there.
    // The message gives the garment by its index from 0 and the sprite by its number from 1.
    if (kind != wanted || number != static_cast<int>(i) + 1)
      r.Problem(o, at + " is '" + looks[i].path() + "' but garment " + std::to_string(i) + " of a " + o.tag +
                       " is " + wanted + "_" + std::to_string(i + 1) + " in the shared garment order");
  }
}

// ClothAttacherObjects: the clothing items, their tags, looks and folded areas.
void ClothingRules() {
  SceneRules::Require<ClothAttacherObjects, eng::BoxCollider2D, eng::SpriteRenderer>();
  SceneRules::Add("a clothing item is tagged \"Dress\" or \"Shoes\" (the garment list it swaps with)",
                  [](const SceneObject& o, RuleReport& r) {
                    if (!o.GetComponent<ClothAttacherObjects>()) return;
                    // The tag matters beyond this rule: CheckLooks decides by it which garment
                    // word the sprites must carry.
                    if (o.tag != ClothAttacherObjects::kDressTag && o.tag != ClothAttacherObjects::kShoesTag)
                      r.Problem(o,
                                "clothing item is tagged '" + o.tag + "'; it must be \"Dress\" or \"Shoes\"");
                  });
  SceneRules::Add(
      "a clothing item has a folded and an unfolded look for every garment, in the shared garment "
      "order, and currentIndexHolding is one of them",
      [](const SceneObject& o, RuleReport& r) {
        const auto* item = o.GetComponent<ClothAttacherObjects>();
        if (!item) return;
        // The two tests exclude each other, so an empty list is reported as empty and not also as
        // a difference in length.
        if (item->arrayOfFoldedTextures.empty() || item->arrayofUnFoldedTexture.empty())
          r.Problem(o, "arrayOfFoldedTextures and arrayofUnFoldedTexture must both list the garments' looks");
        else if (item->arrayOfFoldedTextures.size() != item->arrayofUnFoldedTexture.size())
          r.Problem(o, "arrayOfFoldedTextures has " + std::to_string(item->arrayOfFoldedTextures.size()) +
                           " looks but arrayofUnFoldedTexture " +
                           std::to_string(item->arrayofUnFoldedTexture.size()));
        // The shorter list sets the limit, because the index must have a look in both. With 4
        // folded and 3 unfolded looks n is 3, and index 3 is reported as outside 0 to 2. With n at
        // 0 the test is skipped: the empty list is already reported, and n - 1 would wrap round.
        size_t n = std::min(item->arrayOfFoldedTextures.size(), item->arrayofUnFoldedTexture.size());
        if (n > 0 && (item->currentIndexHolding < 0 || static_cast<size_t>(item->currentIndexHolding) >= n))
          r.Problem(o, "currentIndexHolding " + std::to_string(item->currentIndexHolding) +
                           " has no look (0 to " + std::to_string(n - 1) + ")");
        CheckLooks(o, item->arrayOfFoldedTextures, "arrayOfFoldedTextures", r);
        CheckLooks(o, item->arrayofUnFoldedTexture, "arrayofUnFoldedTexture", r);
      });
  SceneRules::RequireField<ClothAttacherObjects>("targetObjectTag");
  SceneRules::Add("every entry of a clothing item's myFoldedArea is one of its arrayOfAreasToCollideWith",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* item = o.GetComponent<ClothAttacherObjects>();
                    if (!item) return;
                    for (size_t i = 0; i < item->myFoldedArea.size(); ++i) {
                      // Compared by identity of the collider, so a different collider does not
                      // count as listed even if it sits on the same object.
                      const eng::Collider2D* c = item->myFoldedArea[i].get();
                      if (!c) continue;  // unset references are the loader's report
                      bool listed = false;
                      for (const auto& a : item->arrayOfAreasToCollideWith) listed = listed || a.get() == c;
                      if (!listed)
                        r.Problem(
                            o, "myFoldedArea[" + std::to_string(i) + "] (" + c->gameObject()->Path() +
                                   ") is not in arrayOfAreasToCollideWith: the item could never lie there");
                    }
                  });
  SceneRules::AddRule(
      "every object carrying a clothing item's targetObjectTag is a character (CharacterManager)",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        // Tags are gathered from the whole scene before anything is tested, because a tagged
        // object may come earlier in the hierarchy than the clothing item that names its tag.
        std::vector<std::string> tags;
        for (const SceneObject* root : roots)
          Walk(*root, [&](const SceneObject& o) {
            // An empty tag is left out, since it would match each object whose own tag is empty.
            if (const auto* item = o.GetComponent<ClothAttacherObjects>())
              if (!item->targetObjectTag.empty()) tags.push_back(item->targetObjectTag);
          });
        if (tags.empty()) return;
        for (const SceneObject* root : roots)
          Walk(*root, [&](const SceneObject& o) {
            for (const auto& t : tags)
              if (o.tag == t && !o.GetComponent<CharacterManager>()) {
                r.Problem(o, "tagged '" + t + "', which clothing items dress, but it is not a character");
                // Ends the visit of this object only. Several items usually name the same tag, and
                // without the return the object would be reported once for each of them.
                return;
              }
          });
      });
}

// One decimal for the messages, so 3.14159 becomes "3.1". snprintf stays within the buffer and
// would shorten an extremely long number.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

/// Whether the build is a play scene: a scene file (not a prefab) with the touch dispatcher.
bool IsPlayScene(const std::vector<const SceneObject*>& roots, const RuleReport& r) {
  // Scenes without a MainScript are exempt from the duties below, as are prefabs.
  return !r.build().isPrefab && !eng::ComponentsUnder<MainScript>(roots).empty();
}

// The duties of every play scene: where the bar hangs, what the first view shows on every screen
// from 4:3 to 21:9, and that nothing starts where a screen button would take its touch.
void PlaySceneDutyRules() {
  SceneRules::AddRule(
      "a play scene's character bar hangs under the main camera (it stays on the screen as the view "
      "scrolls)",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        if (!IsPlayScene(roots, r)) return;
        // Looked up once for all bars. A missing camera is reported on each bar, so a scene with
        // neither camera nor bar passes this rule.
        const eng::Camera* cam = framing::MainCameraUnder(roots);
        for (const CharacterBarController* bar : eng::ComponentsUnder<CharacterBarController>(roots)) {
          if (!cam)
            r.Problem(
                *bar->gameObject(),
                "the character bar needs a camera tagged \"MainCamera\" to hang under; the scene has none");
          else if (!bar->gameObject()->IsChildOf(cam->gameObject()))
            r.Problem(*bar->gameObject(),
                      "the character bar must be a child of the main camera ('" + cam->gameObject()->Path() +
                          "'), or it stays behind when the view scrolls: move it under the camera");
        }
      });

  SceneRules::AddRule(
      "a play scene's first view shows a whole character on every screen from 16:9 to 21:9, and at least "
      "part of one on a 4:3 screen",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        if (!IsPlayScene(roots, r)) return;
        const eng::Camera* cam = framing::MainCameraUnder(roots);
        const auto characters = CharactersInRoom(roots, true);
        // With no camera there is no view to measure, and with no character in the room there is
        // nobody to name in the message, so the rule stays silent.
        if (!cam || characters.empty()) return;
        // The reference matters: the test below recognises the narrowest screen by its address,
        // and a copy would have another address and be held to the stricter test. It also means
        // that the narrowest screen has to stay first in kPlayScreens.
        for (const framing::Screen& screen : framing::kPlayScreens) {
          // The narrowest screen may cut the nearest character at its edge (the garden keeps its
          // beds clear in the middle); every wider one shows a whole character.
          const bool whole = &screen != &framing::kPlayScreens[0];
          const eng::Bounds view = framing::ViewOn(*cam, screen);
          std::string nearest;
          // Larger than a gap a scene would have, so the first character measured becomes the
          // nearest. Both values start afresh for each screen.
          float nearestGap = 1e9f;
          bool shown = false;
          for (const SceneObject* c : characters) {
            const auto* sr = c->GetComponent<eng::SpriteRenderer>();
            // A character without a sprite shrinks to a line of no width at its x. The y values
            // may be 0 because only x is compared.
            const eng::Bounds b = sr ? sr->bounds() : eng::Bounds{{c->position().x, 0}, {c->position().x, 0}};
            // Whole means both edges lie within the view; the partial test asks for a real
            // overlap, so merely touching the edge is not enough. With a view from -8 to 8, a
            // character from 7 to 9 fails the first and passes the second.
            if (whole ? b.min.x >= view.min.x && b.max.x <= view.max.x
                      : b.max.x > view.min.x && b.min.x < view.max.x) {
              shown = true;
              break;
            }
            // How far the character must move to pass. In a view from -8 to 8, one from 7 to 9
            // sticks out by max(-15, 1) = 1; in the partial case one from 10 to 12 is max(-20, 2)
            // = 2 away. The negative value belongs to the side that is not the trouble.
            const float gap = whole ? std::max(view.min.x - b.min.x, b.max.x - view.max.x)
                                    : std::max(view.min.x - b.max.x, b.min.x - view.max.x);
            if (gap < nearestGap) nearestGap = gap, nearest = c->Path();
          }
          // Reported once per failing screen, with the nearest character and its gap for that
          // screen, so one placement can give several problems.
          if (!shown)
            r.Problem(*cam->gameObject(), "on " + screen.Describe() + " the first view (x " +
                                              Num(view.min.x) + " to " + Num(view.max.x) + ") shows " +
                                              (whole ? "no whole character" : "no character at all") +
                                              ": move '" + nearest + "' " + Num(nearestGap) +
                                              " units into it, or the camera nearer to the family");
        }
      });

  SceneRules::AddRule(
      "nothing a child can tap in a play scene (a carryable thing, a start marker, a tap prop) starts under "
      "a "
      "screen button on any screen from 4:3 to 21:9, with the character bar closed or open",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        if (!IsPlayScene(roots, r)) return;
        const eng::Camera* cam = framing::MainCameraUnder(roots);
        if (!cam) return;
        // What a child taps: what can be carried, and what the folders name (start markers, props).
        std::vector<framing::TapPoint> taps;
        for (const Interactable* it : eng::ComponentsUnder<Interactable>(roots)) {
          const SceneObject& o = *it->gameObject();
          if (!framing::SwitchedOn(o)) continue;
          // A parked character is left out by its own flag, so it is skipped even if its bar does
          // not hang under the camera and the removal below would miss it.
          if (const auto* cm = o.GetComponent<CharacterManager>(); cm && cm->isInCharacterBar) continue;
          // Only the object's position is tested against the buttons, not its full extent.
          taps.push_back({&o, o.position()});
        }
        for (const framing::TapPoint& t : framing::TapPointsUnder(roots)) taps.push_back(t);
        std::erase_if(taps, [cam](const framing::TapPoint& t) {
          return t.object->IsChildOf(cam->gameObject());  // on the screen itself (the bar, a panel)
        });
        const CharacterBarController* bar = nullptr;
        for (const CharacterBarController* b : eng::ComponentsUnder<CharacterBarController>(roots))
          if (framing::SwitchedOn(*b->gameObject())) bar = b;
        // Shared by both bar states and all screens, so an object gets a single problem, naming
        // the first combination that fails: closed bar before open, screens in their listed order.
        std::vector<const SceneObject*> reported;
        // The bar closed, then open: the camera lowered by the bar's height (so the room shows that
        // much higher), the buttons the open bar hides gone and its own button risen with it.
        for (const bool open : {false, true}) {
          // Without a switched-on bar, or without a sprite to measure it by, only the closed state
          // is checked.
          if (open && !bar) break;
          const auto* barSprite = open ? bar->gameObject()->GetComponent<eng::SpriteRenderer>() : nullptr;
          if (open && !barSprite) break;
          // Zero while the bar is closed, so both passes share the code below. Raising a point by
          // the bar's height has the same effect as lowering the camera: with a strip 3 units
          // high, a thing at y -1 is tested where y 2 would appear.
          const float drop = open ? barSprite->bounds().size().y : 0;
          // A button counts as hidden when it is listed itself or sits under a listed object;
          // unset entries are passed over.
          auto hidden = [&](const SceneObject* b) {
            if (!open) return false;
            for (const auto& h : bar->hiddenWhileOpen)
              if (h && (b == h.get() || b->IsChildOf(h.get()))) return true;
            return false;
          };
          // Gathered once per bar state, since what is hidden does not depend on the screen. The
          // rectangles do, and are worked out per screen in rectOf.
          std::vector<const SceneObject*> buttons;
          for (const eng::UIButton* b : eng::ComponentsUnder<eng::UIButton>(roots))
            if (framing::SwitchedOn(*b->gameObject()) && !hidden(b->gameObject()))
              buttons.push_back(b->gameObject());
          for (const framing::Screen& screen : framing::kPlayScreens) {
            auto rectOf = [&](const SceneObject* b) {
              eng::Bounds rect = framing::ScreenRectOn(b, screen);
              if (open && b == bar->characterPanelTransform.get()) {
                // The two button positions are in canvas units and are scaled to match the screen
                // rectangle. Positions 60 hidden and 260 showing at a scale of 0.5 lift it by (260
                // - 60) * 0.5 = 100; both edges move, so the height stays the same.
                const float rise =
                    (bar->ButtonYPositionWithShowingPanel - bar->ButtonYPositionWithHiddenPanel) *
                    framing::CanvasScaleOn(b, screen);
                rect.min.y += rise, rect.max.y += rise;
              }
              return rect;
            };
            for (const framing::TapPoint& t : taps) {
              if (std::find(reported.begin(), reported.end(), t.object) != reported.end()) continue;
              const eng::Vec2 at = framing::ToScreen(*cam, t.at + eng::Vec3(0, drop, 0), screen);
              const SceneObject* under = nullptr;
              // The search does not stop at the first hit, so where buttons overlap the last one
              // in the list is named.
              for (const SceneObject* b : buttons)
                if (rectOf(b).Contains(at)) under = b;
              if (!under) continue;
              reported.push_back(t.object);
              r.Problem(*t.object,
                        "starts under the screen button '" + under->Path() + "' on " + screen.Describe() +
                            (open ? " with the character bar open" : "") +
                            ": a touch there presses the button instead of reaching it; move it out "
                            "from under" +
                            (open ? ", or let the open bar hide the button (hiddenWhileOpen)" : ""));
            }
          }
        }
      });
}

// Nobody stands in front of a garment: a press meant for the party dress must not pick up dad.
void InFrontOfGarmentRules() {
  SceneRules::AddRule(
      "no character stands in front of a garment",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        auto people = CharactersInRoom(roots);
        for (const ClothAttacherObjects* g : eng::ComponentsUnder<ClothAttacherObjects>(roots)) {
          const auto* box = g->gameObject()->GetComponent<eng::BoxCollider2D>();
          // A garment without a box has no area to compare; ClothingRules requires the box and
          // reports its absence.
          if (!box) continue;
          // Each garment is tested against each character, so somebody in front of two garments
          // gets two problems.
          for (const SceneObject* who : people)
            if (StandsInFrontOf(*who, box->worldShape().bounds(), g->gameObject()->position().y))
              r.Problem(*who, "stands in front of the garment " + g->gameObject()->Path() +
                                  ": move the character beside it");
        }
      });
}

// HandlingTwoItems, ForHandItemTapped: what a character holds.
void HandItemRules() {
  // A pair item is tapped in the hand and returns to a holder that can be carried as a whole.
  SceneRules::Require<HandlingTwoItems, eng::BoxCollider2D, eng::SpriteRenderer>();
  SceneRules::RequireField<HandlingTwoItems>("MySecondBrother");
  SceneRules::Add(
      "the two items of a pair name each other and sit in a holder with an Interactable",
      [](const SceneObject& o, RuleReport& r) {
        const auto* h = o.GetComponent<HandlingTwoItems>();
        // An unset partner is left to the field requirement above. The rule runs for each item, so
        // a pair is looked at from both sides.
        if (!h || !h->MySecondBrother) return;
        const HandlingTwoItems* b = h->MySecondBrother.get();
        // Tested before the mutual check because an item naming itself would pass that one: its
        // partner's partner is itself.
        if (b == h)
          r.Problem(o, "MySecondBrother must be the other item of the pair");
        else if (b->MySecondBrother.get() != h)
          r.Problem(o, "the partner's MySecondBrother must name this item");
        const SceneObject* holder = o.parent();
        // The partner's parent is compared only once this holder is complete, so a faulty holder
        // gives one problem here and not two.
        if (!holder || !holder->GetComponent<Interactable>() || !holder->GetComponent<eng::BoxCollider2D>())
          r.Problem(o, "a pair item's parent is its holder: it needs an Interactable and a BoxCollider2D");
        else if (b->gameObject()->parent() != holder)
          r.Problem(o, "both items of a pair sit in the same holder");
        if (h->startInHand && !h->handPoint) r.Problem(o, "startInHand needs a handPoint");
      });
  // A hand picture is tapped on its own box and stands for a real, draggable object.
  SceneRules::Require<ForHandItemTapped, eng::BoxCollider2D, eng::SpriteRenderer>();
  SceneRules::RequireField<ForHandItemTapped>("ObjectToSwitch");
  SceneRules::Add(
      "a hand picture's real object waits inactive beside it", [](const SceneObject& o, RuleReport& r) {
        const auto* p = o.GetComponent<ForHandItemTapped>();
        if (!p || !p->ObjectToSwitch) return;
        const SceneObject* real = p->ObjectToSwitch->gameObject();
        // Reported on the real object, not on the picture, because that is the one whose setting
        // has to change.
        if (real->activeSelf())
          r.Problem(*real, "a hand picture's ObjectToSwitch must start inactive (the picture shows it)");
        if (real->parent() != o.parent())
          r.Problem(*real, "a hand picture's ObjectToSwitch waits in the same hand as the picture");
      });
}

// The value itself carries nothing; initialising it runs the registration once. This happens
// during static initialisation, normally before main, so SceneRules and SetWaitsInBarTest must be
// usable that early. A new rule group takes effect only when it is called in here.
const bool kRegistered = [] {
  SetWaitsInBarTest([](const SceneObject& character) {
    if (const auto* c = character.GetComponent<CharacterManager>(); c && c->isInCharacterBar) return true;
    // Climbs from the parent to the root, so a character somewhere under a bar counts as waiting
    // even when its isInCharacterBar flag is false.
    for (const SceneObject* a = character.parent(); a; a = a->parent())
      if (SceneRules::Has<CharacterBarController>(*a)) return true;
    return false;
  });
  InFrontOfGarmentRules();
  CharacterRules();
  BarRules();
  ClothingRules();
  PlaySceneDutyRules();
  HandItemRules();
  return true;
}();

}  // namespace
}  // namespace game
