#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/minigames/RepairGame.h"

namespace game {

class StateChangerObject;

/// The cracked window pane: a tap on the start marker opens the panel and the glass piece pulses;
/// dragged into the crack it settles, the glue gun grows once and, dragged there too, glues (the
/// glue line fades in) and parks. The panel closes, the crack is gone and the window answers taps
/// through its own cycler from then on.
class WindowMiniGame : public RepairGame {
  ENG_COMPONENT(WindowMiniGame)
 public:
  static constexpr Zone kTargetZone{-0.373f, 0.851f, -1.279f, -0.189f};
  static constexpr eng::Vec3 kPieceSpot{0.205f, -0.725f, 0};
  static constexpr eng::Vec3 kGunSpot{0.603f, -1.149f, 0};
  static constexpr eng::Vec3 kGunParking{4.4f, -1.78f, 0};
  static constexpr float kPulseScale = 1.1f;

  eng::Ref<eng::SceneObject> MainObject;
  eng::Ref<eng::SceneObject> GlueGun;
  eng::Ref<eng::SceneObject> Glue;
  eng::Ref<eng::SceneObject> Piece;
  eng::Ref<eng::SceneObject> Circle;
  eng::Ref<eng::SceneObject> Crack;
  eng::Ref<StateChangerObject> myWindow;
  bool piecePressed = false;
  bool pieceFixed = false;
  bool gunPressed = false;
  bool gunFixed = false;
  bool MiniGameStarted = false;
  eng::Vec3 startPos{0, 0, 0};
  /// Played while the gun glues (optional).
  eng::AssetRef<eng::AudioClip> GlueSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  bool Running() const override { return MiniGameStarted; }

 protected:
  void ResetFlags() override;
  eng::SceneObject* marker() const override { return Circle.get(); }
  eng::SceneObject* panel() const override { return MainObject.get(); }

 private:
  void Starting() override;
  void PiecePlaced();
  void GunPlaced();
  void Ending();
};

}  // namespace game
