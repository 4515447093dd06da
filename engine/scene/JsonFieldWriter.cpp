/*
 * Visits a component's fields and turns each value into JSON. The overloads convert their value
 * and pass it to Put, which stores it under the field name or appends it to a list. Dump starts
 * from an empty object, while VisitList runs a second writer over an array and stores the finished
 * array under the list's name.
 */
#include "engine/scene/JsonFieldWriter.h"

#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"

namespace eng {

nlohmann::json JsonFieldWriter::Dump(const Component& c) {
  nlohmann::json out = nlohmann::json::object();
  JsonFieldWriter w(out);
  // Fields() is the one list of fields and is not const; this visitor only reads through it.
  const_cast<Component&>(c).Fields(w);
  return out;
}

void JsonFieldWriter::Put(const char* name, nlohmann::json value) {
  // Both conditions matter: an empty name on an object would become a key "", and only an array
  // can take push_back.
  if (name[0] == '\0' && out_.is_array())
    out_.push_back(std::move(value));
  else
    out_[name] = std::move(value);
}

void JsonFieldWriter::Visit(const char* name, Color& v) {
  // Clamping first keeps each channel at two hex digits; adding 0.5 rounds to nearest, so 0.5
  // gives 128, written "80".
  auto byte = [](float f) { return int(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  char hex[16];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", byte(v.r), byte(v.g), byte(v.b), byte(v.a));
  Put(name, hex);
}

void JsonFieldWriter::Visit(const char* name, LayerMask& v) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < 32; ++i)
    if (v.Contains(i)) {
      std::string n = Layers::LayerToName(i);
      if (!n.empty()) list.push_back(n);
    }
  Put(name, std::move(list));
}

void JsonFieldWriter::VisitRef(const char* name, RefBase& ref, const ComponentType*) {
  Object* o = ref.object();
  if (auto* so = dynamic_cast<SceneObject*>(o)) return Put(name, {{"ref", so->Path()}});
  // A component without an owning object has no path to write, so it falls through to null like an
  // empty reference.
  if (auto* c = dynamic_cast<Component*>(o); c && c->gameObject())
    return Put(name, {{"ref", c->gameObject()->Path()}, {"type", c->TypeName()}});
  Put(name, nullptr);
}

void JsonFieldWriter::VisitAsset(const char* name, AssetRefBase& asset) {
  if (asset.path().empty())
    Put(name, nullptr);
  else
    Put(name, asset.path());
}

void JsonFieldWriter::VisitEnum(const char* name, int& value, std::span<const char* const> names) {
  // A number outside the name table is written as it is, so the value still shows.
  if (value >= 0 && size_t(value) < names.size())
    Put(name, names[size_t(value)]);
  else
    Put(name, value);
}

void JsonFieldWriter::VisitList(const char* name, ListAccess& list) {
  nlohmann::json arr = nlohmann::json::array();
  JsonFieldWriter inner(arr);
  for (size_t i = 0, n = list.size(); i < n; ++i) list.element(i, inner);
  Put(name, std::move(arr));
}

}  // namespace eng
