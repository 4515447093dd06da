#pragma once
#include <cstdint>
#include <vector>

namespace eng {
class Engine;
struct DrawList;
}  // namespace eng

namespace eng::sdl {

/// Every texture the engine's objects can show (TextureIds ids, each once): the sprites named by
/// any field of any component on any object, active or not, and those of the prefabs such fields
/// name (and theirs in turn). What a scene load hands to TextureCache::Preload.
std::vector<uint32_t> SceneTextures(const Engine& engine);

class TextureCache;
/// What the front end does in the frame a scene has arrived, before it draws `list` (that frame's
/// draw list) at `pixelHeight`: the density for the new view, every texture the scene can show
/// loaded (on worker threads), and the textures of the scene left behind marked to go over the
/// next frames (TextureCache::KeepOnlyLater, LetGoSome), but for those the engine has asked to
/// have ready (RenderSystem::WarmTextures); the next draw makes the resized
/// and turned copies it needs at once (TextureCache::MakeCopiesInNextFrame).
void ReadyTexturesForNewScene(TextureCache& textures, Engine& engine, const DrawList& list, int pixelHeight);

}  // namespace eng::sdl
