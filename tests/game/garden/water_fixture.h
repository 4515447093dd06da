/*
 * Extends the garden set-up so that water can be followed from the tap into the can and from the
 * can to the flower. The can starts as a child of the spot's point, which is also the object
 * handed to the tap as CheckChildOf. The can and its spout refer to each other, so both components
 * must exist before they are linked. The helpers then play the finger: they tap the handle, set
 * the water level or carry the can with the finger still down.
 */
#pragma once
// The garden of GardenFixture plus a tap (handle, stream, puddle, the spot under it) and a watering
// can standing on that spot, its spout a trigger at its lower left.
#include <memory>

#include "engine/anim/AnimationPlayer.h"
#include "game/garden/CollisionForWater.h"
#include "game/garden/WaterCan.h"
#include "game/garden/WaterCanFill.h"
#include "tests/game/garden/garden_fixture.h"

namespace game::test {

// Makes a clip with just a name and a length of 0.25 s, enough to tell the tap's two clips apart.
inline eng::AssetRef<eng::AnimationClip> TestAnim(const std::string& name) {
  auto c = std::make_shared<eng::AnimationClip>();
  c->name = name;
  c->length = 0.25f;
  return eng::AssetRef<eng::AnimationClip>(c, name);
}

class WaterFixture : public GardenFixture {
 protected:
  void SetUp() override {
    GardenFixture::SetUp();
    tapObject = Make("Tap", {6, -2.6f, 0});
    tapObject->AddComponent<eng::AudioSource>()->clip = TestClip("running");
    handle = Make("Handle", {}, tapObject);
    handle->SetLocalPosition({0.45f, 2.95f, 0});
    AddBox(handle, {1, 1}, true);
    auto* anim = handle->AddComponent<eng::AnimationPlayer>();
    // The order matters: further down TapOff is taken from index 0 and TapOn from index 1.
    anim->clips = {TestAnim("TapOff"), TestAnim("TapOn")};
    stream = Make("Stream", {}, handle);
    stream->SetLocalPosition({0.25f, -0.33f, 0});
    AddSprite(stream, {0.24f, 1.3f}, 1);
    puddle = Make("Puddle", {}, tapObject);
    puddle->SetLocalPosition({0.8f, -0.05f, 0});
    // Scale is the puddle's size, so zero means dry ground; the tests read it back as the amount
    // of spilt water.
    puddle->SetLocalScale({0, 0, 1});
    AddSprite(puddle, {1.9f, 0.7f}, 1);
    spot = MakeArea("Spot", {6.84f, -1.98f, 0}, {1.6f, 1.6f}, 1, 12);

    SceneObject* c = Make("Can", {}, spot->arrayOfPoints[0].get());
    c->SetLocalPosition({0, 0, 0});
    AddSprite(c, {0.1f, 0.1f}, 0);
    AddBox(c, {1.2f, 1.1f});
    canItem = c->AddComponent<Interactable>();
    canItem->ChildOfPAO = true;
    Accept(canItem, spot);
    // The picture is a child of its own because it is what tilts. The can's root keeps the
    // collider and stays level.
    SceneObject* image = Make("Image", {}, c);
    image->SetLocalPosition({0, 0, 0});
    AddSprite(image, {1.85f, 1.15f}, 1);
    auto layer = [&](const char* name, float y) {
      SceneObject* o = Make(name, {}, image);
      o->SetLocalPosition({0.14f, y, 0});
      auto* sr = AddSprite(o, {1, 1}, 2);
      sr->drawMode = eng::SpriteDrawMode::sliced;
      // The height of a sliced layer is its water level, so the can starts empty.
      sr->size = {0.5f, 0};
      return sr;
    };
    auto* lower = layer("Lower", -0.42f);
    auto* upper = layer("Upper", 0.24f);
    SceneObject* shower = Make("Shower", {}, image);
    auto* ps = shower->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop();
    // Attached to the can's root and not to the tilting image, so that tilting does not swing the
    // trigger off the patch.
    SceneObject* spout = Make("Spout", {}, c);
    spout->SetLocalPosition({-0.8f, 0.15f, 0});
    AddBox(spout, {0.6f, 1.0f}, true);
    cfw = spout->AddComponent<CollisionForWater>();
    can = c->AddComponent<WaterCan>();
    can->LowerLayer = lower;
    can->UpperLayer = upper;
    can->CanToRotate = image;
    can->waterParticles = ps;
    can->WaterSound = TestClip("pour");
    can->CFW = cfw;
    cfw->WC = can;

    tap = tapObject->AddComponent<WaterCanFill>();
    tap->WaterCan = c;
    tap->CheckChildOf = spot->arrayOfPoints[0].get();
    tap->TapToPress = handle;
    tap->TapOn = anim->clips[1];
    tap->TapOff = anim->clips[0];
    tap->GroundSplash = puddle;
    tap->TapClick = TestClip("tapclick");
    Frames(2);
  }

  void TapTheHandle() {
    // Pressed 0.2 above the handle's centre, inside its box, which reaches 0.5 each way. Press and
    // release fall in separate frames.
    eng::test::TouchDownWorld(handle->position() + Vec3(0, 0.2f, 0));
    Frames(1);
    eng::test::TouchUpWorld(handle->position() + Vec3(0, 0.2f, 0));
    Frames(1);
  }
  void Fill(float lower, float upper) {
    // Sets the levels directly, without running the tap; the units are the layers' heights.
    can->LowerLayer->size.y = lower;
    can->UpperLayer->size.y = upper;
  }
  /// Picks the can up and holds it (finger still down) with its spout over `spoutAt`.
  void HoldCanWithSpoutAt(Vec3 spoutAt) {
    Vec3 from = can->gameObject()->position();
    // Subtracts the spout's local position, so the two must change together. For a spout at (0,
    // -1.2) the can goes to (0.8, -1.35).
    Vec3 to = spoutAt - Vec3(-0.8f, 0.15f, 0);
    eng::test::TouchDownWorld(from);
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
      // Five moves, one per frame; the last has a factor of 1 and ends exactly on the target.
      eng::test::TouchMoveWorld(from + (to - from) * (i / 5.0f));
      Frames(1);
    }
  }
  // Reads the image, since the can's root does not turn.
  float Tilt() const { return Angle(can->CanToRotate.get()); }
  /// Over the patch, well above its soil.
  Vec3 OverThePatch() const { return {0, kPatchY + 1.8f, 0}; }

  SceneObject* tapObject = nullptr;
  SceneObject* handle = nullptr;
  SceneObject* stream = nullptr;
  SceneObject* puddle = nullptr;
  PlacingObjectData* spot = nullptr;
  Interactable* canItem = nullptr;
  WaterCan* can = nullptr;
  CollisionForWater* cfw = nullptr;
  WaterCanFill* tap = nullptr;
};

}  // namespace game::test
