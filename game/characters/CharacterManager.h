#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/placement/Interactable.h"

namespace eng {
class AnimationClip;
}

namespace game {

class PlacingObjectData;

/// A dressed figure the child drags around: an Interactable with dress and shoe variants (one of
/// each shown), two hand areas that hold items, pick-up voices, and a drop of its own that ends on
/// a point, on an area, on the ground, in the character bar or back where its drag began.
class CharacterManager : public Interactable {
  ENG_COMPONENT(CharacterManager)
 public:
  /// Names of the hand areas (children of the character).
  static constexpr const char* kLeftHandName = "PlacingObjectForLeftHand";
  static constexpr const char* kRightHandName = "PlacingObjectForRightHand";
  /// A drag that began at or below this y began in the character bar.
  static constexpr float kBarStartY = -5.14f;
  /// Radius of the circle looked at under a released character (wider than other objects').
  static constexpr float kDropRadius = 0.15f;

  std::vector<Clip> CharacterVoices;
  /// The munch played when the character eats food held to its face.
  Clip eatingSound;
  bool isInCharacterBar = true;
  bool willChangeDress = true;
  std::vector<eng::Ref<eng::SceneObject>> arrayOfDress;
  std::vector<eng::Ref<eng::SceneObject>> arrayOfShoes;
  eng::Ref<eng::SceneObject> Smile;
  eng::Ref<eng::SceneObject> Sad;
  eng::Ref<eng::SceneObject> Surprize;
  eng::Ref<eng::SceneObject> Normal;
  bool AutoGetParts = false;
  /// Entry 0 the left hand area, entry 1 the right.
  std::vector<eng::Ref<eng::SceneObject>> arrayOfHands{eng::Ref<eng::SceneObject>(),
                                                       eng::Ref<eng::SceneObject>()};
  int currentDressNumber = -1;
  int currentShoesNumber = -1;

  void Fields(eng::FieldVisitor& v) override;
  /// Records the scale and takes the interactable layer (the start position is not recorded).
  void Awake() override;
  /// Replays the remembered clip when enabled again outside the bar.
  void OnEnable() override;
  void Start() override;
  /// While a finger holds the character it plays its "Held" clip (when its set has one); when the
  /// finger lets go and nothing else chose a clip, it goes back to its default clip.
  void Update() override;
  /// Keeps the pleased face on while the character enjoys what it ate.
  void LateUpdate() override;
  /// Hand-sorting events of the character's clips: "ChangeLeftHandSorting",
  /// "ChangeRightHandSorting" (argument: the order number), "ResetMyAnimatorEventValues".
  void OnAnimationEvent(const std::string& operation, const std::string& argument) override;

  /// Remembers the clip the character replays when enabled again.
  void SetMyAnimationName(const eng::AnimationClip& clip);
  void SetMyAnimationName(const std::string& clipName);
  const std::string& myClipOnDisable() const { return MyClipOnDisable; }

  /// The character's drop: a point or area under it or below it, the ground, or its reset.
  void InteractedWith() override;
  /// The character's fall: ground right here (with onGround), else the nearest ground below, else
  /// its reset.
  void DetectNearestGround(bool onGround) override;
  /// Parks the character in the bar when its drag began there, otherwise puts it back where the
  /// drag began and drops it once more.
  void ResetMyCharacter();

  void GetActiveDressNumber();
  void GetActiveShoesNumber();
  /// Shows only the dress (shoes) at `index`; the caller updates currentDressNumber first. An
  /// index outside the list leaves everything as it is.
  void ChangeMyDressTo(int index);
  void ChangeMyShoesTo(int index);

  /// 1 asks for the highest order among the character's renderers, anything else the lowest; only
  /// the latch changes (see OnAnimationEvent).
  void ChangeLeftHandSorting(int orderNumber);
  void ChangeRightHandSorting(int orderNumber);
  void ResetMyAnimatorEventValues();
  bool animationEventLatched() const { return stopAnimationEvent; }
  /// The order the last latched hand-sorting event worked out (nothing applies it).
  int lastHandSortingOrder = 0;

  /// The hand area `i` (0 left, 1 right), or nullptr.
  eng::SceneObject* Hand(size_t i) const;
  /// The item held in hand `i`, or nullptr.
  eng::SceneObject* HeldItem(size_t i) const;

  /// How long the pleased face shows after eating, how long the food takes into the mouth, how far
  /// around the face food still counts as held to it, and how far below the feet a thing that
  /// no hand can take lands.
  static constexpr float kPleasedSeconds = 1.5f;
  static constexpr float kEatSeconds = 0.3f;
  static constexpr float kFaceMargin = 0.25f;
  static constexpr float kInFrontOfFeet = 0.2f;
  /// How far in front of a full seat's or bed's foot a character lands.
  static constexpr float kInFrontOfFurniture = 0.4f;
  /// A thing a finger let go of over the character's body: food at the face is eaten, anything
  /// else goes to the nearest free hand that may hold it, or drops in front of the character.
  /// Returns true (the character always takes care of it).
  bool Receive(Interactable& thing);
  /// Whether `where` lies at the character's face.
  bool AtFace(const eng::Vec3& where) const;
  /// The nearest free, open hand that `thing` may be put into, or nullptr.
  eng::SceneObject* FreeHandFor(Interactable& thing) const;
  /// Shows the pleased face for kPleasedSeconds.
  void ShowPleasedFace();
  bool pleased() const { return pleasedFor_ > 0; }

 protected:
  bool TakesPartInWorldSorting() const override;
  /// Remembers the first clip of its animation set (the drag controller replays it).
  void OnPickUpStarting() override;
  /// One of the first three voices on the shared effect source.
  void PlayPickUpVoice() override;

 private:
  /// Tries the accepted area `hit` (a collider found under or below). True when the character
  /// settled; `below` selects the slide of an area without points.
  bool TryArea(eng::Collider2D* hit, bool below);
  void SettleOnCharacterPoint(PlacingObjectData& area, eng::SceneObject& point);
  void SetOwnAreasEnabled(bool on);
  void FindHands();
  void DropHandItems();
  void Eat(Interactable& food);
  /// The accepted placing areas the character's body overlaps, nearest to its middle first.
  std::vector<eng::Collider2D*> AreasUnderBody() const;
  /// Tries those areas; `fullArea` receives the first accepted one whose points are all taken.
  bool TryAreasUnderBody(eng::SceneObject*& fullArea);
  /// An accepted area under the feet whose points are all taken, or nullptr.
  eng::SceneObject* FullAreaUnderFeet() const;
  static bool HasFreePoint(const PlacingObjectData& area);
  /// The landing of a character that found every place of `area` taken: on the floor in front of
  /// the furniture, drawn where the child sees it.
  void LandInFrontOf(eng::SceneObject& area);
  void DropInFront(Interactable& thing);
  int HandSortingOrder(int orderNumber) const;

  bool stopRecursion = false;
  bool stopAnimationEvent = false;
  bool showingHeld_ = false;
  float pleasedFor_ = 0;
  std::string MyClipOnDisable;
};

}  // namespace game
