/*
 * Builds two-state garments and a character to wear them, then offers short reads of what a test
 * needs to check. SetUp has to run first because MakeCloth copies its picture lists from the ones
 * filled there. A garment is known by its index throughout: the same number picks the folded
 * picture, the unfolded picture and the child shown on the character. Tests compare sprite
 * pointers and box sizes against these lists.
 */
#pragma once
// Clothing items and a character to dress, on the small play scene of PlayFixture.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/ClothAttacherObjects.h"
#include "game/common/Queries.h"
#include "tests/game/PlayFixture.h"

namespace game::test {

class ClothFixture : public PlayFixture {
 protected:
  using Looks = std::vector<eng::AssetRef<eng::Sprite>>;

  void SetUp() override {
    PlayFixture::SetUp();
    // Sizes vary with the index so that a box can reveal its garment: folded dresses are 0.8, 0.9
    // and 1.0 wide, unfolded ones 1.5, 1.6 and 1.7 tall.
    for (int i = 0; i < 3; ++i) {
      dressFolded.push_back(
          TestSprite({0.8f + 0.1f * i, 0.6f}, {0.5f, 0.5f}, "dress_" + std::to_string(i + 1) + "_folded"));
      dressUnfolded.push_back(
          TestSprite({1.4f, 1.5f + 0.1f * i}, {0.5f, 0.5f}, "dress_" + std::to_string(i + 1)));
    }
    for (int i = 0; i < 2; ++i) {
      shoesFolded.push_back(
          TestSprite({0.9f, 0.35f + 0.05f * i}, {0.5f, 0.5f}, "shoes_" + std::to_string(i + 1) + "_folded"));
      shoesUnfolded.push_back(
          TestSprite({0.9f, 0.3f + 0.04f * i}, {0.5f, 0.5f}, "shoes_" + std::to_string(i + 1)));
    }
  }

  /// A character standing at `pos` (box 1.5 x 3 centred on it) wearing dress `dress` and shoes `shoes`.
  CharacterManager* MakeCharacter(const std::string& name, Vec3 pos, int dress = 0, int shoes = 0) {
    SceneObject* o = Make(name, pos);
    o->tag = names::kCharacterTag;
    AddSprite(o, {1.5f, 3}, 20);
    AddBox(o, {1.5f, 3});
    std::vector<eng::Ref<SceneObject>> dresses, pairs;
    for (int i = 0; i < 3; ++i) {
      SceneObject* d = Make(name + "_dress" + std::to_string(i), {}, o);
      AddSprite(d, {1.4f, 1.5f}, 22);
      // One child is active for an index from 0 to 2; any other value leaves no dress shown, which
      // ActiveIndex reports as -1.
      d->SetActive(i == dress);
      dresses.emplace_back(d);
    }
    for (int i = 0; i < 2; ++i) {
      SceneObject* s = Make(name + "_shoes" + std::to_string(i), {}, o);
      AddSprite(s, {0.9f, 0.3f}, 21);
      s->SetActive(i == shoes);
      pairs.emplace_back(s);
    }
    auto* c = o->AddComponent<CharacterManager>();
    c->arrayOfDress = dresses;
    c->arrayOfShoes = pairs;
    c->isInCharacterBar = false;
    return c;
  }

  /// A folded clothing item of garment `index` lying at `pos`.
  ClothAttacherObjects* MakeCloth(const std::string& name, Vec3 pos, const std::string& tag, int index) {
    // Any tag other than the dress tag gets the shoe lists, so a made-up tag still yields an item.
    // The index is not range-checked: keep it to 0-2 for dresses and 0-1 for shoes.
    const bool dress = tag == ClothAttacherObjects::kDressTag;
    const Looks& folded = dress ? dressFolded : shoesFolded;
    SceneObject* o = Make(name, pos);
    o->tag = tag;
    auto* sr = o->AddComponent<eng::SpriteRenderer>();
    sr->sprite = folded[static_cast<size_t>(index)];
    sr->sortingOrder = 5;
    AddBox(o, folded[static_cast<size_t>(index)]->size);
    auto* c = o->AddComponent<ClothAttacherObjects>();
    c->arrayOfFoldedTextures = folded;
    c->arrayofUnFoldedTexture = dress ? dressUnfolded : shoesUnfolded;
    c->currentIndexHolding = index;
    c->targetObjectTag = names::kCharacterTag;
    return c;
  }

  static SceneObject* Obj(eng::Component* c) { return c->gameObject(); }
  static Vec3 Pos(eng::Component* c) { return c->gameObject()->position(); }
  static const eng::Sprite* SpriteOf(eng::Component* c) {
    return c->gameObject()->GetComponent<eng::SpriteRenderer>()->sprite.get();
  }
  static Vec2 BoxSize(eng::Component* c) { return c->gameObject()->GetComponent<eng::BoxCollider2D>()->size; }
  /// The touch box a renewed collider gets for a picture of `size` (never thinner than a finger).
  static Vec2 TouchBox(Vec2 size) {
    return {std::max(size.x, kMinTouchSide), std::max(size.y, kMinTouchSide)};
  }
  static int ActiveIndex(const std::vector<eng::Ref<SceneObject>>& list) {
    int found = -1;
    // Looks at each object's own switch, not its parents', so a hidden character still reports its
    // garment.
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) {
        if (found >= 0) return -2;  // more than one shown
        found = static_cast<int>(i);
      }
    return found;
  }
  static bool Logged(const std::string& text) {
    // Matches the whole line exactly, wherever it stands in the log; order and repeats are not
    // told apart.
    for (const auto& l : eng::Log::Lines())
      if (l.text == text) return true;
    return false;
  }

  Looks dressFolded, dressUnfolded, shoesFolded, shoesUnfolded;
};

}  // namespace game::test
