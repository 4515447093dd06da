#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"

namespace game {

/// Tag of a mud patch's root object (the topmost object of the patch).
inline constexpr const char* kMudAreaTag = "MudArea";

/// A mud patch of the garden. Planting takes three drops, each opening the next: the shovel digs a
/// hole (DigArea), a seed bag sows (SeedArea), the shovel covers the seeds (AfterDigArea); then the
/// patch is ready and watering grows its flower. The tools run the animations; the patch keeps the
/// stage. Children by index: 0 the soil (never touched), 1 the covered mound, 2 the untouched
/// surface, 3 the open hole.
class MudDigging : public eng::Behaviour {
  ENG_COMPONENT(MudDigging)
 public:
  /// Growth of the flower's scale per second of watering.
  static constexpr float kGrowthPerSecond = 0.1f;
  /// The grown flower's bounce: up to this scale and back, each way in this time.
  static constexpr float kBounce = 1.15f;
  static constexpr float kBounceSeconds = 0.18f;

  bool isDigged = false;
  bool isSeeded = false;
  bool isReady = false;
  eng::Ref<eng::BoxCollider2D> DigArea;
  eng::Ref<eng::BoxCollider2D> SeedArea;
  eng::Ref<eng::BoxCollider2D> AfterDigArea;
  eng::Ref<eng::SceneObject> Flower;
  std::vector<eng::AssetRef<eng::Sprite>> FlowerImage;
  /// The chime and the sparkle of a flower that has grown full (with a cheer from the sound
  /// manager and a little bounce of the flower).
  eng::AssetRef<eng::AudioClip> grownSound;
  eng::Ref<eng::ParticleSystem> grownSparkle;

  void Fields(eng::FieldVisitor& v) override;

  /// One frame of growth while watered: a ready patch's flower grows by frame time x 0.1 until its
  /// scale x reaches 1.
  void FlowerGrowing();
  /// True once the flower has grown full (and been cheered).
  bool fullGrown() const { return fullGrown_; }

  /// The patch's child `index`, or nullptr when it has fewer children.
  eng::SceneObject* Part(size_t index) const;
  /// Shows or hides child `index` (nothing when it is missing).
  void ShowPart(size_t index, bool shown) const;
  /// Sets the flower's sprite to FlowerImage[kind]; an unknown kind leaves it and logs a warning.
  void ChooseFlower(int kind);
  /// Enables or disables one of the three area colliders (nothing when it is not set).
  static void SetArea(const eng::Ref<eng::BoxCollider2D>& area, bool enabled);
  void Cheer();
  bool fullGrown_ = false;
};

/// The patch a tool has been settled into: its topmost ancestor when that is tagged "MudArea" and
/// carries a MudDigging, else nullptr.
MudDigging* PatchOf(eng::SceneObject* tool);

}  // namespace game
