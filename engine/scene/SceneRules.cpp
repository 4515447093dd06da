#include "engine/scene/SceneRules.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace eng {
namespace {

struct Entry {
  SceneRules::Id id;
  std::string description;
  SceneRule rule;        // per object, or
  WholeSceneRule whole;  // once per file
  /// The component type a per-object rule is about (empty: every object is asked): a rule about a
  /// type finds nothing on an object without one, so the check skips those objects.
  std::string subject;
};

// The function-local static is created on first use, so rules can be added during static
// initialization of other source files.
std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

// The counter only rises, so the first id is 1 and removing a rule does not free its id for a
// later one.
SceneRules::Id NextId() {
  static SceneRules::Id next = 0;
  return ++next;
}

// The pointers stay owned by the object. An unregistered type gives an empty list, so a field rule
// on such a type has nothing to check.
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
  int setElements = 0;  // of a list field
  bool isRef = false;

  void Visit(const char* n, std::string& v) override { Mark(n, !v.empty()); }
  void VisitRef(const char* n, RefBase& ref, const ComponentType*) override {
    if (!Mark(n, ref.object() != nullptr)) return;
    target = ref.object();
    isRef = true;
  }
  void VisitAsset(const char* n, AssetRefBase& a) override { Mark(n, !a.path().empty()); }
  // Elements go to a separate ElementProbe, so found and set keep describing the list itself. A
  // list of three references with one null ends with set true and setElements 2.
  void VisitList(const char* n, ListAccess& list) override {
    if (inList_ || !Mark(n, list.size() > 0)) return;
    // Count the elements that are set: each element is visited under an empty name.
    inList_ = true;
    for (size_t i = 0, size = list.size(); i < size; ++i) {
      ElementProbe e;
      list.element(i, e);
      setElements += e.set ? 1 : 0;
    }
    inList_ = false;
  }
  // Booleans and numbers have no unset state, so false and 0 count as set.
  void Visit(const char* n, bool&) override { Mark(n, true); }
  void Visit(const char* n, int&) override { Mark(n, true); }
  void Visit(const char* n, float&) override { Mark(n, true); }

 private:
  // Only the first field with the exact name is recorded; the true result tells the caller that
  // this visit was the match.
  bool Mark(const char* n, bool isSet) {
    if (found || name_ != n) return false;
    found = true;
    set = isSet;
    return true;
  }
  struct ElementProbe : FieldVisitorBase {
    // Starts true so that element kinds without an override here, such as numbers, count as set.
    bool set = true;
    void Visit(const char*, std::string& v) override { set = !v.empty(); }
    void VisitRef(const char*, RefBase& ref, const ComponentType*) override { set = ref.object() != nullptr; }
    void VisitAsset(const char*, AssetRefBase& a) override { set = !a.path().empty(); }
    void VisitList(const char*, ListAccess& list) override { set = list.size() > 0; }
  };
  std::string name_;
  bool inList_ = false;
};

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

}  // namespace

bool SceneRules::HasNamed(const SceneObject& o, const std::string& typeName) {
  const ComponentType* t = ComponentRegistry::Find(typeName);
  if (!t) return false;
  for (const auto& c : o.components())
    if (!c->pendingDestroy() && t->isInstance(*c)) return true;
  return false;
}

// Compares with everything already in the output list, including problems that were there before
// this check began.
void RuleReport::Problem(const std::string& message) {
  SceneProblem p{build_.file, "", "", message};
  for (const auto& q : out_)
    if (q == p) return;
  out_.push_back(std::move(p));
}

void RuleReport::Problem(const SceneObject& object, const std::string& message) {
  // An object without a recorded pointer gets an empty one and is still identified by its path.
  auto it = build_.pointers.find(&object);
  SceneProblem p{build_.file, it == build_.pointers.end() ? "" : it->second, object.Path(), message};
  for (const auto& q : out_)
    if (q == p) return;
  out_.push_back(std::move(p));
}

namespace {
/// A per-object rule about the components of type `subject`.
SceneRules::Id AddAbout(const std::string& subject, const std::string& description, SceneRule rule) {
  const SceneRules::Id id = SceneRules::Add(description, std::move(rule));
  Table().back().subject = subject;
  return id;
}
}  // namespace

SceneRules::Id SceneRules::RequireNamed(const std::string& type, std::vector<std::string> required) {
  std::string desc = "every " + type + " has " + Join(required) + " on its own object";
  return AddAbout(type, desc, [type, required](const SceneObject& o, RuleReport& report) {
    if (!HasNamed(o, type)) return;
    for (const auto& r : required)
      if (!HasNamed(o, r)) report.Problem(o, type + " needs a " + r + " on the same object");
  });
}

SceneRules::Id SceneRules::RequireFieldNamed(const std::string& type, const std::string& field) {
  return AddAbout(type, "every " + type + " sets '" + field + "'",
                  [type, field](const SceneObject& o, RuleReport& report) {
                    for (Component* c : ComponentsOf(o, type)) {
                      FieldProbe probe(field);
                      c->Fields(probe);
                      // A prefab cannot reach outside itself: the scenes that place it set such references.
                      if (!probe.found)
                        report.Problem(o, type + " has no field '" + field + "' (rule out of date)");
                      else if (!probe.set && !(probe.isRef && report.build().isPrefab))
                        report.Problem(o, type + "." + field + " must be set");
                    }
                  });
}

SceneRules::Id SceneRules::RequireOnTargetNamed(const std::string& type, const std::string& field,
                                                const std::string& component) {
  return AddAbout(type, "every " + type + "." + field + " names an object with a " + component,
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
                      if (!target && report.build().isPrefab) continue;  // set by the scenes that place it
                      if (!target)
                        report.Problem(o, type + "." + field + " must name an object with a " + component);
                      else if (!HasNamed(*target, component))
                        report.Problem(o, type + "." + field + " names '" + target->Path() +
                                              "', which has no " + component);
                    }
                  });
}

SceneRules::Id SceneRules::RequireAtLeastNamed(const std::string& type, const std::string& field, int count) {
  return AddAbout(type, "every " + type + " has at least " + std::to_string(count) + " in '" + field + "'",
                  [type, field, count](const SceneObject& o, RuleReport& report) {
                    for (Component* c : ComponentsOf(o, type)) {
                      FieldProbe probe(field);
                      c->Fields(probe);
                      if (!probe.found)
                        report.Problem(o, type + " has no field '" + field + "' (rule out of date)");
                      else if (probe.setElements < count)
                        report.Problem(o, type + "." + field + " needs at least " + std::to_string(count) +
                                              ", has " + std::to_string(probe.setElements));
                    }
                  });
}

SceneRules::Id SceneRules::RequireTaggedNamed(const std::string& tag, std::vector<std::string> required) {
  return Add("every object tagged '" + tag + "' has " + Join(required),
             [tag, required](const SceneObject& o, RuleReport& report) {
               if (o.tag != tag) return;
               for (const auto& r : required)
                 if (!HasNamed(o, r)) report.Problem(o, "an object tagged '" + tag + "' needs a " + r);
             });
}

SceneRules::Id SceneRules::Add(const std::string& description, SceneRule rule) {
  Id id = NextId();
  Table().push_back({id, description, std::move(rule), nullptr, {}});
  return id;
}

SceneRules::Id SceneRules::AddRule(const std::string& name, WholeSceneRule rule) {
  Id id = NextId();
  Table().push_back({id, name, nullptr, std::move(rule), {}});
  return id;
}

// An id that is not in the table removes nothing.
void SceneRules::Remove(Id id) {
  std::erase_if(Table(), [id](const Entry& e) { return e.id == id; });
}

std::vector<std::string> SceneRules::Describe() {
  std::vector<std::string> out;
  for (const auto& e : Table()) out.push_back(e.description);
  return out;
}

void SceneRules::Check(const SceneBuild& build, SceneProblems& out) {
  SceneRuleRun run(build, out);
  run.Step(SIZE_MAX);
}

struct SceneRuleRun::State {
  State(const SceneBuild& b, SceneProblems& o) : report(b, o), rules(Table()) {}
  RuleReport report;
  std::vector<Entry> rules;         // a rule may add or remove rules; run the table as it was
  std::vector<size_t> everyObject;  // per-object rules without a subject type
  std::vector<std::pair<size_t, const ComponentType*>> typed;  // per-object rules about a type
  /// For each component class met (by its scene-file name): the typed rules it is a subject of.
  std::unordered_map<std::string_view, std::vector<size_t>> byClass;
  std::vector<const SceneObject*> stack;  // objects still to check, the next on top
  size_t nextWhole = 0;                   // the whole-scene rule to run next
  size_t objects = 0;                     // objects checked
  std::vector<size_t> due;

  const std::vector<size_t>& RulesFor(const Component& c) {
    auto [it, fresh] = byClass.try_emplace(c.TypeName());
    if (fresh)
      for (const auto& [index, type] : typed)
        if (type->isInstance(c)) it->second.push_back(index);
    return it->second;
  }
  void CheckObject(const SceneObject& o) {
    due = everyObject;
    for (const auto& c : o.components())
      if (!c->pendingDestroy())
        for (size_t index : RulesFor(*c)) due.push_back(index);
    std::sort(due.begin(), due.end());  // in table order, as a walk over every rule goes
    due.erase(std::unique(due.begin(), due.end()), due.end());
    for (size_t index : due) rules[index].rule(o, report);
  }
};

SceneRuleRun::SceneRuleRun(const SceneBuild& build, SceneProblems& out)
    : s_(std::make_unique<State>(build, out)) {
  for (size_t i = 0; i < s_->rules.size(); ++i) {
    const Entry& e = s_->rules[i];
    if (!e.rule) continue;
    if (e.subject.empty()) {
      s_->everyObject.push_back(i);
    } else if (const ComponentType* t = ComponentRegistry::Find(e.subject)) {
      s_->typed.emplace_back(i, t);
    }  // a rule about a type this program does not register never fires
  }
  for (auto r = build.roots.rbegin(); r != build.roots.rend(); ++r) s_->stack.push_back(r->get());
}

SceneRuleRun::~SceneRuleRun() = default;

bool SceneRuleRun::Step(size_t objects) {
  if (done_) return true;
  State& s = *s_;
  // Depth first, children in order, as the rules have always walked a scene.
  for (size_t checked = 0; !s.stack.empty(); ++checked) {
    if (checked > 0 && checked >= objects) return false;
    const SceneObject* o = s.stack.back();
    s.stack.pop_back();
    s.CheckObject(*o);
    ++s.objects;
    const auto& children = o->children();
    for (auto c = children.rbegin(); c != children.rend(); ++c) s.stack.push_back(c->get());
    if (s.stack.empty() && objects != SIZE_MAX) return false;  // the whole-scene rules: a step of their own
  }
  std::vector<const SceneObject*> roots;
  for (const auto& r : s.report.build().roots) roots.push_back(r.get());
  // The whole-scene rules, a few a step: each walks the whole scene, which counts as a
  // sixteenth of its objects.
  const size_t cost = std::max<size_t>(1, s.objects / 16);
  for (size_t spent = 0; s.nextWhole < s.rules.size(); ++s.nextWhole) {
    if (!s.rules[s.nextWhole].whole) continue;
    if (objects != SIZE_MAX && spent > 0 && spent + cost > objects) return false;
    spent += cost;
    s.rules[s.nextWhole].whole(roots, s.report);
  }
  done_ = true;
  return true;
}

}  // namespace eng
