#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneBuild.h"

namespace eng {

/// Collects what rules find, each problem placed at the object that breaks the rule.
class RuleReport {
 public:
  RuleReport(const SceneBuild& build, SceneProblems& out) : build_(build), out_(out) {}
  /// Reports `message` about `object` (file, pointer and object path filled in).
  void Problem(const SceneObject& object, const std::string& message);

 private:
  const SceneBuild& build_;
  SceneProblems& out_;
};

/// A custom obligation: called once for every object of a checked scene.
using SceneRule = std::function<void(const SceneObject& object, RuleReport& report)>;

/// The obligations a scene must meet, as data: a table of rules that engine and game code extend
/// when they add behaviours (usually from a static initialiser next to the behaviour). Type names
/// are matched through the ComponentRegistry (a derived class counts as its base); rules about a
/// type that is not linked into the program never fire.
class SceneRules {
 public:
  using Id = int;
  /// Every object with a `type` also has each of `required` on the same object.
  static Id Require(const std::string& type, std::vector<std::string> required);
  /// The field `field` of every `type` is set (a live reference, an asset, a non-empty list or string).
  static Id RequireField(const std::string& type, const std::string& field);
  /// The reference `field` of every `type` names an object that has a `component`.
  static Id RequireOnTarget(const std::string& type, const std::string& field, const std::string& component);
  /// A custom rule; `description` is the line Describe() shows.
  static Id Add(const std::string& description, SceneRule rule);
  /// Removes a rule (tests that add their own).
  static void Remove(Id id);
  /// One line per rule, in the order they run.
  static std::vector<std::string> Describe();
  /// Runs every rule over every object of the build's roots.
  static void Check(const SceneBuild& build, SceneProblems& out);
};

}  // namespace eng
