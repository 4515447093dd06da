#pragma once
#include <cstdint>
#include <vector>

namespace eng {
class Engine;
}

namespace eng::sdl {

/// Every texture the engine's objects can show (TextureIds ids, each once): the sprites named by
/// any field of any component on any object, active or not, and those of the prefabs such fields
/// name (and theirs in turn). What a scene load hands to TextureCache::Preload.
std::vector<uint32_t> SceneTextures(const Engine& engine);

}  // namespace eng::sdl
