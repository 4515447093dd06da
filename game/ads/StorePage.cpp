/*
 * Builds store addresses from package ids and passes addresses to a browser opener supplied by the
 * platform. AddressFor checks the id before joining it to the prefix, and Open reports failure
 * through the log and its return value. The prefix goes back to the build setting on an engine
 * reset.
 */
#include "game/ads/StorePage.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/net/Http.h"

#ifndef PLAYHOUSE_STORE_PAGE
#define PLAYHOUSE_STORE_PAGE "https://play.google.com/store/apps/details?id="
#endif

namespace game {

std::string StorePage::prefix = PLAYHOUSE_STORE_PAGE;

namespace {
// A function-local static is constructed on first use, so SetOpener works even when called during
// static initialisation.
StorePage::Opener& CurrentOpener() {
  static StorePage::Opener opener;
  return opener;
}
// The opener is the platform's, installed once per process; a fresh engine keeps it.
eng::OnReset g_reset([] { StorePage::prefix = PLAYHOUSE_STORE_PAGE; });
}  // namespace

bool StorePage::IsPackageId(const std::string& id) {
  if (id.empty() || id.size() > 255 || id[0] == '.') return false;
  // The unsigned type matters: isalnum is undefined for negative values, which a plain char may
  // hold for a non-ASCII byte.
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '.' && c != '_') return false;
  return true;
}

std::optional<std::string> StorePage::AddressFor(const std::string& packageId) {
  if (!IsPackageId(packageId)) {
    eng::Debug::Log("StorePage: \"" + packageId.substr(0, 80) +
                    "\" is not a package id; no store page opened");
    return std::nullopt;
  }
  return prefix + eng::net::UrlEncode(packageId);
}

void StorePage::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

bool StorePage::Open(const std::string& url) {
  if (!CurrentOpener()) {
    eng::Debug::Log("StorePage: no URL opener installed; not opened: " + url);
    return false;
  }
  if (!CurrentOpener()(url)) {
    eng::Debug::Log("StorePage: the opener refused " + url);
    return false;
  }
  return true;
}

}  // namespace game
