/*
 * Fills a component's fields from a JSON object and gathers what is wrong with that JSON as
 * problems instead of stopping at the first. Read lets the component walk its own fields; each
 * visit fetches its value through Lookup, checks the JSON type, converts it and writes the field.
 * Lookup also notes the names asked for and the current JSON pointer, on which the error messages
 * and the closing search for unknown keys depend. References to other objects are only queued, and
 * list elements go back through the same visits under an empty name.
 */
#include "engine/scene/JsonFieldReader.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/data/JsonText.h"
#include "engine/data/NearestName.h"
#include "engine/physics/Layers.h"

namespace eng {
namespace {

std::vector<std::string> LayerNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 32; ++i) {
    std::string n = Layers::LayerToName(i);
    if (!n.empty()) names.push_back(n);
  }
  return names;
}

std::string Short(const nlohmann::json& j) { return JsonText::Short(j); }

}  // namespace

JsonFieldReader::JsonFieldReader(const nlohmann::json& fields, SceneProblem where, SceneObject* owner,
                                 SceneProblems& problems, std::vector<PendingRef>& refs)
    : fields_(fields), where_(std::move(where)), owner_(owner), problems_(problems), refs_(refs) {}

// The component must visit its fields before the scan: those visits fill used_ and known_, and a
// key outside used_ counts as unknown. Reserved keys are skipped here yet still offered as
// spelling suggestions.
void JsonFieldReader::Read(Component& c, const std::vector<std::string>& reserved) {
  c.Fields(*this);
  for (const auto& [key, value] : fields_.items()) {
    if (used_.count(key)) continue;
    bool isReserved = false;
    for (const auto& r : reserved) isReserved |= r == key;
    if (isReserved) continue;
    std::vector<std::string> candidates = known_;
    candidates.insert(candidates.end(), reserved.begin(), reserved.end());
    problems_.push_back(
        {where_.file, where_.pointer + "/" + JsonText::EscapeKey(key), where_.objectPath,
         std::string("unknown field '") + key + "' of " + c.TypeName() + DidYouMean(key, candidates)});
  }
}

// Null means the field is absent, and callers then return with the field's present value left in
// place. An empty name inside a list stands for the element on top of the stack; fieldName_ keeps
// the list's name so messages can cite it.
const nlohmann::json* JsonFieldReader::Lookup(const char* name) {
  if (!elements_.empty() && name[0] == '\0') {
    pointer_ = elements_.back().second;
    return elements_.back().first;
  }
  fieldName_ = name;
  // Recorded even when the JSON lacks the field, so a misspelt key can still be matched to it.
  known_.push_back(name);
  pointer_ = where_.pointer + "/" + JsonText::EscapeKey(name);
  auto it = fields_.find(name);
  if (it == fields_.end()) return nullptr;
  used_.insert(name);
  return &*it;
}

void JsonFieldReader::Problem(const std::string& message) {
  problems_.push_back({where_.file, pointer_, where_.objectPath, message});
}

void JsonFieldReader::Wrong(const char* name, const char* expected, const nlohmann::json& j) {
  std::string field = name[0] ? std::string("field '") + name + "'" : "an element of '" + fieldName_ + "'";
  Problem(field + " expects " + expected + ", not " + JsonText::TypeOf(j) + " " + Short(j));
}

// --- shared conversions ---------------------------------------------------------------------

bool JsonFieldReader::ReadFloat(const nlohmann::json& j, float& out, std::string& error) {
  return JsonText::ReadFloat(j, out, error);
}

bool JsonFieldReader::ReadInt(const nlohmann::json& j, int& out, std::string& error) {
  if (j.is_number_integer()) {
    // Unsigned numbers are compared as uint64_t: read as int64_t, 18446744073709551615 would turn
    // into -1 and pass the range test.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT_MAX)
                               : (j.get<int64_t>() > INT_MAX || j.get<int64_t>() < INT_MIN)) {
      error = "number " + Short(j) + " is out of range for an integer";
      return false;
    }
    out = int(j.get<int64_t>());
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A float with no fraction counts as an integer, so 3.0 gives 3 while 3.5 is refused. The
    // range test must precede the cast, since converting an out-of-range double to int is
    // undefined.
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) <= double(INT_MAX)) {
      out = int(d);
      return true;
    }
    error = std::isfinite(d) && std::abs(d) <= double(INT_MAX)
                ? "expects an integer, not " + Short(j)
                : "number " + Short(j) + " is out of range for an integer";
    return false;
  }
  error = "expects an integer";
  return false;
}

bool JsonFieldReader::ReadVec3(const nlohmann::json& j, Vec3& out, bool zOptional, std::string& error) {
  size_t minSize = zOptional ? 2 : 3;
  if (!j.is_array() || j.size() < minSize || j.size() > 3) {
    error = std::string(zOptional ? "expects [x, y] or [x, y, z]" : "expects [x, y, z]") + ", not " +
            (j.is_array() ? "a list of " + std::to_string(j.size())
                          : std::string(JsonText::TypeOf(j)) + " " + Short(j));
    return false;
  }
  // Starts from the current value so that a two-number list keeps z: [3, 4] over (1, 2, 5) gives
  // (3, 4, 5). Working on a copy also leaves out unchanged when a later component fails.
  Vec3 v = out;
  for (size_t i = 0; i < j.size(); ++i)
    if (!ReadFloat(j[i], v[int(i)], error)) {
      error = "component " + std::to_string(i) + " " + error;
      return false;
    }
  out = v;
  return true;
}

bool JsonFieldReader::ReadColor(const nlohmann::json& j, Color& out, std::string& error) {
  if (j.is_string()) {
    if (Color::FromHex(j.get<std::string>().c_str(), out)) return true;
    error = "expects a colour \"#rrggbb\" or \"#rrggbbaa\", not " + Short(j);
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha stays 1 unless a fourth number is given, so [1, 0, 0] is opaque red.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadFloat(j[i], c[i], error) || c[i] < 0 || c[i] > 1) {
        error = "colour components are numbers from 0 to 1";
        return false;
      }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  error = "expects a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]";
  return false;
}

bool JsonFieldReader::ReadLayer(const nlohmann::json& j, int& out, std::string& error) {
  if (j.is_string()) {
    std::string name = j.get<std::string>();
    int layer = Layers::NameToLayer(name);
    if (layer < 0) {
      error = "unknown layer '" + name + "'" + DidYouMean(name, LayerNames());
      return false;
    }
    out = layer;
    return true;
  }
  // A whole number from 0 to 31 is taken as the layer itself; any text ReadInt leaves in error is
  // replaced below.
  int n = 0;
  if (j.is_number() && ReadInt(j, n, error) && n >= 0 && n < 32) {
    out = n;
    return true;
  }
  error = "expects a layer name";
  return false;
}

// --- the visitor ----------------------------------------------------------------------------

void JsonFieldReader::Visit(const char* name, bool& v) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  if (!j->is_boolean()) return Wrong(name, "true or false", *j);
  v = j->get<bool>();
}

void JsonFieldReader::Visit(const char* name, int& v) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  std::string error;
  if (!j->is_number()) return Wrong(name, "an integer", *j);
  if (!ReadInt(*j, v, error))
    Problem((name[0] ? "field '" + fieldName_ + "' " : "an element of '" + fieldName_ + "' ") + error);
}

void JsonFieldReader::Visit(const char* name, float& v) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  std::string error;
  if (!j->is_number()) return Wrong(name, "a number", *j);
  if (!ReadFloat(*j, v, error))
    Problem((name[0] ? "field '" + fieldName_ + "' " : "an element of '" + fieldName_ + "' ") + error);
}

void JsonFieldReader::Visit(const char* name, std::string& v) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  if (!j->is_string()) return Wrong(name, "a string", *j);
  v = j->get<std::string>();
}

void JsonFieldReader::Visit(const char* name, Vec2& v) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  Vec3 v3{v.x, v.y, 0};
  std::string error;
  // Checked here because ReadVec3 with an optional z would also take three numbers, and the third
  // would be dropped silently.
  if (!j->is_array() || j->size() != 2) return Wrong(name, "[x, y]", *j);
  if (!ReadVec3(*j, v3, true, error)) return Problem("field '" + fieldName_ + "' " + error);
  v = {v3.x, v3.y};
}

void JsonFieldReader::Visit(const char* name, Vec3& v) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  std::string error;
  if (!j->is_array()) return Wrong(name, "[x, y] or [x, y, z]", *j);
  if (!ReadVec3(*j, v, true, error)) Problem("field '" + fieldName_ + "' " + error);
}

void JsonFieldReader::Visit(const char* name, Color& v) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  std::string error;
  if (!ReadColor(*j, v, error)) Problem("field '" + fieldName_ + "' " + error);
}

void JsonFieldReader::Visit(const char* name, LayerMask& v) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  if (!j->is_array()) return Wrong(name, "a list of layer names", *j);
  // Built from zero, so the list replaces the field's former mask rather than adding to it, and an
  // error midway leaves v as it was. Layers 1 and 3 give 2 | 8 = 10; an empty list gives 0.
  LayerMask mask{0};
  for (const auto& e : *j) {
    int layer = 0;
    std::string error;
    if (!e.is_string()) return Wrong(name, "a list of layer names", *j);
    if (!ReadLayer(e, layer, error)) return Problem("field '" + fieldName_ + "': " + error);
    mask.bits |= 1 << layer;
  }
  v = mask;
}

void JsonFieldReader::VisitRef(const char* name, RefBase& ref, const ComponentType* type) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  if (j->is_null()) {
    ref.Reset();
    return;
  }
  auto path = j->is_object() ? j->find("ref") : j->end();
  if (!j->is_object() || path == j->end() || !path->is_string())
    return Wrong(name, "a reference {\"ref\": \"/Path/To/Object\"}", *j);
  for (const auto& [key, _] : j->items())
    if (key != "ref" && key != "type")
      return Problem("unknown key '" + key + "' in a reference" + DidYouMean(key, {"ref", "type"}));
  std::string typeName;
  if (auto t = j->find("type"); t != j->end()) {
    if (!t->is_string()) return Problem("the 'type' of a reference is a component type name");
    typeName = t->get<std::string>();
  }
  // The target is not looked up here. The queue keeps the address of ref, so ref must not move
  // until the entry is resolved, and the place in the file, so a failure can still be reported
  // there.
  ref.Reset();
  refs_.push_back({&ref,
                   type,
                   path->get<std::string>(),
                   typeName,
                   owner_,
                   {where_.file, pointer_, where_.objectPath, ""}});
}

void JsonFieldReader::VisitAsset(const char* name, AssetRefBase& asset) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  // Null leaves the asset as it is, whereas VisitRef clears a null reference.
  if (j->is_null()) return;
  if (!j->is_string()) return Wrong(name, (std::string("a ") + asset.Kind() + " asset path").c_str(), *j);
  std::string path = j->get<std::string>();
  if (!AssetDatabase::IsSafePath(path))
    return Problem("asset path '" + path + "' must be relative to assets/ (no '..', not absolute)");
  SceneProblems inner;
  std::string siteError;
  bool ok;
  {
    AssetDatabase::ProblemScope scope(&inner, &siteError);
    ok = asset.Load(path);
  }
  if (ok) return;
  // A sound or a clip the scene can do without: it plays on (silence, the first frame).
  const std::string kind = asset.Kind();
  SceneProblems& sink = degraded_ && (kind == "clip" || kind == "anim") ? *degraded_ : problems_;
  // Problems found inside the asset say more than a plain "missing", so they are passed on in its
  // place.
  if (!inner.empty()) {
    sink.insert(sink.end(), inner.begin(), inner.end());
    return;
  }
  sink.push_back({where_.file, pointer_, where_.objectPath,
                  "missing " + kind + " '" + path + "'" + (siteError.empty() ? "" : ": " + siteError)});
}

// The stored value is the position in names, so their order must match the enum's numbering from
// 0. The match is exact, and an unknown string leaves value unchanged.
void JsonFieldReader::VisitEnum(const char* name, int& value, std::span<const char* const> names) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  std::vector<std::string> members(names.begin(), names.end());
  std::string list;
  for (const auto& m : members) list += (list.empty() ? "" : ", ") + m;
  if (!j->is_string()) return Wrong(name, ("one of " + list).c_str(), *j);
  std::string s = j->get<std::string>();
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i] == s) {
      value = int(i);
      return;
    }
  Problem("'" + s + "' is not a member of field '" + fieldName_ + "' (" + list + ")" +
          DidYouMean(s, members));
}

void JsonFieldReader::VisitList(const char* name, ListAccess& list) {
  const nlohmann::json* j = Lookup(name);
  if (!j) return;
  if (j->is_null()) {
    list.resize(0);
    return;
  }
  if (!j->is_array()) return Wrong(name, "a list [...]", *j);
  // Each element's Lookup overwrites pointer_, so the list's own path is copied first; the element
  // at index 2 of /clips then gets /clips/2.
  std::string base = pointer_;
  // Sized once before the elements are read: VisitRef queues element addresses, which a later
  // resize could invalidate.
  list.resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    // A stack, because an element may itself be a list: its own elements are pushed on top, and
    // popping them uncovers the outer one.
    elements_.push_back({&(*j)[i], base + "/" + std::to_string(i)});
    list.element(i, *this);
    elements_.pop_back();
  }
}

}  // namespace eng
