#pragma once
#include <string>
#include <string_view>

namespace eng::sdl {

/// Opens web pages in the desktop's browser without a shell: the URL goes to xdg-open as one
/// argument of execvp, so nothing in it is ever interpreted. Only http and https are allowed.
class UrlOpener {
 public:
  /// True for an http(s) URL with a host and no spaces or control characters (at most 2048 bytes).
  static bool IsAllowed(std::string_view url);
  /// Starts the opener for an allowed URL and returns at once (the child is not waited for);
  /// false, with a log line, when the URL is refused or the process cannot start.
  static bool Open(std::string_view url);
  /// The program run with the URL as its only argument (default "xdg-open", found on PATH).
  static void SetProgram(std::string program);
  static const std::string& program();
};

}  // namespace eng::sdl
