#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
class Component;
}

namespace eng::sdl {

/// The scene's state as JSON, for inspection and for comparing runs: every object (depth first,
/// inactive ones too) with its path, active flags, world position, parent, sorting layer and order
/// (of its first renderer), and each component's registered fields read through Fields().
class StateDump {
 public:
  /// The whole scene of `engine`.
  static nlohmann::ordered_json Build(Engine& engine);
  /// One component's registered fields, by name (references as object paths, assets as paths,
  /// enumerations by member name).
  static nlohmann::ordered_json Fields(Component& component);
  /// Writes Build() as indented JSON; false with `error` set when the file cannot be written.
  static bool Write(Engine& engine, const std::string& path, std::string& error);
};

}  // namespace eng::sdl
