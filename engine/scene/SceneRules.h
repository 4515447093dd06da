#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/scene/SceneBuild.h"

namespace eng {

/// Collects what rules find, each problem placed at the object that breaks the rule.
class RuleReport {
 public:
  RuleReport(const SceneBuild& build, SceneProblems& out) : build_(build), out_(out) {}
  /// Reports `message` about `object` (file, pointer and object path filled in).
  void Problem(const SceneObject& object, const std::string& message);
  /// Reports `message` about the whole file (a rule about what the scene as a whole lacks).
  void Problem(const std::string& message);
  /// The build being checked (its roots, file and pointers).
  const SceneBuild& build() const { return build_; }

 private:
  const SceneBuild& build_;
  SceneProblems& out_;
};

/// A custom obligation: called once for every object of a checked scene.
using SceneRule = std::function<void(const SceneObject& object, RuleReport& report)>;
/// A custom obligation on the scene as a whole: called once per checked file with its root objects
/// (a prefab file has one root).
using WholeSceneRule = std::function<void(const std::vector<const SceneObject*>& roots, RuleReport& report)>;

/// Every T on the trees under `roots` (inactive objects included), in tree order: what a
/// whole-scene rule counts or compares.
template <class T>
std::vector<const T*> ComponentsUnder(const std::vector<const SceneObject*>& roots) {
  std::vector<const T*> out;
  for (const SceneObject* r : roots)
    for (const T* t : r->GetComponentsInChildren<T>(true)) out.push_back(t);
  return out;
}

/// The obligations a scene must meet, as data: a table of rules that engine and game code extend
/// when they add behaviours (usually from a static initialiser next to the behaviour). Rules name
/// component types through the type itself (`Require<JucierMachine, BoxCollider2D>()`), so a
/// renamed or misspelt type fails to compile; they are matched through the ComponentRegistry by
/// the type's scene-file name (a derived class counts as its base), and a rule about a type that
/// is not registered in the program never fires. Field names stay the names the scene files use;
/// a rule whose field a type no longer has reports "rule out of date" on every object of the type.
class SceneRules {
 public:
  using Id = int;
  /// Every object with a `T` also has each of `Required` on the same object.
  template <class T, class... Required>
  static Id Require() {
    static_assert(sizeof...(Required) > 0, "Require<T, Required...>: name what T needs");
    return RequireNamed(T::kTypeName, {Required::kTypeName...});
  }
  /// The field `field` of every `T` is set (a live reference, an asset, a non-empty list or string).
  template <class T>
  static Id RequireField(const std::string& field) {
    return RequireFieldNamed(T::kTypeName, field);
  }
  /// The reference `field` of every `T` names an object that has a `Target`.
  template <class T, class Target>
  static Id RequireOnTarget(const std::string& field) {
    return RequireOnTargetNamed(T::kTypeName, field, Target::kTypeName);
  }
  /// The list field `field` of every `T` holds at least `count` elements that are set
  /// (live references, loaded assets, non-empty strings; other elements count as they are).
  template <class T>
  static Id RequireAtLeast(const std::string& field, int count) {
    return RequireAtLeastNamed(T::kTypeName, field, count);
  }
  /// Every object tagged `tag` has each of `Required` on itself.
  template <class... Required>
  static Id RequireTagged(const std::string& tag) {
    static_assert(sizeof...(Required) > 0, "RequireTagged<Required...>: name what the tag needs");
    return RequireTaggedNamed(tag, {Required::kTypeName...});
  }
  /// True when `object` has a live `T` (or a component of a type derived from it).
  template <class T>
  static bool Has(const SceneObject& object) {
    return HasNamed(object, T::kTypeName);
  }
  /// A custom rule run for every object; `description` is the line Describe() shows.
  static Id Add(const std::string& description, SceneRule rule);
  /// A custom rule run once per scene file with its roots (`name` is the line Describe() shows).
  /// Prefab files are checked too; a rule that is about whole scenes only may look at
  /// report.build().isPrefab.
  static Id AddRule(const std::string& name, WholeSceneRule rule);
  /// Removes a rule (tests that add their own).
  static void Remove(Id id);
  /// One line per rule, in the order they run.
  static std::vector<std::string> Describe();
  /// Runs every rule over every object of the build's roots, then the whole-scene rules.
  static void Check(const SceneBuild& build, SceneProblems& out);

 private:
  friend class SceneRuleRun;
  // The rules by the types' scene-file names: reached only through the typed forms above.
  static Id RequireNamed(const std::string& type, std::vector<std::string> required);
  static Id RequireFieldNamed(const std::string& type, const std::string& field);
  static Id RequireOnTargetNamed(const std::string& type, const std::string& field,
                                 const std::string& component);
  static Id RequireAtLeastNamed(const std::string& type, const std::string& field, int count);
  static Id RequireTaggedNamed(const std::string& tag, std::vector<std::string> required);
  static bool HasNamed(const SceneObject& object, const std::string& typeName);
};

/// The rules over one build a slice at a time: what SceneRules::Check does, spread over several
/// calls (a scene made ready over the frames of a loading screen). The build and `out` must
/// outlive the run and stay as they are while it runs; the rules run as the table was when the
/// run was made.
class SceneRuleRun {
 public:
  SceneRuleRun(const SceneBuild& build, SceneProblems& out);
  ~SceneRuleRun();
  SceneRuleRun(const SceneRuleRun&) = delete;
  SceneRuleRun& operator=(const SceneRuleRun&) = delete;
  /// Checks the next `objects` objects (one at least), then the whole-scene rules once every
  /// object is done; true when everything has run. (A count, not a time: a replay's scene is
  /// ready on the same frame on any machine.)
  bool Step(size_t objects);
  bool done() const { return done_; }

 private:
  struct State;
  std::unique_ptr<State> s_;
  bool done_ = false;
};

}  // namespace eng
