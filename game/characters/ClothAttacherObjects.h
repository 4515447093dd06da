#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "game/placement/Interactable.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class CharacterManager;
class PlacingObjectData;

/// A dress or a pair of shoes lying in the scene. Dropped on a character it dresses the character
/// and turns into the garment the character wore before, which falls to the floor; it can also be
/// laid on placing areas. It looks folded on the floor and on the areas of myFoldedArea, unfolded
/// while dragged and on any other area.
class ClothAttacherObjects : public Interactable {
  ENG_COMPONENT(ClothAttacherObjects)
 public:
  /// The item's own tag says which garment list of a character it swaps with.
  static constexpr const char* kDressTag = "Dress";
  static constexpr const char* kShoesTag = "Shoes";

  /// Areas (from arrayOfAreasToCollideWith) on which the item lies folded.
  std::vector<eng::Ref<eng::Collider2D>> myFoldedArea;
  /// Folded and unfolded look of each garment, by garment index.
  std::vector<eng::AssetRef<eng::Sprite>> arrayOfFoldedTextures;
  std::vector<eng::AssetRef<eng::Sprite>> arrayofUnFoldedTexture;
  /// Garment index the item is now (indexes both lists and a character's dress or shoe list).
  int currentIndexHolding = 0;
  /// Tag of what can be dressed.
  std::string targetObjectTag = "Character";

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;

  /// The drop: a character under the item, an accepted area under or below it, the floor, or back
  /// to where the scene had it.
  void InteractedWith() override;
  /// The fall: ground right here (with onGround), else the nearest ground strip below.
  void DetectNearestGround(bool onGround) override;
  /// Sends the item, folded, to the nearest ground strip of the whole scene.
  void GoToGround();

  /// The folded (unfolded) look of the current garment; the box collider is renewed to fit it.
  void ShowFoldedLook();
  void ShowUnfoldedLook();
  /// True while the item shows the folded look of its current garment.
  bool showsFolded() const;

 protected:
  /// Picked up: the unfolded look.
  void OnLifted() override;
  /// Reset: the look the item started with (for the garment it is now) and a fitting collider.
  void OnResetRestored() override;

 private:
  float hang_ = 0;  // how far below the finger the carried garment hangs
  void StepAsideFrom(const CharacterManager& character);
  /// Swaps garments with `character` when it may be dressed; false when it may not.
  bool TryDress(CharacterManager& character);
  /// Restores the scale, takes the folded look on a folded area and the area's depth.
  void PlaceOnArea(PlacingObjectData& area, const eng::Collider2D* areaCollider);
  /// The circle path onto a point: placed sound, travel, the optional vanish-and-return, clip.
  void SettleWithSound(PlacingObjectData& area, eng::SceneObject& point, const eng::Collider2D* areaCollider);
  void PlayClipOfArea(PlacingObjectData& area);
  bool IsFoldedArea(const eng::Collider2D* c) const;
  void ShowLook(const std::vector<eng::AssetRef<eng::Sprite>>& looks);
  void SwitchOffFirstChild();
  /// Where the scene had the item, in world space.
  eng::Vec3 StartWorldPosition() const;

  eng::Ref<eng::SpriteRenderer> mySpriteRenderer;
  bool startedFolded_ = true;  // the scene laid it out folded (the look a reset brings back)
};

}  // namespace game
