#pragma once
// The small play scene of the behaviour tests with a repair game's pieces built in code: a start
// marker, a hidden panel under the camera and whatever the game drags, each with a box collider
// and a sprite, so a finger can play the game as on a shipped scene.
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameManager.h"
#include "game/common/MiniGameScreen.h"
#include "game/input/CameraController.h"
#include "tests/game/PlayFixture.h"

namespace game::test {

class MiniGameFixture : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    panel = Make("Panel", {0, 0, 10}, camera);  // rides on the camera: world z 0
    panel->SetActive(false);
    E().scenes().RegisterBuilder("Elsewhere", [](eng::World&) {});
  }

  /// A piece of the panel (or of the scene with `parent`) with a sprite and a box collider.
  SceneObject* Piece(const std::string& name, Vec3 local, SceneObject* parent = nullptr,
                     Vec2 size = {0.8f, 0.8f}) {
    SceneObject* o = Make(name, {}, parent ? parent : panel);
    o->SetLocalPosition(local);
    AddSprite(o, size, 5, "Drag_Layer");
    AddBox(o, size);
    return o;
  }
  /// A first child with a particle effect that does not play by itself.
  eng::ParticleSystem* Effect(SceneObject* parent) {
    SceneObject* o = Make(parent->name + "Effect", {}, parent);
    o->SetActive(false);
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 1;
    o->SetActive(true);
    return ps;
  }
  /// A disabled animation player with one short clip.
  eng::AnimationPlayer* Animation(SceneObject* o) {
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->name = o->name + "_clip";
    clip->length = 0.5f;
    auto* a = o->AddComponent<eng::AnimationPlayer>();
    a->clips.push_back(eng::AssetRef<eng::AnimationClip>(clip, clip->name));
    a->SetEnabled(false);
    return a;
  }
  SceneObject* Marker(Vec3 at) {
    SceneObject* m = Make("Circle", at);
    AddSprite(m, {1, 1}, 20);
    AddBox(m, {1, 1});
    return m;
  }

  /// The world point of a panel-local position.
  Vec3 World(Vec3 local) const { return panel->TransformPoint(local); }
  void Press(Vec3 world) {
    eng::test::TouchDownWorld(world);
    Frames(1);
  }
  void MoveTo(Vec3 world) {
    eng::test::TouchMoveWorld(world);
    Frames(1);
  }
  void Lift(Vec3 world) {
    eng::test::TouchUpWorld(world);
    Frames(1);
  }
  void Tap(Vec3 world) {
    Press(world);
    Lift(world);
  }
  /// Presses `o`, carries it to the panel-local `local` in a few moves, and lifts.
  void DragTo(SceneObject* o, Vec3 local) {
    Vec3 from = o->position(), to = World(local);
    Press(from);
    for (int i = 1; i <= 4; ++i) MoveTo(from + (to - from) * (i / 4.0f));
    Lift(to);
  }
  /// Leaves the scene the way the back key or home does: another scene replaces it.
  void LeaveScene() {
    E().scenes().LoadScene("Elsewhere");
    Frames(2);
  }
  /// Nothing of a game is held any more.
  void ExpectAllGivenBack() {
    EXPECT_FALSE(GameManager::Instance().ForMiniGame);
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_FALSE(ItemMover::stop) << "the drag lock";
    EXPECT_FALSE(CameraController::stop) << "the camera lock";
    EXPECT_FALSE(MiniGameScreen::Held());
    EXPECT_FALSE(MiniGameScreen::Orphaned());
  }
  void ExpectScreenHeld(bool ui) {
    EXPECT_TRUE(GameManager::Instance().ForMiniGame);
    EXPECT_EQ(GameManager::Instance().ForUI, ui);
    EXPECT_TRUE(ItemMover::stop) << "the drag lock";
    EXPECT_TRUE(CameraController::stop) << "the camera lock";
  }
  static float ZAngle(const SceneObject* o) {
    float z = o->eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }

  SceneObject* panel = nullptr;
};

}  // namespace game::test
