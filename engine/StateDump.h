#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class Engine;
class SceneObject;

/// The whole state of a running engine as one JSON document, so a scene can be inspected from
/// outside and two runs compared byte for byte (`game --dump-state FILE` writes it after the last
/// frame). Headless: it needs no backend. Keys come in a fixed order, objects depth first in
/// sibling order, inactive ones too, so the same state always gives the same text.
///
///   format        "playhouse-state 1"
///   frame, time, unscaledTime, timeScale
///                 the engine's clocks (Time): frames run, game and real seconds, the time scale
///   screen        [width, height] in pixels
///   scene         the loaded scene {"name", "buildIndex", "path"}, null before the first load
///   process       process-wide state by section name (StateSections: what a higher layer such as
///                 the game registers, e.g. "game" with its locks, the object in the hand, its flags)
///   objects       every object: name, path, parent (path or null), siblingIndex, active (own),
///                 activeInHierarchy, tag, layer (number) and layerName (null when unnamed),
///                 localPosition / localRotation (Euler degrees) / localScale, position / rotation /
///                 scale in the world, sortingLayer and sortingOrder of its first renderer (null
///                 without one), and components: [{"type", "enabled", "fields"[, "live"]}]
///
/// `fields` holds every field the component registers in Fields(), written by the one scene-file
/// writer (JsonFieldWriter), so values read as in a scene file: references {"ref": path[, "type"]}
/// or null, assets as paths, enumerations by member name, colours "#rrggbbaa", layer masks as lists
/// of layer names. Vectors are arrays [x, y(, z)].
/// `live` (only where there is something to say) is what a component is doing now: an audio
/// source's isPlaying and lastStarted [{"clip", "volume", "frame"}] (its last four sounds), a
/// particle system's isPlaying, a renderer's worldBounds [minX, minY, maxX, maxY], and any
/// component's pendingWaits [{"kind": "seconds" | "realSeconds" | "frames" | "until" | "invoke",
/// "remaining"}] (seconds, or frames for "frames").
class StateDump {
 public:
  /// The whole document for `engine`.
  static nlohmann::ordered_json Build(Engine& engine);
  /// One object's entry (as in "objects", without its children); the object may be detached.
  static nlohmann::ordered_json Object(const SceneObject& object);
  /// Writes Build() as indented JSON; false with `error` set when the file cannot be written.
  static bool Write(Engine& engine, const std::string& path, std::string& error);
};

}  // namespace eng
