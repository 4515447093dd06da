/*
 * Turns live objects into JSON by recursing through their children. Tag, layer, active and enabled
 * are written only when they differ from the defaults tested here, and components and children
 * waiting for destruction are left out.
 */
#include "engine/scene/SceneWriter.h"

#include "engine/physics/Layers.h"
#include "engine/scene/JsonFieldWriter.h"

namespace eng {

nlohmann::json SceneWriter::DumpObject(const SceneObject& o) {
  nlohmann::json j = nlohmann::json::object();
  j["name"] = o.name;
  if (o.tag != "Untagged") j["tag"] = o.tag;
  if (o.layer != 0) {
    std::string layer = Layers::LayerToName(o.layer);
    // A layer without a name is written as its number, so it is not lost.
    if (layer.empty())
      j["layer"] = o.layer;
    else
      j["layer"] = layer;
  }
  if (!o.activeSelf()) j["active"] = false;
  Vec3 p = o.localPosition(), e = o.localEulerAngles(), s = o.localScale();
  j["position"] = {p.x, p.y, p.z};
  j["rotation"] = {e.x, e.y, e.z};
  j["scale"] = {s.x, s.y, s.z};
  nlohmann::json comps = nlohmann::json::array();
  for (const auto& c : o.components()) {
    if (c->pendingDestroy()) continue;
    nlohmann::json cj = JsonFieldWriter::Dump(*c);
    // Set after the field dump, so the type name wins over a field that is itself called "type".
    cj["type"] = c->TypeName();
    if (!c->enabled()) cj["enabled"] = false;
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  nlohmann::json children = nlohmann::json::array();
  for (const auto& c : o.children())
    if (!c->pendingDestroy()) children.push_back(DumpObject(*c));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

nlohmann::json SceneWriter::DumpScene(const std::vector<const SceneObject*>& roots) {
  nlohmann::json objects = nlohmann::json::array();
  for (const auto* r : roots) objects.push_back(DumpObject(*r));
  return {{"objects", std::move(objects)}};
}

}  // namespace eng
