#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class LockerObject;
class FillingGlass;
class Interactable;

/// The kitchen's juicer. With the jug on its spot, a fruit in the top and the jug empty, a tap on
/// the machine closes the lid, plays the juicer sound and fills the jug with juice of the fruit's
/// colour over two seconds; the fruit then goes back where it started. Held over a glass, the jug
/// tips and pours (see CollisionForJuiceMachine).
class JucierMachine : public eng::Behaviour {
  ENG_COMPONENT(JucierMachine)
 public:
  /// Height of the jug's juice when full, and what it loses per second of pouring.
  static constexpr float kFullJugHeight = 0.54f;
  static constexpr float kPourPerSecond = 0.1f;
  static constexpr float kFillSeconds = 2.0f;
  static constexpr float kTipAngle = -89.0f;
  static constexpr float kTipSeconds = 0.2f;
  static constexpr float kStandUpSeconds = 0.1f;
  static constexpr float kPourVolume = 0.5f;
  /// Fruit tags in juice index order.
  static constexpr const char* kFruitTags[4] = {"Apple", "Banana", "Orange", "Melon"};

  eng::Ref<eng::SceneObject> myChild;
  eng::Ref<eng::SceneObject> JucierChild;
  eng::Ref<eng::SpriteRenderer> button;
  eng::Ref<LockerObject> Cap;
  eng::Ref<eng::SceneObject> juiceLayer;
  eng::Ref<eng::SceneObject> JUG;
  eng::Ref<eng::SceneObject> JUGCollider;
  std::vector<eng::AssetRef<eng::Sprite>> jucieLayeimages;
  std::vector<eng::AssetRef<eng::Sprite>> jucieGlassLayerimages;
  std::vector<eng::Color> ParticleColor;
  int setLayer = 0;
  bool isEmpty = true;
  eng::Ref<eng::ParticleSystem> pouring;
  eng::AssetRef<eng::AudioClip> JucierSound;
  /// Looped on the machine's own source while the jug pours into a glass.
  eng::AssetRef<eng::AudioClip> pouringSound;
  /// A tap on the machine when it cannot run (no fruit inside, no jug, juice still in the jug): a
  /// short whirr and a wobble of its button answer it (optional).
  eng::AssetRef<eng::AudioClip> emptyTapSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Its turn in the touch order (game/common/MainScript.h): a tap on the machine runs it.
  void OnTouchBegin(eng::Vec3 screen);
  /// A watcher of the touch's begin: the jug taken into the hand arms the pouring trigger.
  void WatchTheHand(eng::Vec3 screen);
  /// The finger lifts: the pouring trigger is disarmed.
  void OnTouchEnded();

  /// Tips the jug and starts pouring, unless the jug is empty.
  void StartFilling();
  /// Stops pouring and stands the jug up again.
  void StopFilling();
  /// The finger let go of the jug: whatever happens to it next, it stops pouring at once, falls
  /// silent and stands up, and its pouring side is closed until the next pick-up.
  void JugLetGo();
  bool pouringSoundPlaying() const;
  /// One frame's worth less juice in the jug; empty once none is left.
  void EmptyMe();
  /// Puts the glass's juice picture of the jug's juice on `glass`.
  void ColourGlass(FillingGlass& glass) const;

  /// Juice index of a fruit tag, or -1 for any other tag.
  static int FruitIndex(const std::string& tag);
  bool running() const { return running_; }
  bool tipped() const { return tipped_; }
  float jugHeight() const;

 private:
  bool Contains(const eng::BoxCollider2D* box, eng::Vec3 p) const;
  eng::BoxCollider2D* JugBox() const;
  void Run();
  void AnswerEmptyTap();
  void FinishRun();
  void StartPouringSound();
  void StopPouringSound();

  eng::Ref<eng::BoxCollider2D> myCollider;
  eng::Ref<eng::Camera> myCamera;
  eng::Ref<eng::SceneObject> fruit_;  // the fruit being juiced
  bool running_ = false;
  bool tipped_ = false;    // the jug is tipped or tipping
  bool jugArmed_ = false;  // the finger holding the jug armed the pouring trigger
  eng::Ref<eng::AudioSource> pourSource_;
  eng::Ref<Interactable> jugItem_;  // the jug whose let-go this machine listens to
};

}  // namespace game
