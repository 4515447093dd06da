#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/physics/LayerMask.h"

namespace eng {

/// Writes a component's fields into a JSON object in the scene-file format, through the
/// component's own Fields(). The one JSON field writer: the scene writer (SceneWriter), the state
/// dump (StateDump), tools and round-trip tests all print fields through it.
class JsonFieldWriter : public FieldVisitor {
 public:
  explicit JsonFieldWriter(nlohmann::json& out) : out_(out) {}
  /// Every field of `c` (the component is only read).
  static nlohmann::json Dump(const Component& c);

  void Visit(const char* name, bool& v) override { Put(name, v); }
  void Visit(const char* name, int& v) override { Put(name, v); }
  void Visit(const char* name, float& v) override { Put(name, v); }
  void Visit(const char* name, std::string& v) override { Put(name, v); }
  void Visit(const char* name, Vec2& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
  void Visit(const char* name, Vec3& v) override { Put(name, nlohmann::json::array({v.x, v.y, v.z})); }
  void Visit(const char* name, Color& v) override;
  void Visit(const char* name, LayerMask& v) override;
  void VisitRef(const char* name, RefBase& ref, const ComponentType* type) override;
  void VisitAsset(const char* name, AssetRefBase& asset) override;
  void VisitEnum(const char* name, int& value, std::span<const char* const> names) override;
  void VisitList(const char* name, ListAccess& list) override;

 private:
  // Sets out_[name], or appends when writing list elements (empty name).
  void Put(const char* name, nlohmann::json value);
  nlohmann::json& out_;
};

}  // namespace eng
