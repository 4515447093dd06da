#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/data/SceneProblem.h"
#include "engine/physics/LayerMask.h"

namespace eng {

/// A reference read from a file, resolved once the whole tree exists.
struct PendingRef {
  RefBase* ref = nullptr;
  const ComponentType* fieldType = nullptr;  // nullptr: the field holds a scene object
  std::string path;                          // "/Kitchen/Table/Area", "./P0", "../Lid"
  std::string typeName;                      // the file's "type", may be empty
  SceneObject* from = nullptr;               // the object whose component holds the field
  SceneProblem where;                        // file, pointer and object path of the reference
};

/// Reads a component's fields from one JSON object through the component's own Fields(): values
/// are converted and checked, assets load at once, references are queued for later resolution,
/// and keys that name no field are reported with the nearest field name.
class JsonFieldReader : public FieldVisitor {
 public:
  /// `where` gives the file, the pointer of `fields` and the object path for problems.
  JsonFieldReader(const nlohmann::json& fields, SceneProblem where, SceneObject* owner,
                  SceneProblems& problems, std::vector<PendingRef>& refs);
  /// Sounds and animation clips that fail to load go here instead of the problems: the scene plays
  /// without them (silence, the first frame), like a missing picture.
  void SetDegradedSink(SceneProblems* degraded) { degraded_ = degraded; }
  /// Reads every present field of `c`; then reports unknown keys (`reserved` keys are allowed).
  void Read(Component& c, const std::vector<std::string>& reserved);

  void Visit(const char* name, bool& v) override;
  void Visit(const char* name, int& v) override;
  void Visit(const char* name, float& v) override;
  void Visit(const char* name, std::string& v) override;
  void Visit(const char* name, Vec2& v) override;
  void Visit(const char* name, Vec3& v) override;
  void Visit(const char* name, Color& v) override;
  void Visit(const char* name, LayerMask& v) override;
  void VisitRef(const char* name, RefBase& ref, const ComponentType* type) override;
  void VisitAsset(const char* name, AssetRefBase& asset) override;
  void VisitEnum(const char* name, int& value, std::span<const char* const> names) override;
  void VisitList(const char* name, ListAccess& list) override;

  // --- value conversions shared with the object reader (false: `error` says why) ---
  static bool ReadFloat(const nlohmann::json& j, float& out, std::string& error);
  static bool ReadInt(const nlohmann::json& j, int& out, std::string& error);
  /// [x, y] or [x, y, z] (z keeps `out.z` when absent when `zOptional`).
  static bool ReadVec3(const nlohmann::json& j, Vec3& out, bool zOptional, std::string& error);
  static bool ReadColor(const nlohmann::json& j, Color& out, std::string& error);
  /// A physics layer by name (or number 0..31).
  static bool ReadLayer(const nlohmann::json& j, int& out, std::string& error);

 private:
  // The value for `name`: the current list element when name is empty, else the key in the
  // component's object (nullptr when absent). Sets pointer_ to its JSON pointer.
  const nlohmann::json* Lookup(const char* name);
  void Problem(const std::string& message);
  void Wrong(const char* name, const char* expected, const nlohmann::json& j);

  const nlohmann::json& fields_;
  SceneProblem where_;
  SceneObject* owner_;
  SceneProblems& problems_;
  SceneProblems* degraded_ = nullptr;
  std::vector<PendingRef>& refs_;
  std::vector<std::string> known_;
  std::set<std::string> used_;
  // List elements being read: value and pointer.
  std::vector<std::pair<const nlohmann::json*, std::string>> elements_;
  std::string pointer_;
  std::string fieldName_;
};

}  // namespace eng
