/*
 * Keeps log lines in one process-wide list that writes append to and the counting queries scan in
 * full.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
constexpr size_t kMaxLines = 20000;
std::vector<LogLine>& Store() {
  static std::vector<LogLine> lines;
  return lines;
}
bool g_echo = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& lines = Store();
  // At 20000 lines the oldest 5000 go in one block, so the costly shift of the rest comes once per
  // 5000 writes, not on each.
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 4);
  lines.push_back({level, std::string(text)});
  if (g_echo) {
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
// Hands out the live list: a later write or Clear can invalidate iterators into it.
const std::vector<LogLine>& Log::Lines() { return Store(); }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

int Log::Count(std::string_view text) {
  int n = 0;
  for (const auto& l : Store()) n += l.text == text ? 1 : 0;
  return n;
}

int Log::ProblemCount() {
  int n = 0;
  for (const auto& l : Store()) n += l.level != LogLevel::Info ? 1 : 0;
  return n;
}

void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { g_echo = echo; }

}  // namespace eng
