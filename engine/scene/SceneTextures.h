#pragma once
#include <string>
#include <vector>

namespace eng {

class SceneManager;
struct SceneBuild;

/// The texture files the scene file at build index `buildIndex` can draw with (the sprites any field
/// of any component names, active or not, and those of the prefabs such fields name: what the
/// front end loads when the scene arrives), in file order without repeats, for loading them ahead of the
/// scene. Builds the file detached and throws the build away; empty for a scene built by code, an
/// unknown index or a file that does not build.
std::vector<std::string> TexturesOfScene(const SceneManager& scenes, int buildIndex);
/// The same for a build at hand (a scene made ready ahead, SceneManager::heldReady).
std::vector<std::string> TexturesOfBuild(const SceneBuild& build);

}  // namespace eng
