#include "platform/web/WebSystem.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"

namespace eng::web {

namespace {

// clang-format off: JavaScript
EM_JS(void, PageOpenTab, (const char* url), {
  // noopener: the page opened gets no handle back to the game.
  window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

// clang-format off: JavaScript
EM_JS(void, PageQuit, (), {
  if (Module["onQuit"]) Module["onQuit"]();
});
// clang-format on

// clang-format off: JavaScript
EM_JS(void, PageScreenAwake, (int awake), {
  if (!navigator.wakeLock) return;
  if (awake && !Module.playhouseWakeLock) {
    navigator.wakeLock.request("screen").then(
        function(lock) { Module.playhouseWakeLock = lock; }, function(){});
  } else if (!awake && Module.playhouseWakeLock) {
    Module.playhouseWakeLock.release();
    Module.playhouseWakeLock = null;
  }
});
// clang-format on

// clang-format off: JavaScript
EM_JS(int, PageOnline, (), { return navigator.onLine ? 1 : 0; });

}  // namespace

bool WebSystem::OpenUrl(std::string_view url) {
  if (!IsAllowedUrl(url)) {
    Log::Warning("Refused to open a URL that is not a plain http or https address");
    return false;
  }
  const std::string text(url);
  PageOpenTab(text.c_str());
  opened.push_back(text);
  return true;
}

void WebSystem::Quit() { PageQuit(); }

void WebSystem::SetScreenAwake(bool awake) {
  RecordingSystem::SetScreenAwake(awake);
  PageScreenAwake(awake ? 1 : 0);
}

bool WebSystem::NetworkReachable() const { return PageOnline() != 0; }

}  // namespace eng::web
