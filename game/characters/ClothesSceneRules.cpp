// What scenes must supply for clothing items and the placement aids (tilting props, beds, clothes
// points), checked on every scene file.
#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneRules.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/ClothAttacherObjects.h"
#include "game/placement/HandlingBedIssue.h"
#include "game/placement/Interactable.h"
#include "game/placement/InteractableEventHandler.h"

namespace game {
namespace {

using eng::RuleReport;
using eng::SceneObject;
using eng::SceneRules;

// Depth-first, with a parent visited before its children. A return inside f ends only that
// object's visit; the walk still goes on to the children.
void Walk(const SceneObject& o, const std::function<void(const SceneObject&)>& f) {
  f(o);
  for (const auto& c : o.children()) Walk(*c, f);
}

/// A garment sprite key of the shared art ("art/characters/<who>/dress_2_folded"): kind and number.
bool GarmentOfSprite(const std::string& key, std::string& kind, int& number) {
  // The name must start the key or follow a slash, and must end the key:
  // "art/characters/x/dress_2_folded" gives "dress" and 2, while "sundress_2" does not match.
  // Folded and unfolded art give the same pair, so one check serves both lists. On no match, kind
  // and number keep their old values.
  static const std::regex re(R"((?:^|/)(dress|shoes)_([0-9]+)(?:_folded)?$)");
  std::smatch m;
  if (!std::regex_search(key, m, re)) return false;
  kind = m[1];
  number = std::stoi(m[2]);
  return true;
}

// Any tag but kDressTag is checked as shoes here; a wrong tag is reported by the tag rule. Empty
// entries are reported and the loop goes on, so one pass lists all the problems of a list.
void CheckLooks(const SceneObject& o, const std::vector<eng::AssetRef<eng::Sprite>>& looks, const std::string& field, RuleReport& r) {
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
    // List indexes count from 0 but art numbers from 1: looks[1] of a "Dress" item must be
    // dress_2, so both shoes_2 and dress_3 are reported there. A shared order matters because the
    // same index also picks from the character's garment list.
    if (kind != wanted || number != static_cast<int>(i) + 1)
      r.Problem(o, at + " is '" + looks[i].path() + "' but garment " + std::to_string(i) + " of a " + o.tag + " is " +
                       wanted + "_" + std::to_string(i + 1) + " in the shared garment order");
  }
}

void ClothingRules() {
  SceneRules::Require("ClothAttacherObjects", {"BoxCollider2D", "SpriteRenderer"});
  SceneRules::Add("a clothing item is tagged \"Dress\" or \"Shoes\" (the garment list it swaps with)",
                  [](const SceneObject& o, RuleReport& r) {
                    if (!o.GetComponent<ClothAttacherObjects>()) return;
                    if (o.tag != ClothAttacherObjects::kDressTag && o.tag != ClothAttacherObjects::kShoesTag)
                      r.Problem(o, "clothing item is tagged '" + o.tag + "'; it must be \"Dress\" or \"Shoes\"");
                  });
  SceneRules::Add("a clothing item has a folded and an unfolded look for every garment, in the shared garment "
                  "order, and currentIndexHolding is one of them",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* item = o.GetComponent<ClothAttacherObjects>();
                    if (!item) return;
                    // An empty list is reported once and hides the size comparison: sizes 0 and 5
                    // give only this first problem, sizes 4 and 5 only the second.
                    if (item->arrayOfFoldedTextures.empty() || item->arrayofUnFoldedTexture.empty())
                      r.Problem(o, "arrayOfFoldedTextures and arrayofUnFoldedTexture must both list the garments' looks");
                    else if (item->arrayOfFoldedTextures.size() != item->arrayofUnFoldedTexture.size())
                      r.Problem(o, "arrayOfFoldedTextures has " + std::to_string(item->arrayOfFoldedTextures.size()) +
                                       " looks but arrayofUnFoldedTexture " + std::to_string(item->arrayofUnFoldedTexture.size()));
                    // The shorter length counts, since the index must have a look in both lists:
                    // with 4 folded and 3 unfolded looks, index 2 passes and index 3 is reported.
                    // When n is 0 the index check is skipped, which also keeps n - 1 in the
                    // message from wrapping around.
                    size_t n = std::min(item->arrayOfFoldedTextures.size(), item->arrayofUnFoldedTexture.size());
                    if (n > 0 && (item->currentIndexHolding < 0 || static_cast<size_t>(item->currentIndexHolding) >= n))
                      r.Problem(o, "currentIndexHolding " + std::to_string(item->currentIndexHolding) + " has no look (0 to " +
                                       std::to_string(n - 1) + ")");
                    CheckLooks(o, item->arrayOfFoldedTextures, "arrayOfFoldedTextures", r);
                    CheckLooks(o, item->arrayofUnFoldedTexture, "arrayofUnFoldedTexture", r);
                  });
  SceneRules::RequireField("ClothAttacherObjects", "targetObjectTag");
  SceneRules::Add("every entry of a clothing item's myFoldedArea is one of its arrayOfAreasToCollideWith",
                  [](const SceneObject& o, RuleReport& r) {
                    const auto* item = o.GetComponent<ClothAttacherObjects>();
                    if (!item) return;
                    for (size_t i = 0; i < item->myFoldedArea.size(); ++i) {
                      const eng::Collider2D* c = item->myFoldedArea[i].get();
                      if (!c) continue;  // unset references are the loader's report
                      bool listed = false;
                      // Areas are compared by collider identity, so a second collider on the same
                      // object does not count as listed.
                      for (const auto& a : item->arrayOfAreasToCollideWith) listed = listed || a.get() == c;
                      if (!listed)
                        r.Problem(o, "myFoldedArea[" + std::to_string(i) + "] (" + c->gameObject()->Path() +
                                         ") is not in arrayOfAreasToCollideWith: the item could never lie there");
                    }
                  });
  // This rule needs all the roots at once: the tags are gathered from every item first, because a
  // tagged object may come before the item that names its tag, or sit under another root.
  SceneRules::AddRule(
      "every object carrying a clothing item's targetObjectTag is a character (CharacterManager)",
      [](const std::vector<const SceneObject*>& roots, RuleReport& r) {
        std::vector<std::string> tags;
        for (const SceneObject* root : roots)
          Walk(*root, [&](const SceneObject& o) {
            // Two items with the same target tag push it twice; the duplicates do no harm because
            // an object is reported at most once.
            if (const auto* item = o.GetComponent<ClothAttacherObjects>())
              if (!item->targetObjectTag.empty()) tags.push_back(item->targetObjectTag);
          });
        if (tags.empty()) return;
        for (const SceneObject* root : roots)
          Walk(*root, [&](const SceneObject& o) {
            for (const auto& t : tags)
              if (o.tag == t && !o.GetComponent<CharacterManager>()) {
                r.Problem(o, "tagged '" + t + "', which clothing items dress, but it is not a character");
                // Leaves the visit of this object after its first report, so a repeated tag gives
                // no second one; its children are still visited.
                return;
              }
          });
      });
}

void PlacementAidRules() {
  SceneRules::Require("InteractableEventHandler", {"Interactable"});
  SceneRules::Require("HandlingBedIssue", {"BoxCollider2D"});
  SceneRules::RequireField("HandlingBedIssue", "myChild");
}

// Initialising this constant is what adds the rules. Nothing reads its value, yet removing it
// would drop both groups.
const bool kRegistered = [] {
  ClothingRules();
  PlacementAidRules();
  return true;
}();

}  // namespace
}  // namespace game
