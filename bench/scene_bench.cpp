// Scene loading: a 2,000-object scene read, built and placed; the sprite manifest and every
// shipped animation clip and sound read from disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SpriteManifest.h"
#include "engine/scene/SceneLoader.h"

namespace {

// 100 shelves of 19 items (a sprite, a collider, some with a reference to their shelf) = 2,000 objects.
std::string BigScene() {
  std::string s = "{\"objects\": [";
  for (int shelf = 0; shelf < 100; ++shelf) {
    if (shelf) s += ",";
    s += "{\"name\": \"Shelf" + std::to_string(shelf) + "\", \"position\": [" + std::to_string(shelf % 10) +
         ", " + std::to_string(shelf / 10) +
         "], \"components\": [{\"type\": \"AudioSource\", \"playOnAwake\": false, "
         "\"clip\": \"sounds/placed_shelf.wav\"}], \"children\": [";
    for (int item = 0; item < 19; ++item) {
      if (item) s += ",";
      s += "{\"name\": \"Item" + std::to_string(item) + "\", \"position\": [0, " +
           std::to_string(item * 0.1) +
           "], \"rotation\": 3, \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": "
           "\"art/kitchen/cup\", "
           "\"sortingOrder\": " +
           std::to_string(item) + "}, {\"type\": \"BoxCollider2D\", \"size\": [0.5, 0.5]}";
      if (item % 4 == 0)
        s += ", {\"type\": \"PlaySoundOnEvent\", \"operation\": \"Drop\", \"source\": {\"ref\": \"..\", "
             "\"type\": \"AudioSource\"}}";
      s += "]}";
    }
    s += "]}";
  }
  return s + "]}";
}

void BM_LoadAndInstantiate2000(benchmark::State& state) {
  const std::string text = BigScene();
  eng::Engine engine;
  eng::AssetDatabase::Manifest();  // the manifest is read once per run of the game, measured below
  for (auto _ : state) {
    eng::SceneBuild build = eng::SceneLoader::BuildText(text, "big.json");
    if (!build.ok()) {
      state.SkipWithError(build.problems.front().ToString().c_str());
      return;
    }
    engine.ClearScene();
    for (auto& root : build.roots) engine.Adopt(std::move(root));
    engine.Step(1.0f / 60);  // the awake / enable / start pass of every new object
  }
  state.counters["objects"] = 2000;
}
BENCHMARK(BM_LoadAndInstantiate2000)->Unit(benchmark::kMillisecond);

void BM_ManifestAndAllClips(benchmark::State& state) {
  namespace fs = std::filesystem;
  size_t count = 0;
  for (auto _ : state) {
    eng::AssetDatabase::ClearCache();
    count = eng::AssetDatabase::Manifest().size();
    for (const char* folder : {"anims", "sounds"}) {
      for (const auto& e : fs::directory_iterator(eng::AssetDatabase::SourceDir() / folder)) {
        std::string path = std::string(folder) + "/" + e.path().filename().string();
        bool ok = e.path().extension() == ".json"  ? eng::AssetDatabase::LoadAnim(path) != nullptr
                  : e.path().extension() == ".wav" ? eng::AssetDatabase::LoadClip(path) != nullptr
                                                   : true;
        if (!ok) {
          state.SkipWithError(("cannot load " + path).c_str());
          return;
        }
        ++count;
      }
    }
  }
  state.counters["assets"] = double(count);
}
BENCHMARK(BM_ManifestAndAllClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
