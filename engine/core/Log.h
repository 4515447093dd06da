#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Severity of a debug log line.
enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

/// The debug log: plain lines, kept in memory so tests can assert them, echoed to stderr when asked.
class Log {
 public:
  /// Writes one plain line (the game's own debug lines use this).
  static void Info(std::string_view text);
  /// Writes a line the engine considers a problem; shipped scenes must run without any.
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  /// Every line written since the last Clear (bounded; the oldest lines drop first).
  static const std::vector<LogLine>& Lines();
  /// True when some line's text equals `text` exactly.
  static bool Contains(std::string_view text);
  /// Number of lines whose text equals `text`.
  static int Count(std::string_view text);
  /// Number of warnings and errors kept.
  static int ProblemCount();
  static void Clear();
  /// Echo every line to stderr (the game turns this on; tests leave it off).
  static void SetEcho(bool echo);

 private:
  static void Write(LogLevel level, std::string_view text);
};

/// The game's debug log, under the name its behaviours use.
struct Debug {
  static void Log(std::string_view text) { eng::Log::Info(text); }
};

}  // namespace eng
