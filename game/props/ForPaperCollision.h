#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

/// A drawing paper: a pencil (tag "Pencile") moved over it draws a picture in, fading it up in 4
/// seconds of contact; an eraser (tag "Eraser") rubs it out in 2, and once it is blank every
/// further rub picks another picture for the next drawing. The pencil and the eraser work while the
/// child moves them over the paper (in the hand), not while they lie on it.
class ForPaperCollision : public eng::Behaviour {
  ENG_COMPONENT(ForPaperCollision)
 public:
  static constexpr float kDrawRate = 0.25f;  // alpha per second of pencil contact
  static constexpr float kEraseRate = 0.5f;  // alpha per second of eraser contact

  std::vector<eng::AssetRef<eng::Sprite>> myChangingImages;
  /// Played once when a pencil starts drawing or an eraser starts rubbing (optional).
  eng::AssetRef<eng::AudioClip> drawSound;
  eng::AssetRef<eng::AudioClip> eraseSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerExit2D(eng::Collider2D* other) override;
  void OnTriggerStay2D(eng::Collider2D* other) override;

  float alpha() const;

 private:
  /// The tool works only while the child moves it.
  static bool InHand(const eng::Collider2D* other);
  void ShowRandomPicture();
  void ToolStarts(const eng::SceneObject& tool);
  eng::SpriteRenderer* myRenderer = nullptr;
  eng::Ref<eng::SceneObject> toolSounding_;  // the tool whose sound played for this stroke
};

}  // namespace game
