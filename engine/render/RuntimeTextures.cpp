#include "engine/render/RuntimeTextures.h"

#include <unordered_map>

namespace eng {

namespace {
struct Store {
  std::unordered_map<std::string, std::shared_ptr<const net::Image>> images;
  uint64_t next = 1;
};
// Keys stay unique for the whole process (the backend's texture cache may outlive an engine),
// so the store is not reset with the engine.
Store& S() {
  static Store s;
  return s;
}
}  // namespace

std::string RuntimeTextures::Add(const std::string& name, std::shared_ptr<const net::Image> image) {
  std::string key = std::string(kPrefix) + name + "#" + std::to_string(S().next++);
  S().images[key] = std::move(image);
  return key;
}

std::shared_ptr<const net::Image> RuntimeTextures::Find(const std::string& key) {
  auto it = S().images.find(key);
  return it == S().images.end() ? nullptr : it->second;
}

void RuntimeTextures::Remove(const std::string& key) { S().images.erase(key); }

size_t RuntimeTextures::size() { return S().images.size(); }

}  // namespace eng
