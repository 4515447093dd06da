/*
 * Turns the gestures of a test into input events and pushes them into an engine's input system.
 * Screen points go straight to PushAt, world points first pass through the main camera, and keys
 * go through PushKey. The overloads without an engine argument forward to the same functions with
 * Engine::Get(). Nothing here steps a frame; the test does that itself after the call.
 */
#include "tests/harness/InputHelpers.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

namespace eng::test {
namespace {
using Type = InputEvent::Type;

void PushAt(Engine& engine, Type type, int id, Vec2 position) {
  InputEvent e;
  e.type = type;
  e.id = id;
  e.position = position;
  engine.input().Push(e);
}

void PushKey(Engine& engine, Type type, KeyCode key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  engine.input().Push(e);
}

// Converts with the main camera as it stands at the time of the call, taking the point on the
// plane z = 0. If the camera moves later, an event already pushed keeps its old screen position.
// Without a camera it logs an error and returns nullopt.
std::optional<Vec2> ToScreen(Vec2 world, const char* helper) {
  Camera* cam = Camera::main();
  if (!cam) {
    Log::Error(std::string(helper) +
               ": no camera in the scene to convert the world point; nothing was queued");
    return std::nullopt;
  }
  Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
  return Vec2{s.x, s.y};
}
}  // namespace

void TouchDown(Engine& engine, Vec2 p, int finger) { PushAt(engine, Type::TouchDown, finger, p); }
void TouchMove(Engine& engine, Vec2 p, int finger) { PushAt(engine, Type::TouchMove, finger, p); }
void TouchUp(Engine& engine, Vec2 p, int finger) { PushAt(engine, Type::TouchUp, finger, p); }
// A cancel has no place of its own; {0, 0} only fills the field.
void TouchCancel(Engine& engine, int finger) { PushAt(engine, Type::TouchCancel, finger, {0, 0}); }

void TouchDownWorld(Engine& engine, Vec2 world, int finger) {
  // Without a camera no event is pushed and the test runs on, so the logged error is the only sign
  // of the lost touch.
  if (auto p = ToScreen(world, "TouchDownWorld")) TouchDown(engine, *p, finger);
}
void TouchMoveWorld(Engine& engine, Vec2 world, int finger) {
  if (auto p = ToScreen(world, "TouchMoveWorld")) TouchMove(engine, *p, finger);
}
void TouchUpWorld(Engine& engine, Vec2 world, int finger) {
  if (auto p = ToScreen(world, "TouchUpWorld")) TouchUp(engine, *p, finger);
}

// Mouse events use id 0, so only the event type tells them from those of a finger numbered 0.
void MouseDown(Engine& engine, Vec2 p) { PushAt(engine, Type::MouseDown, 0, p); }
void MouseMove(Engine& engine, Vec2 p) { PushAt(engine, Type::MouseMove, 0, p); }
void MouseUp(Engine& engine, Vec2 p) { PushAt(engine, Type::MouseUp, 0, p); }

void KeyDown(Engine& engine, KeyCode key) { PushKey(engine, Type::KeyDown, key); }
void KeyUp(Engine& engine, KeyCode key) { PushKey(engine, Type::KeyUp, key); }

void TouchDown(Vec2 p, int finger) { TouchDown(Engine::Get(), p, finger); }
void TouchMove(Vec2 p, int finger) { TouchMove(Engine::Get(), p, finger); }
void TouchUp(Vec2 p, int finger) { TouchUp(Engine::Get(), p, finger); }
void TouchCancel(Vec2, int finger) { TouchCancel(Engine::Get(), finger); }
// Only x and y are passed on. An object's position can be given as it is, but its z has no effect
// on where the touch lands.
void TouchDownWorld(Vec3 w, int finger) { TouchDownWorld(Engine::Get(), Vec2{w.x, w.y}, finger); }
void TouchMoveWorld(Vec3 w, int finger) { TouchMoveWorld(Engine::Get(), Vec2{w.x, w.y}, finger); }
void TouchUpWorld(Vec3 w, int finger) { TouchUpWorld(Engine::Get(), Vec2{w.x, w.y}, finger); }
void MouseDown(Vec2 p) { MouseDown(Engine::Get(), p); }
void MouseMove(Vec2 p) { MouseMove(Engine::Get(), p); }
void MouseUp(Vec2 p) { MouseUp(Engine::Get(), p); }
void KeyDown(KeyCode key) { KeyDown(Engine::Get(), key); }
void KeyUp(KeyCode key) { KeyUp(Engine::Get(), key); }

}  // namespace eng::test
