#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace game {

class Interactable;
class MudDigging;

/// The shovel's digging: released onto a patch's dig area it digs the hole, released onto a sown
/// patch's covering area it covers the seeds. Each stage is a chain of half-second moves of the
/// shovel about the point it was settled on, with its soil image (its first child) showing while
/// the blade carries soil. The shovel cannot be picked up from its release to the end of the stage.
class ShovalCollision : public eng::Behaviour {
  ENG_COMPONENT(ShovalCollision)
 public:
  /// Seconds the drop is given to settle the shovel before the patch is looked for.
  static constexpr float kSettleWait = 0.5f;
  /// Seconds of each move of a stage.
  static constexpr float kStepSeconds = 0.5f;
  /// Where the blade goes, about the point: lifted with soil, and thrown aside.
  static inline const eng::Vec3 kLift{0.26f, 0.28f, 1};
  static inline const eng::Vec3 kAside{0.523f, -0.547f, 1};
  static inline const eng::Vec3 kIn{0, 0, 0};

  eng::Ref<Interactable> Shoval;
  eng::AssetRef<eng::AudioClip> diggingSound;
  /// The shovel's "not yet", when it is brought to a patch that cannot take it yet.
  eng::AssetRef<eng::AudioClip> notYetSound;
  /// The shake: each way this far, in this time.
  static constexpr float kShakeAngle = 14.0f;
  static constexpr float kShakeStep = 0.1f;
  bool shakingHead() const { return shaking_; }

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  /// The shovel was released (its OnTouchEnded).
  void OnReleased();

  /// The patch found at the last drop (empty before the first).
  eng::SceneObject* mud() const { return Mud.get(); }

 private:
  eng::Sequence AfterRelease();
  /// Step `step` (1-based) of the first dig or of the covering dig.
  void DigStep(bool covering, int step);
  /// Moves the shovel to `to` in kStepSeconds, then runs step `next`.
  void MoveThen(eng::Vec3 to, bool covering, int next);
  void SetOrders(int shovel, int soil);
  void SetSoil(bool opaque);
  void PlayDigging();
  MudDigging* Patch() const;
  /// Draggable again and handed to the drop, which places it anew.
  void Finish();
  /// A patch under the shovel that is dug but not ready for it (seeds still going in), or nullptr.
  static MudDigging* PatchNotReadyUnder(eng::SceneObject& shovel);
  void ShakeHead();
  bool shaking_ = false;

  eng::Ref<eng::SceneObject> Mud;
  eng::Ref<Interactable> subscribedTo_;
};

}  // namespace game
