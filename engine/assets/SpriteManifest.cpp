/*
 * Turns a parsed manifest document into shared sprites that are looked up by key. Parse replaces
 * the whole map and judges each entry on its own: the first bad value drops that entry with one
 * problem, and the others still load. A false result can therefore go with a manifest that is
 * partly filled.
 */
#include "engine/assets/SpriteManifest.h"

#include <cmath>

#include "engine/data/JsonText.h"

namespace eng {
namespace {

// On failure out may be partly written. The 1e7 limit also keeps the later conversion of pixel
// sizes to int in range.
bool Numbers(const nlohmann::json& v, size_t n, float* out) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    double d = v[i].get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e7) return false;
    out[i] = float(d);
  }
  return true;
}

}  // namespace

bool SpriteManifest::Parse(const nlohmann::json& doc, const std::string& file, SceneProblems& problems) {
  sprites_.clear();
  const nlohmann::json* entries = &doc;
  // Entries may sit at the top level or under "sprites"; ptr below gets the matching prefix.
  if (doc.is_object() && doc.contains("sprites")) entries = &doc["sprites"];
  if (!entries->is_object()) {
    problems.push_back({file, "", "", "the manifest must be an object of sprites"});
    return false;
  }
  // The caller's list may already hold problems, so success is judged by whether it grew.
  size_t before = problems.size();
  for (const auto& item : entries->items()) {
    // Named copies, not structured bindings: the lambda below captures them.
    const std::string key = item.key();
    const nlohmann::json& e = item.value();
    std::string ptr = (entries == &doc ? "" : "/sprites") + ("/" + JsonText::EscapeKey(key));
    auto bad = [&](const std::string& what) {
      problems.push_back({file, ptr, "", "sprite '" + key + "': " + what});
    };
    if (!e.is_object()) {
      bad("expected an object");
      continue;
    }
    auto s = std::make_shared<Sprite>();
    s->name = key;
    if (e.contains("texture")) {
      if (!e["texture"].is_string()) {
        bad("texture must be a string");
        continue;
      }
      s->texture = e["texture"].get<std::string>();
    }
    // One buffer serves all the fields, so each is copied out before the next is read.
    float v[4];
    if (!e.contains("size") || !Numbers(e["size"], 2, v) || v[0] < 0 || v[1] < 0) {
      bad("size must be [w, h] in world units");
      continue;
    }
    s->size = {v[0], v[1]};
    if (e.contains("pivot")) {
      if (!Numbers(e["pivot"], 2, v)) {
        bad("pivot must be [x, y]");
        continue;
      }
      s->pivot = {v[0], v[1]};
    }
    if (e.contains("border")) {
      if (!Numbers(e["border"], 4, v)) {
        bad("border must be [left, bottom, right, top]");
        continue;
      }
      s->borderLeft = v[0];
      s->borderBottom = v[1];
      s->borderRight = v[2];
      s->borderTop = v[3];
    }
    if (e.contains("pixels")) {
      if (!Numbers(e["pixels"], 2, v) || v[0] < 0 || v[1] < 0) {
        bad("pixels must be [w, h]");
        continue;
      }
      s->pixelWidth = int(v[0]);
      s->pixelHeight = int(v[1]);
    }
    // Reached only when every field present has passed, so no half-read sprite gets into the map.
    sprites_[key] = std::move(s);
  }
  return problems.size() == before;
}

std::shared_ptr<const Sprite> SpriteManifest::Find(const std::string& key) const {
  auto it = sprites_.find(key);
  return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteManifest::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(sprites_.size());
  for (const auto& [k, _] : sprites_) keys.push_back(k);
  return keys;
}

}  // namespace eng
