/*
 * Turns the engine's live objects into JSON and writes it to a file. Objects go depth first into
 * one flat array, each naming its parent by path, and every component's fields are filled in by a
 * visitor. That visitor keeps a stack of open JSON containers, so nested lists land in the right
 * place. The JSON type keeps insertion order, so the order of assignments here is the order of
 * keys in the output.
 */
#include "platform/sdl/StateDump.h"

#include <fstream>
#include <vector>

#include "engine/core/Component.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Renderer.h"

namespace eng::sdl {

namespace {

using Json = nlohmann::ordered_json;

Json Array(Vec2 v) { return Json::array({v.x, v.y}); }
Json Array(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

/// Writes each visited field into a JSON object; list elements (empty names) go into an array.
class JsonFieldWriter : public FieldVisitor {
 public:
  // Holds a pointer to `root`, which must outlive the writer and stays at the bottom of the stack.
  explicit JsonFieldWriter(Json& root) { stack_.push_back(&root); }

  void Visit(const char* name, bool& v) override { Put(name, v); }
  void Visit(const char* name, int& v) override { Put(name, v); }
  // NaN and infinity appear as null in the dumped text, as JSON has no number for them.
  void Visit(const char* name, float& v) override { Put(name, v); }
  void Visit(const char* name, std::string& v) override { Put(name, v); }
  void Visit(const char* name, Vec2& v) override { Put(name, Array(v)); }
  void Visit(const char* name, Vec3& v) override { Put(name, Array(v)); }
  void Visit(const char* name, Color& v) override { Put(name, Json::array({v.r, v.g, v.b, v.a})); }
  void Visit(const char* name, LayerMask& v) override { Put(name, v.bits); }
  // An object is written as its path, a component as its owner's path plus type name. An empty
  // reference fails both casts and becomes null.
  void VisitRef(const char* name, RefBase& ref, const ComponentType*) override {
    Object* target = ref.object();
    if (auto* obj = dynamic_cast<SceneObject*>(target)) {
      Put(name, obj->Path());
    } else if (auto* comp = dynamic_cast<Component*>(target)) {
      Json j;
      j["object"] = comp->gameObject() ? Json(comp->gameObject()->Path()) : Json(nullptr);
      j["type"] = comp->TypeName();
      Put(name, std::move(j));
    } else {
      Put(name, nullptr);
    }
  }
  void VisitAsset(const char* name, AssetRefBase& asset) override {
    Put(name, asset.path().empty() ? Json(nullptr) : Json(asset.path()));
  }
  // With two names, value 1 gives the second name, while -1 or 2 is kept as a plain number instead
  // of indexing past the names.
  void VisitEnum(const char* name, int& value, std::span<const char* const> names) override {
    if (value >= 0 && static_cast<size_t>(value) < names.size()) Put(name, names[static_cast<size_t>(value)]);
    else Put(name, value);
  }
  void VisitList(const char* name, ListAccess& list) override {
    Json arr = Json::array();
    stack_.push_back(&arr);
    for (size_t i = 0, n = list.size(); i < n; ++i) list.element(i, *this);
    // Pop before `Put`, so the finished array goes into its parent container and not into itself,
    // and no pointer to the local `arr` is left behind.
    stack_.pop_back();
    Put(name, std::move(arr));
  }

 private:
  void Put(const char* name, Json value) {
    Json& top = *stack_.back();
    // Inside a list the name is ignored. In an object, a repeated name overwrites the earlier
    // value.
    if (top.is_array()) top.push_back(std::move(value));
    else top[name] = std::move(value);
  }
  std::vector<Json*> stack_;
};

void DumpObject(SceneObject& o, Json& out) {
  Json j;
  j["path"] = o.Path();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["position"] = Array(o.position());
  j["parent"] = o.parent() ? Json(o.parent()->Path()) : Json(nullptr);
  const Renderer* renderer = nullptr;
  // The first renderer found supplies the sorting values; with none, the last failed cast leaves
  // the pointer null.
  for (const auto& c : o.components())
    if ((renderer = dynamic_cast<const Renderer*>(c.get()))) break;
  j["sortingLayer"] = renderer ? Json(renderer->sortingLayerName) : Json(nullptr);
  j["sortingOrder"] = renderer ? Json(renderer->sortingOrder) : Json(nullptr);
  Json comps = Json::array();
  for (const auto& c : o.components()) {
    Json cj;
    cj["type"] = c->TypeName();
    cj["enabled"] = c->enabled();
    cj["fields"] = StateDump::Fields(*c);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  // Added before the recursion, so a parent always precedes its children in `out`.
  out.push_back(std::move(j));
  for (const auto& child : o.children()) DumpObject(*child, out);
}

}  // namespace

Json StateDump::Fields(Component& component) {
  // Starts as an object so that a component without fields gives {} and not null.
  Json fields = Json::object();
  JsonFieldWriter writer(fields);
  component.Fields(writer);
  return fields;
}

Json StateDump::Build(Engine& engine) {
  Json root;
  root["frame"] = Time::frameCount();
  root["time"] = Time::time();
  root["screen"] = Json::array({engine.screenWidth(), engine.screenHeight()});
  Json objects = Json::array();
  for (const auto& r : engine.roots()) DumpObject(*r, objects);
  root["objects"] = std::move(objects);
  return root;
}

bool StateDump::Write(Engine& engine, const std::string& path, std::string& error) {
  // Opening truncates, so any earlier content is gone before the state is built.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  f << Build(engine).dump(2) << '\n';
  // Writes are buffered, so a failure such as a full disk may only show after the flush.
  f.flush();
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace eng::sdl
