#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/data/SceneProblem.h"

namespace eng {

/// Reading of the engine's JSON files (scenes, prefabs, clips, manifests): // and /* */ comments
/// allowed, bounded size and nesting, and errors that name the line and column.
class JsonText {
 public:
  /// Largest file read (bigger ones are refused, not truncated).
  static constexpr size_t kMaxBytes = 16u << 20;
  /// Deepest nesting of arrays and objects accepted.
  static constexpr int kMaxDepth = 96;

  /// Parses `text`; on failure appends one problem naming `file` and returns false.
  static bool Parse(std::string_view text, const std::string& file, nlohmann::json& out,
                    SceneProblems& problems);
  /// Reads and parses the file at `path`; problems name it as `file`.
  static bool ReadFile(const std::filesystem::path& path, const std::string& file, nlohmann::json& out,
                       SceneProblems& problems);
  /// Escapes a key for use in a JSON pointer ("~" and "/").
  static std::string EscapeKey(std::string_view key);
  /// A short description of a value's type for error messages ("a string", "an array", ...).
  static const char* TypeOf(const nlohmann::json& v);
  /// A value as JSON text, cut to about 40 characters, for error messages.
  static std::string Short(const nlohmann::json& v);
  /// A finite number that fits a float; false with `error` set ("expects a number", "number 1e99
  /// is out of range") otherwise.
  static bool ReadFloat(const nlohmann::json& j, float& out, std::string& error);
};

}  // namespace eng
