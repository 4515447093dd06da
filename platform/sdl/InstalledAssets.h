#pragma once
#include <filesystem>
#include <string>

namespace eng::sdl {

/// The installed game (cmake --install, the .deb) reads its assets from beside its program:
/// <prefix>/bin/playhouse takes <prefix>/share/playhouse/assets (scenes, prefabs, sounds) and
/// <prefix>/share/playhouse/built (the pictures and their manifest). A program run from the build
/// tree keeps the folders it was built with; PLAYHOUSE_ASSET_SOURCE_DIR and
/// PLAYHOUSE_ASSET_BUILD_DIR in the environment win over both.
class InstalledAssets {
 public:
  /// The share/playhouse folder for the program at `program` (empty when there is none).
  static std::filesystem::path FolderFor(const std::filesystem::path& program);
  /// Points the asset database at the installed folders when this program is an installed one;
  /// returns the folder used (empty: the built-in folders stay).
  static std::filesystem::path Use();
};

}  // namespace eng::sdl
