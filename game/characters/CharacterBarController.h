#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/common/Locks.h"

namespace eng {
class Camera;
class SpriteRenderer;
class UIButton;
}  // namespace eng

namespace game {

/// The strip along the bottom of a play scene where the characters not in play stand, shrunk, on
/// standing points. A UI toggle opens it (the bar rises, the camera lowers by the bar's height and
/// the parked characters grow) and closes it again. While open it scrolls sideways under a finger,
/// makes room under a character dragged over it and parks a character released over it.
/// The bar object sits under the camera, so it follows the camera's sideways scroll.
class CharacterBarController : public eng::Behaviour {
  ENG_COMPONENT(CharacterBarController)
 public:
  static inline eng::Ref<CharacterBarController> instance;

  /// Seconds of every opening and closing movement.
  static constexpr float kMoveSeconds = 0.8f;
  /// Seconds a character takes to slide onto its new standing point when room is made.
  static constexpr float kShiftSeconds = 0.25f;
  /// Distance counted for a taken standing point.
  static constexpr float kTakenDistance = 100.0f;

  bool isScrollingOff = false;
  bool isCharacterPanelOpen = false;
  bool isAutoGetStandingPoints = false;
  std::vector<eng::Ref<eng::SceneObject>> arrayOfStandingPoints;
  float CharacterScalingUpFactor = 0.7f;
  float CharacterScalingDownFactor = 0.1f;
  bool MakeScalingUpFactor_CharacterScale = false;
  eng::Ref<eng::SceneObject> characterPanelTransform;
  /// Screen buttons hidden while the bar is open (the lowered camera brings heads up under them).
  std::vector<eng::Ref<eng::SceneObject>> hiddenWhileOpen;
  float ButtonYPositionWithHiddenPanel = 0;
  float ButtonYPositionWithShowingPanel = 0;
  eng::Ref<eng::SpriteRenderer> myBarRenderer;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  /// The toggle button's click: parks a character held over the bar, then opens or closes.
  void PanelButtonFunction();
  void OpenPanel();
  void ClosePanel();

  /// Touch events of the scene's touch dispatcher (subscribed while the bar is active).
  void OnTouchBegin(eng::Vec3 screenPosition);
  void OnTouchMoved();
  /// Ends a scroll; parks a character released over the bar (or resets it when the bar is full).
  void OnTouchEnded();
  /// The system took the touch away: the camera lock a touch on the bar took is given back.
  void OnTouchCanceled();

  /// Index of the free standing point nearest to `objectDragged`, or -1 when none is free.
  int FindTheNearestChild_WithoutParent(const eng::SceneObject* objectDragged) const;
  /// Records the bar's closed local y and the camera's world y.
  void CalculatePositionsData();

  /// True while the bar is closed or moving (touches on it are ignored).
  bool stopped() const { return stop; }
  /// True while an opening or closing runs.
  bool moving() const { return moving_; }
  float minimumX() const { return minimum_CameraX; }
  float maximumX() const { return maximum_CameraX; }
  float height() const { return panelHeight; }
  /// The bar's touch area (its sprite's world bounds).
  eng::Bounds BarBounds() const;
  /// The character standing on point `i`, or nullptr.
  eng::SceneObject* Parked(size_t i) const;

 private:
  void Layout();
  void MakeRoomUnder(const eng::SceneObject& dragged);
  void Park(eng::SceneObject& character, int index);
  /// Grows (true) or shrinks the parked characters and wakes or sleeps their hands and areas.
  void ScaleParked(bool up);
  /// Lets the parked characters be dragged (true) or pins them.
  void PinParked(bool draggable);
  void MoveButtonTo(float y);
  void PlayClick() const;
  bool Inside(eng::Vec3 world) const;
  eng::Vec3 ScreenToWorld(eng::Vec3 screen) const;
  eng::SceneObject* CameraObject() const;

  eng::Ref<eng::UIButton> characterPanelButton;
  eng::Ref<eng::Camera> myCamera;
  bool stop = true;
  eng::Vec3 location{0, 0, 0};
  bool onTouchMove = false;
  float panelHeight = 0;
  float originalPositionY = 0;
  float cameraInitPositionY = 0;
  float minimum_CameraX = 0;
  float maximum_CameraX = 0;
  eng::Vec3 TouchStartingPosition{0, 0, 0};
  eng::Vec3 PanelStartingPostion{0, 0, 0};
  bool isFirstTime = false;

  bool moving_ = false;
  LockHolder viewLock_{this, "bar"};  // holds the view while the bar scrolls or moves
  int clickToken_ = 0;
};

}  // namespace game
