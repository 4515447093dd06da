#include "engine/scene/SceneRules.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Component.h"

namespace eng {
namespace {

struct Entry {
  SceneRules::Id id;
  std::string description;
  SceneRule rule;
};

std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

SceneRules::Id NextId() {
  static SceneRules::Id next = 0;
  return ++next;
}

bool Has(const SceneObject& o, const std::string& typeName) {
  const ComponentType* t = ComponentRegistry::Find(typeName);
  if (!t) return false;
  for (const auto& c : o.components())
    if (!c->pendingDestroy() && t->isInstance(*c)) return true;
  return false;
}

std::vector<Component*> ComponentsOf(const SceneObject& o, const std::string& typeName) {
  std::vector<Component*> out;
  const ComponentType* t = ComponentRegistry::Find(typeName);
  if (!t) return out;
  for (const auto& c : o.components())
    if (!c->pendingDestroy() && t->isInstance(*c)) out.push_back(c.get());
  return out;
}

// Finds one field by name and tells whether it is set; for references also gives the target.
class FieldProbe : public FieldVisitorBase {
 public:
  explicit FieldProbe(std::string name) : name_(std::move(name)) {}
  bool found = false, set = false;
  Object* target = nullptr;

  void Visit(const char* n, std::string& v) override { Mark(n, !v.empty()); }
  void VisitRef(const char* n, RefBase& ref, const ComponentType*) override {
    if (Mark(n, ref.object() != nullptr)) target = ref.object();
  }
  void VisitAsset(const char* n, AssetRefBase& a) override { Mark(n, !a.path().empty()); }
  void VisitList(const char* n, ListAccess& list) override { Mark(n, list.size() > 0); }
  void Visit(const char* n, bool&) override { Mark(n, true); }
  void Visit(const char* n, int&) override { Mark(n, true); }
  void Visit(const char* n, float&) override { Mark(n, true); }

 private:
  bool Mark(const char* n, bool isSet) {
    if (found || name_ != n) return false;
    found = true;
    set = isSet;
    return true;
  }
  std::string name_;
};

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

}  // namespace

void RuleReport::Problem(const SceneObject& object, const std::string& message) {
  auto it = build_.pointers.find(&object);
  SceneProblem p{build_.file, it == build_.pointers.end() ? "" : it->second, object.Path(), message};
  for (const auto& q : out_)
    if (q == p) return;
  out_.push_back(std::move(p));
}

SceneRules::Id SceneRules::Require(const std::string& type, std::vector<std::string> required) {
  std::string desc = "every " + type + " has " + Join(required) + " on its own object";
  return Add(desc, [type, required](const SceneObject& o, RuleReport& report) {
    if (!Has(o, type)) return;
    for (const auto& r : required)
      if (!Has(o, r)) report.Problem(o, type + " needs a " + r + " on the same object");
  });
}

SceneRules::Id SceneRules::RequireField(const std::string& type, const std::string& field) {
  return Add("every " + type + " sets '" + field + "'", [type, field](const SceneObject& o, RuleReport& report) {
    for (Component* c : ComponentsOf(o, type)) {
      FieldProbe probe(field);
      c->Fields(probe);
      if (!probe.found) report.Problem(o, type + " has no field '" + field + "' (rule out of date)");
      else if (!probe.set) report.Problem(o, type + "." + field + " must be set");
    }
  });
}

SceneRules::Id SceneRules::RequireOnTarget(const std::string& type, const std::string& field, const std::string& component) {
  return Add("every " + type + "." + field + " names an object with a " + component,
             [type, field, component](const SceneObject& o, RuleReport& report) {
               for (Component* c : ComponentsOf(o, type)) {
                 FieldProbe probe(field);
                 c->Fields(probe);
                 if (!probe.found) {
                   report.Problem(o, type + " has no field '" + field + "' (rule out of date)");
                   continue;
                 }
                 const SceneObject* target = dynamic_cast<const SceneObject*>(probe.target);
                 if (auto* tc = dynamic_cast<const Component*>(probe.target)) target = tc->gameObject();
                 if (!target) report.Problem(o, type + "." + field + " must name an object with a " + component);
                 else if (!Has(*target, component))
                   report.Problem(o, type + "." + field + " names '" + target->Path() + "', which has no " + component);
               }
             });
}

SceneRules::Id SceneRules::Add(const std::string& description, SceneRule rule) {
  Id id = NextId();
  Table().push_back({id, description, std::move(rule)});
  return id;
}

void SceneRules::Remove(Id id) {
  std::erase_if(Table(), [id](const Entry& e) { return e.id == id; });
}

std::vector<std::string> SceneRules::Describe() {
  std::vector<std::string> out;
  for (const auto& e : Table()) out.push_back(e.description);
  return out;
}

void SceneRules::Check(const SceneBuild& build, SceneProblems& out) {
  RuleReport report(build, out);
  auto rules = Table();  // a rule may add or remove rules; run the table as it was
  std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
    for (const auto& e : rules) e.rule(o, report);
    for (const auto& c : o.children()) walk(*c);
  };
  for (const auto& r : build.roots) walk(*r);
}

}  // namespace eng
