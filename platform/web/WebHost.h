#pragma once
#include <functional>
#include <string>

#include "platform/sdl/AppOptions.h"
#include "platform/sdl/GameRunner.h"

namespace eng::web {

/// Runs the game in the page: starts the run (GameRunner::Start) and hands each frame to the
/// browser (one per animation frame) instead of looping; returns at once (0) when it started,
/// else the exit code. Between frames it keeps the data folder (an IndexedDB file system the page
/// mounted and read before main) written back whenever a file in it changed, so the settings
/// and the consent survive a reload. For the page (and its tests) it exports
/// playhouse_state() (the state dump as JSON text), playhouse_info() (frames, sizes, renderer),
/// playhouse_frame_times() (the CPU time of each frame since the last call), playhouse_where(name)
/// (an object's screen point), playhouse_goto(scene), playhouse_back() (the back key, for the
/// browser's back gesture) and playhouse_picture_means(file) (a picture as the game decodes it
/// itself, for the test of the page's decoder workers).
int RunInPage(sdl::AppOptions options, sdl::GameHooks hooks);

/// How playhouse_goto changes the scene: as the game's doors do (through its loading screen).
/// Without one it loads the scene straight away.
void SetSceneChanger(std::function<void(const std::string& scene)> change);

}  // namespace eng::web
