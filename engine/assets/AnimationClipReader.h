#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/SceneProblem.h"

namespace eng {

struct AnimationClip;

/// Reads animation clip files (assets/anims/*.json):
///   {"name": "door_open", "length": 0.5, "loop": false,
///    "tracks": [{"path": "Door", "property": "localEulerAngles.y", "keys": [[0, 0], [0.5, 90]]}],
///    "events": [{"time": 0.5, "operation": "OnDoorOpened", "argument": ""}]}
/// Keys are [time, value] pairs or {"time", "value"} objects, in time order.
class AnimationClipReader {
 public:
  /// The clip, or nullptr with problems naming `file` and the pointer of each bad value.
  static std::shared_ptr<const AnimationClip> Read(const nlohmann::json& doc, const std::string& file,
                                                   SceneProblems& problems);
  /// The clip as a document in the same format (round trip, tools).
  static nlohmann::json Write(const AnimationClip& clip);
};

}  // namespace eng
