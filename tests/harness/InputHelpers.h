#pragma once
// Input for behaviour tests: each helper only queues a platform event; the next frame step turns
// it into the snapshot (call Frames(1) to see it). Screen pixels have the origin at the bottom-left.
#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng::test {

void TouchDown(Engine& engine, Vec2 screenPx, int finger = 0);
void TouchMove(Engine& engine, Vec2 screenPx, int finger = 0);
void TouchUp(Engine& engine, Vec2 screenPx, int finger = 0);
void TouchCancel(Engine& engine, int finger = 0);

/// World points go through the main camera; with no camera nothing is queued and an error is logged.
void TouchDownWorld(Engine& engine, Vec2 world, int finger = 0);
void TouchMoveWorld(Engine& engine, Vec2 world, int finger = 0);
void TouchUpWorld(Engine& engine, Vec2 world, int finger = 0);

/// Mouse button 0 (the stand-in for the first touch) and pointer moves.
void MouseDown(Engine& engine, Vec2 screenPx);
void MouseMove(Engine& engine, Vec2 screenPx);
void MouseUp(Engine& engine, Vec2 screenPx);

void KeyDown(Engine& engine, KeyCode key);
void KeyUp(Engine& engine, KeyCode key);

// The same on the current engine (Engine::Get()), for fixtures that do not pass it around.
void TouchDown(Vec2 screenPx, int finger = 0);
void TouchMove(Vec2 screenPx, int finger = 0);
void TouchUp(Vec2 screenPx, int finger = 0);
/// A cancelled touch keeps its last position; `screenPx` is accepted for symmetry and not used.
void TouchCancel(Vec2 screenPx, int finger = 0);
void TouchDownWorld(Vec3 world, int finger = 0);
void TouchMoveWorld(Vec3 world, int finger = 0);
void TouchUpWorld(Vec3 world, int finger = 0);
void MouseDown(Vec2 screenPx);
void MouseMove(Vec2 screenPx);
void MouseUp(Vec2 screenPx);
void KeyDown(KeyCode key);
void KeyUp(KeyCode key);

}  // namespace eng::test
