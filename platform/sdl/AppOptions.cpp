/*
 * Turns the command line into an AppOptions value and holds the helpers for its defaults and
 * checks. Parse walks the arguments once, filling a local object that is returned only if every
 * argument and the final combination checks pass. The first problem ends parsing with a message in
 * `error`. Nothing is acted on here: help, version and the rest are only recorded as flags for the
 * caller.
 */
#include "platform/sdl/AppOptions.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace eng::sdl {

namespace {

// The whole string must be the number: "12px" stops at 'p', so the end pointer test fails. Empty
// text, a leading space or plus sign, and values too large for int fail too. A minus sign is
// accepted, so callers check the range themselves.
bool ParseInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::string AppOptions::Usage() {
  return "Usage: game [options]\n"
         "Plays the game in a window, starting at the first scene of the build list.\n"
         "\n"
         "  --scene NAME        start in this scene instead\n"
         "  --size WxH          window (or headless image) size in pixels, default 1280x720\n"
         "  --fullscreen        start fullscreen (F11 toggles it)\n"
         "  --headless          no window and no sound: offscreen software rendering,\n"
         "                      fixed 1/60 s frames (deterministic)\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write the last frame as a PNG\n"
         "  --record FILE       write the input events, stamped with their frames\n"
         "  --replay FILE       play input events back from a recording\n"
         "  --dump-state FILE   write the whole state (clocks, scene, process-wide state, every\n"
         "                      object with all its components' fields) as JSON at the end\n"
         "  --monkey SEED       a seeded restless child plays (taps, drags, buttons, the back\n"
         "                      key) and the run fails (exit 3) at the first broken rule; with\n"
         "                      --replay it only watches and checks (default 3600 frames)\n"
         "  --no-draw           with --headless: simulate only, draw nothing\n"
         "  --seed N            the random numbers' seed (default: a fresh one from the system;\n"
         "                      a recording keeps it and its replay uses it; --monkey SEED\n"
         "                      seeds them with SEED)\n"
         "  --list-scenes       print the names of the scenes shipped so far and stop\n"
         "  --data-dir DIR      folder of the settings store\n"
         "                      (default $XDG_DATA_HOME/playhouse or ~/.local/share/playhouse)\n"
         "  --promo-url URL     address of the promotion list (http or https; default: the build's)\n"
         "  --help              show this text\n"
         "  --version           show the version\n";
}

std::string AppOptions::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute path counts; a relative or empty XDG_DATA_HOME falls through to HOME, which
  // is held to the same test.
  if (xdg && *xdg == '/') return std::string(xdg) + "/playhouse";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.local/share/playhouse";
  return {};
}

bool AppOptions::IsWebAddress(const std::string& url) {
  auto after = [&](const char* scheme) -> std::string {
    const size_t n = std::strlen(scheme);
    if (url.size() <= n) return {};
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return {};
    return url.substr(n);
  };
  std::string rest = after("https://");
  if (rest.empty()) rest = after("http://");
  if (rest.empty() || rest[0] == '/' || rest[0] == ':' || rest[0] == '?' || rest[0] == '#') return false;
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7f) return false;  // no spaces, controls or raw non-ASCII bytes
  return true;
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and advances i past it, so the loop does not read the value as an
    // option. `a` still refers to the option itself, which lets later messages name it. An empty
    // value counts as missing.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--size") {
      std::string v;
      if (!value(v)) return std::nullopt;
      // Splits at the first 'x': "1280x720" gives "1280" and "720". A second 'x' lands in the
      // height, which then fails to parse. The missing 'x' test comes first because the substrings
      // rely on a real position.
      size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384) {
        error = "--size wants WIDTHxHEIGHT from 16 to 16384, got \"" + v + "\"";
        return std::nullopt;
      }
      // Stored only after both numbers pass. sizeGiven lets the caller tell an explicit 1280x720
      // from the default.
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else if (a == "--frames") {
      std::string v;
      if (!value(v)) return std::nullopt;
      // ParseInt may already have written to o.frames when the range test fails, which is harmless
      // because o is then dropped. The default of -1 cannot be typed in.
      if (!ParseInt(v, o.frames) || o.frames < 1) {
        error = "--frames wants a whole number of at least 1, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.record)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replay)) return std::nullopt;
    } else if (a == "--dump-state") {
      if (!value(o.dumpState)) return std::nullopt;
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--no-draw") {
      o.noDraw = true;
    } else if (a == "--monkey") {
      std::string v;
      if (!value(v)) return std::nullopt;
      // The target is unsigned, so a minus sign is refused. Zero is a valid seed, which is why
      // monkeyGiven is kept apart from the value.
      auto r = std::from_chars(v.data(), v.data() + v.size(), o.monkeySeed);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
        error = "--monkey wants a whole number as its seed, got \"" + v + "\"";
        return std::nullopt;
      }
      o.monkeyGiven = true;
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return std::nullopt;
      // The 32-bit target sets the upper limit: 4294967296 is reported as out of range by
      // from_chars itself.
      auto r = std::from_chars(v.data(), v.data() + v.size(), o.seed);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
        error = "--seed wants a whole number from 0 to 4294967295, got \"" + v + "\"";
        return std::nullopt;
      }
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--promo-url") {
      if (!value(o.promoUrl)) return std::nullopt;
      if (!IsWebAddress(o.promoUrl)) {
        error = "--promo-url takes an http:// or https:// address, got \"" + o.promoUrl + "\"";
        return std::nullopt;
      }
      o.promoUrlGiven = true;
    } else {
      error = "unknown option \"" + a + "\" (try --help)";
      return std::nullopt;
    }
  }
  // Combinations are checked after the loop so the order of options does not matter: "--no-draw
  // --headless" is as good as the reverse.
  if (o.noDraw && !o.headless) {
    error = "--no-draw needs --headless";
    return std::nullopt;
  }
  if (o.noDraw && !o.screenshot.empty()) {
    error = "--no-draw draws nothing to take a --screenshot of";
    return std::nullopt;
  }
  return o;
}

}  // namespace eng::sdl
