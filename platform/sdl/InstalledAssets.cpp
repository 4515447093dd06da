/*
 * Finds the assets installed beside the running program and points the asset database at them,
 * except where the environment already names a folder.
 */
#include "platform/sdl/InstalledAssets.h"

#include <cstdlib>

#include "engine/assets/AssetDatabase.h"

namespace eng::sdl {

std::filesystem::path InstalledAssets::FolderFor(const std::filesystem::path& program) {
  if (program.empty()) return {};
  const std::filesystem::path share = program.parent_path().parent_path() / "share" / "playhouse";
  std::error_code ec;
  // Passing ec makes a missing path answer false instead of throwing.
  if (std::filesystem::is_directory(share / "assets" / "scenes", ec) &&
      std::filesystem::is_regular_file(share / "built" / "sprites.json", ec))
    return share;
  return {};
}

std::filesystem::path InstalledAssets::Use() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read, the empty path leads to the built-in folders.
  const std::filesystem::path share = ec ? std::filesystem::path() : FolderFor(program);
  if (share.empty()) return {};
  const char* src = std::getenv("PLAYHOUSE_ASSET_SOURCE_DIR");
  const char* built = std::getenv("PLAYHOUSE_ASSET_BUILD_DIR");
  // A variable set to empty text counts as unset.
  if (!(src && *src)) AssetDatabase::SetSourceDir(share / "assets");
  if (!(built && *built)) AssetDatabase::SetBuildDir(share / "built");
  return share;
}

}  // namespace eng::sdl
