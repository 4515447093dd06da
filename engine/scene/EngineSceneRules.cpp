// The obligations the engine's own components place on scene files. The game adds its own next to
// its behaviours, the same way.
#include "engine/scene/SceneRules.h"

namespace eng {
namespace {

const bool g_rules = [] {
  SceneRules::RequireField("PlaySoundOnEvent", "operation");
  SceneRules::RequireField("PlaySoundOnEvent", "source");
  SceneRules::RequireTagged("MainCamera", {"Camera"});
  SceneRules::RequireAtLeast("AnimationPlayer", "clips", 1);
  return true;
}();

}  // namespace
}  // namespace eng
