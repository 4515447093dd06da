/*
 * Keeps line renderers attached to moving scene objects and changes their draw order during a
 * drag. Point positions are copied in LateUpdate, so movement made in Update shows in the same
 * frame. The drag part listens to the touch events and reads DragLock to learn what was picked up.
 * It shares no state with the two line drawers and finds its lines by tag.
 */
#include "game/props/ThreadRenderer.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "game/common/Guards.h"
#include "game/common/Locks.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"

namespace game {

ENG_REGISTER_COMPONENT(ThreadRenderer);
ENG_REGISTER_COMPONENT(LineDraw);
ENG_REGISTER_COMPONENT(ThreadHandler);

// ---------------------------------------------------------------------------------------------
// ThreadRenderer

void ThreadRenderer::Fields(eng::FieldVisitor& v) { v.Field("arrayOfThreadPoints", arrayOfThreadPoints); }

// The vertex count is fixed here from the list as loaded; points added to the list later get no
// vertex.
void ThreadRenderer::Awake() {
  myThreadRenderer = GetComponent<eng::LineRenderer>();
  length_ = static_cast<int>(arrayOfThreadPoints.size());
  if (myThreadRenderer) {
    myThreadRenderer->useWorldSpace = true;
    myThreadRenderer->SetPositionCount(length_);
  }
  Follow();
}

// Bounded by both counts, since the renderer's vertex count can be changed elsewhere. A missing
// point is skipped and its vertex stays where it last was.
void ThreadRenderer::Follow() {
  eng::LineRenderer* l = myThreadRenderer.get();
  if (!l) return;
  for (int i = 0; i < length_ && i < l->positionCount(); ++i)
    if (eng::SceneObject* p = arrayOfThreadPoints[static_cast<size_t>(i)].get())
      l->SetPosition(i, p->position());
}

void ThreadRenderer::LateUpdate() { Follow(); }

// ---------------------------------------------------------------------------------------------
// LineDraw

void LineDraw::Fields(eng::FieldVisitor& v) {
  v.Field("line", line);
  v.Field("StartingPoint", StartingPoint);
  v.Field("EndingPoint", EndingPoint);
}

void LineDraw::Start() {
  if (!line) return;
  // Only grows the line: one with more than two vertices keeps the rest as they are.
  if (line->positionCount() < 2) line->SetPositionCount(2);
  if (StartingPoint) line->SetPosition(0, StartingPoint->position());
  if (EndingPoint) line->SetPosition(1, EndingPoint->position());
}

void LineDraw::LateUpdate() {
  if (line && EndingPoint && line->positionCount() >= 2) line->SetPosition(1, EndingPoint->position());
}

// ---------------------------------------------------------------------------------------------
// ThreadHandler

void ThreadHandler::OnEnable() {
  MainScript::OnMouseDown.Add(this, &ThreadHandler::OnTouchBegin, TouchTurn::Watchers);
  MainScript::OnMouseEnded.Add(this, &ThreadHandler::OnTouchEnded, TouchTurn::Watchers);
  MainScript::OnMouseCanceled.Add(this, &ThreadHandler::OnTouchEnded, TouchTurn::Watchers);
}

void ThreadHandler::OnDisable() {
  MainScript::OnMouseDown.Remove(this, &ThreadHandler::OnTouchBegin);
  MainScript::OnMouseEnded.Remove(this, &ThreadHandler::OnTouchEnded);
  MainScript::OnMouseCanceled.Remove(this, &ThreadHandler::OnTouchEnded);
  // Once unsubscribed it will not see the touch end, so the layers go back now.
  Lower();
}

void ThreadHandler::OnTouchBegin(eng::Vec3) {
  // Only a touch that picked up this end raises the threads.
  if (DragLock::selectedItem.get() == gameObject()) Raise();
}

void ThreadHandler::OnTouchEnded() { Lower(); }

void ThreadHandler::Raise() {
  // Without this, a second raise would save the drag layer as a thread's own, and Lower would
  // leave the thread there.
  Lower();  // a begin without its end (a touch taken away) raised them already
  for (eng::LineRenderer* l : eng::Engine::Get().FindComponents<eng::LineRenderer>(false)) {
    if (!l->gameObject()->CompareTag("Thread")) continue;
    raised_.push_back({l, l->sortingLayerName});
    l->sortingLayerName = names::kDragSortingLayer;
  }
}

// Clearing the list makes a repeated call harmless: the lift, a cancel and OnDisable may each call
// it.
void ThreadHandler::Lower() {
  for (auto& r : raised_)
    if (r.line) r.line->sortingLayerName = r.layer;
  raised_.clear();
}

}  // namespace game
