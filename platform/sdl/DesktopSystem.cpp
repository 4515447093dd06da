/*
 * Passes system requests to the desktop, falling back on RecordingSystem so that a headless run
 * touches neither browser nor screen saver.
 */
#include "platform/sdl/DesktopSystem.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include "platform/sdl/UrlOpener.h"

namespace eng::sdl {

bool DesktopSystem::OpenUrl(std::string_view url) {
  if (headless_) return RecordingSystem::OpenUrl(url);
  if (!UrlOpener::Open(url)) return false;
  // Reached only after the opener succeeded, so failed attempts are not listed.
  opened.emplace_back(url);
  return true;
}

void DesktopSystem::SetScreenAwake(bool awake) {
  RecordingSystem::SetScreenAwake(awake);
  if (headless_) return;
  if (awake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

bool DesktopSystem::NetworkReachable() const {
#ifdef __EMSCRIPTEN__
  return false;  // a page has no interfaces to ask: the page's own system (platform/web) asks the browser
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    // Some entries carry no address and do not count. The loop stops at the first match; with
    // loopback alone the result is false.
    up = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
#endif
}

}  // namespace eng::sdl
