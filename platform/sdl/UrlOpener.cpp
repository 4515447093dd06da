/*
 * Hands an accepted web address to an outside program through two forks and an execvp. Open copies
 * the address and the program name, then judges the launch by the exit status of the first child,
 * which lives only long enough to fork again.
 */
#include "platform/sdl/UrlOpener.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/services/SystemService.h"

namespace eng::sdl {

namespace {

std::string& Program() {
  static std::string program = "xdg-open";
  return program;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) { return IsAllowedUrl(url); }

void UrlOpener::SetProgram(std::string program) { Program() = std::move(program); }

const std::string& UrlOpener::program() { return Program(); }

bool UrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    Log::Warning("Refused to open a URL that is not a plain http or https address");
    return false;
  }
  // Copied before forking because argv needs writable, null-terminated buffers, and a string_view
  // promises no terminator.
  std::string arg(url);
  std::string prog = Program();
  // Double fork: the opener is adopted by init, so no zombie is left and we never wait on it.
  pid_t child = fork();
  if (child < 0) {
    Log::Warning("Cannot open the URL: fork failed");
    return false;
  }
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      char* argv[] = {prog.data(), arg.data(), nullptr};
      execvp(argv[0], argv);
      // Reached only if execvp fails; _exit skips the atexit handlers and stdio buffers inherited
      // from the parent.
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::Warning("Cannot open the URL: the opener did not start");
    return false;
  }
  return true;
}

}  // namespace eng::sdl
