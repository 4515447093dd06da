#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIButton.h"
#include "game/common/Queries.h"

namespace eng {
class AsyncOperation;
}

namespace game {

/// The house door between the exterior and the kitchen. A tap on the closed door opens it (the
/// open sprites and the next button show); a tap on an open sprite closes it. The next button
/// closes the scene curtain and, two seconds later, loads nextSceneName directly (not through the
/// loading screen). Once leaving, taps and presses are ignored.
class DoorScripts : public eng::Behaviour {
  ENG_COMPONENT(DoorScripts)
 public:
  /// Seconds between the next button and the scene load (the curtain closes meanwhile).
  static constexpr float kLeaveDelay = 2.0f;

  std::vector<eng::Ref<eng::SceneObject>> openDoor;
  eng::Ref<eng::SceneObject> closeDoor;
  eng::Ref<eng::UIButton> nextButton;
  /// Where the next button stands while the door is open: beside the door, at this world object's
  /// place on the screen (empty: the button keeps its own place).
  eng::Ref<eng::SceneObject> nextButtonBeside;
  std::string nextSceneName;
  eng::AssetRef<eng::AudioClip> openingSound;
  eng::AssetRef<eng::AudioClip> closingSound;
  /// A scene change has begun.
  bool stop = false;
  /// False only during the silent closing at set-up.
  bool isFirstTime = false;

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  /// Keeps the open door's next button beside the door.
  void LateUpdate() override;

  void OnTouchBegin(eng::Vec3 screen);
  /// A tap that began on the open door and lifts there goes in.
  void OnTouchEnded();
  void OnTouchCanceled();
  /// How far (world units) a finger may move between down and up and still be a tap on the door.
  static constexpr float kTapSlop = game::kTapSlop;
  void openTheDoor();
  void lockTheDoor();
  /// The next button: closes the curtain and leaves for nextSceneName.
  void GoToNextScene();

  bool isOpen() const { return closeDoor && !closeDoor->activeSelf(); }

 private:
  eng::Sequence Leave();
  /// The next scene, made ready while the curtain closes.
  std::shared_ptr<eng::AsyncOperation> staging_;

  int clickToken_ = 0;
  bool pressedOpen_ = false;  // the finger came down on the open door
  eng::Vec2 pressedAt_{0, 0};
};

}  // namespace game
