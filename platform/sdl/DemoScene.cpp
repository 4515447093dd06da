/*
 * Builds a fixed picture from flat-coloured boxes, one line and a toy that follows the pointer.
 * Box does most of the work: it creates an object, places it relative to its parent and gives it a
 * sprite. Overlaps depend on the sorting orders, so changing one can uncover a shape meant to be
 * hidden.
 */
#include "platform/sdl/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/sdl/DemoPointerFollower.h"

namespace eng::sdl {

namespace {

/// A flat-colour sprite of `w` x `h` world units, pivot at its middle.
AssetRef<Sprite> FlatSprite(const std::string& name, float w, float h) {
  auto s = std::make_shared<Sprite>();
  s->name = "demo/" + name;
  s->size = {w, h};
  return AssetRef<Sprite>(std::move(s), s->name);
}

SceneObject* Box(Engine& e, const std::string& name, Vec3 pos, Vec2 size, Color color, int order,
                 const char* layer = "Default", SceneObject* parent = nullptr) {
  SceneObject* o = e.CreateObject(name, parent);
  o->SetLocalPosition(pos);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = FlatSprite(name, size.x, size.y);
  r->color = color;
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  return o;
}

}  // namespace

void DemoScene::Build(Engine& e) {
  SceneObject* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 5;
  camera->backgroundColor = {0.56f, 0.83f, 1.0f, 1};

  Box(e, "Ground", {0, -4, 0}, {40, 3}, {0.49f, 0.79f, 0.42f, 1}, 0);
  SceneObject* sun = Box(e, "Sun", {6, 3, 0}, {1.6f, 1.6f}, {1.0f, 0.83f, 0.23f, 1}, 0);
  sun->SetLocalEulerAngles({0, 0, 45});
  // The same square as the sun but not turned, one order higher: together they make an
  // eight-pointed star.
  Box(e, "SunCore", {6, 3, 0}, {1.6f, 1.6f}, {1.0f, 0.66f, 0.3f, 1}, 1);

  SceneObject* house = Box(e, "House", {-4, -1, 0}, {4, 3}, {1.0f, 0.89f, 0.7f, 1}, 2);
  // A square turned 45 degrees under a flattened parent is a rhombus; the house hides its lower
  // half, which leaves a gable roof.
  SceneObject* gable = e.CreateObject("Gable", house);
  // This is the top edge of the 3-high house. The roof's half diagonal is about 2.33, so it
  // overhangs the 2-wide half of the house and, flattened by 0.55, rises about 1.28. The scale
  // sits on the parent because on the roof itself it would apply before the turn and give a tilted
  // rectangle.
  gable->SetLocalPosition({0, 1.5f, 0});
  gable->SetLocalScale({1, 0.55f, 1});
  SceneObject* roof = Box(e, "Roof", {0, 0, 0}, {3.3f, 3.3f}, {1.0f, 0.42f, 0.42f, 1}, 1, "Default", gable);
  roof->SetLocalEulerAngles({0, 0, 45});
  // The door's bottom, -0.6 - 0.9 = -1.5, meets the house's bottom edge, which rests on the
  // ground's top at y = -2.5.
  Box(e, "Door", {0.6f, -0.6f, 0}, {0.9f, 1.8f}, {0.66f, 0.44f, 0.22f, 1}, 3, "Default", house);
  Box(e, "Window", {-0.9f, 0.2f, 0}, {0.9f, 0.9f}, {0.3f, 0.67f, 0.97f, 1}, 3, "Default", house);

  SceneObject* rainbow = e.CreateObject("Rainbow");
  auto* line = rainbow->AddComponent<LineRenderer>();
  line->SetPositionCount(9);
  for (int i = 0; i < 9; ++i) {
    // Nine points make eight segments, so dividing by 8 runs t from 0 to pi: a half circle from
    // (4.5, -2.5) over (1.5, 0.5) to (-1.5, -2.5), with both feet at ground level.
    float t = static_cast<float>(i) / 8.0f * 3.14159265f;
    line->SetPosition(i, {1.5f + 3.0f * std::cos(t), -2.5f + 3.0f * std::sin(t), 0});
  }
  line->SetWidth(0.35f);
  line->startColor = {1.0f, 0.42f, 0.42f, 1};
  line->endColor = {0.69f, 0.59f, 0.99f, 1};
  line->sortingOrder = 1;

  SceneObject* toy =
      Box(e, "Toy", {1.5f, -2, 0}, {1.2f, 1.2f}, {0.3f, 0.67f, 0.97f, 1}, 0, "Character_Layer");
  toy->AddComponent<DemoPointerFollower>();
  // As a child of the toy, the stripe moves and turns with it.
  Box(e, "ToyStripe", {0, 0, 0}, {1.2f, 0.3f}, {1.0f, 1.0f, 1.0f, 0.8f}, 1, "Character_Layer", toy);
}

}  // namespace eng::sdl
