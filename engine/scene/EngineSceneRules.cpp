// The obligations the engine's own components place on scene files, one section per engine folder.
// They live here, in the scene layer that owns the rule table, because the folders they are about
// (audio, render, anim) sit below it and may not include it. The game keeps its rules the same
// way, one <Folder>SceneRules.cpp in each folder beside its behaviours.
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/scene/PlaySoundOnEvent.h"
#include "engine/scene/SceneRules.h"

namespace eng {
namespace {

// PlaySoundOnEvent (engine/scene): what to play, and when.
void PlaySoundRules() {
  SceneRules::RequireField<PlaySoundOnEvent>("operation");
  SceneRules::RequireField<PlaySoundOnEvent>("source");
}

// Camera (engine/render): the object tagged "MainCamera" is a camera.
void RenderRules() { SceneRules::RequireTagged<Camera>("MainCamera"); }

// AnimationPlayer (engine/anim): something to play.
void AnimRules() { SceneRules::RequireAtLeast<AnimationPlayer>("clips", 1); }

const bool kRegistered = [] {
  PlaySoundRules();
  RenderRules();
  AnimRules();
  return true;
}();

}  // namespace
}  // namespace eng
