#include "engine/render/TextureIds.h"

#include <deque>
#include <unordered_map>

namespace eng {

namespace {

struct Table {
  // Deque: the paths do not move as ids are added, so the map's views stay valid.
  std::deque<std::string> paths{std::string()};
  std::unordered_map<std::string_view, uint32_t> ids;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

uint32_t TextureIds::Of(std::string_view path) {
  if (path.empty()) return 0;
  Table& t = table();
  if (auto it = t.ids.find(path); it != t.ids.end()) return it->second;
  const auto id = static_cast<uint32_t>(t.paths.size());
  t.paths.emplace_back(path);
  t.ids.emplace(t.paths.back(), id);
  return id;
}

const std::string& TextureIds::Path(uint32_t id) {
  const Table& t = table();
  return id < t.paths.size() ? t.paths[id] : t.paths[0];
}

uint32_t TextureIds::end() { return static_cast<uint32_t>(table().paths.size()); }

}  // namespace eng
