#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::sdl {

/// The `game` command line.
struct AppOptions {
  std::string scene;  // empty: the build list's first scene
  int width = 1280, height = 720;
  bool sizeGiven = false;
  bool fullscreen = false;
  bool headless = false;
  int frames = -1;  // -1: until the window closes (or the replay ends)
  std::string screenshot, record, replay, dumpState, dataDir;
  bool help = false, version = false;
  bool listScenes = false;   // print the shipped scenes of the build list and stop
  bool noDraw = false;       // headless only: simulate without drawing
  bool monkeyGiven = false;  // --monkey SEED: a seeded restless child plays
  unsigned long long monkeySeed = 0;
  bool seedGiven = false;  // --seed N: the random numbers' seed (else a fresh one from the system)
  uint32_t seed = 0;
  std::string promoUrl;  // --promo-url: the promotion list's address (overrides the build setting)
  bool promoUrlGiven = false;

  /// Parses argv[1..]; nullopt with `error` set (naming the bad argument) on anything unknown,
  /// a missing value or a value out of range.
  static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
  /// The --help text.
  static std::string Usage();
  /// The settings folder when --data-dir is not given: $XDG_DATA_HOME/playhouse, else
  /// ~/.local/share/playhouse; empty (settings in memory) when neither variable is set.
  static std::string DefaultDataDir();
  /// True for an http:// or https:// address with a host (no spaces or control characters).
  static bool IsWebAddress(const std::string& url);
};

}  // namespace eng::sdl
