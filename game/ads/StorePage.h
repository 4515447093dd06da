#pragma once
#include <functional>
#include <optional>
#include <string>

namespace game {

/// Addresses that leave the game for an app's store page, and the one way they are opened.
class StorePage {
 public:
  /// Web address of the store's app-details page (a build setting, PLAYHOUSE_STORE_PAGE).
  static std::string prefix;
  /// True for a package id: 1 to 255 letters, digits, dots and underscores, not starting with a dot.
  static bool IsPackageId(const std::string& id);
  /// The checked store address for `packageId` (URL-encoded after `prefix`); nullopt, with a debug
  /// line, when it is not a package id.
  static std::optional<std::string> AddressFor(const std::string& packageId);
  /// Hands `url` to the installed opener (the platform's browser launcher; never a shell).
  /// Without one, or when the opener refuses, writes a debug line and returns false.
  using Opener = std::function<bool(const std::string& url)>;
  static void SetOpener(Opener opener);
  static bool Open(const std::string& url);
};

}  // namespace game
