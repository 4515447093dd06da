#pragma once
// What every scene-rules test needs: a scene text checked by every registered rule, and ways to
// ask the problems found about one object or one phrase.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneBuild.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"

namespace eng::test {

/// Every rule's problems with `text`, read as the scene file `file`; the text is expected to
/// build (or, with `expectBuilt` false, to fail to).
inline SceneProblems RuleProblems(const std::string& text, const std::string& file = "rules.json",
                                  bool expectBuilt = true) {
  SceneBuild b = SceneLoader::BuildText(text, file);
  EXPECT_EQ(b.ok(), expectBuilt) << (b.problems.empty() ? "" : b.problems.front().ToString());
  SceneProblems out;
  SceneRules::Check(b, out);
  return out;
}

/// How many of `problems` are about the object `path` and contain `part`.
inline int ProblemsAbout(const SceneProblems& problems, const std::string& path, const std::string& part) {
  int n = 0;
  for (const auto& q : problems)
    n += q.objectPath == path && q.message.find(part) != std::string::npos ? 1 : 0;
  return n;
}

/// How many of `problems` contain `part` (about any object or the whole file).
inline int ProblemsWith(const SceneProblems& problems, const std::string& part) {
  int n = 0;
  for (const auto& q : problems) n += q.message.find(part) != std::string::npos ? 1 : 0;
  return n;
}

/// The problems one per line ("file pointer (path): message"), for a failure message.
inline std::string Lines(const SceneProblems& problems) {
  std::string s;
  for (const auto& q : problems) s += q.ToString() + "\n";
  return s;
}

/// What the scene checker finds with the scene file `path` (from the asset folders) that is a duty
/// of every play scene (the bar under the camera, a character in the first view, the room's width
/// and first view, nothing under a screen button), one line each: "" when it meets them all. A play
/// test opening a scene asks this first, so a scene missing a duty is told which one, instead of
/// failing on a missing object later.
inline std::string PlaySceneDutyProblems(const std::string& path) {
  std::string out;
  for (const auto& p : CheckScene(path))
    for (const char* duty : {"main camera", "first view", "units wide", "screen button"})
      if (p.message.find(duty) != std::string::npos) {
        out += p.ToString() + "\n";
        break;
      }
  return out;
}

/// A rule registered for one test only.
class ScopedRule {
 public:
  explicit ScopedRule(SceneRules::Id id) : id_(id) {}
  ~ScopedRule() { SceneRules::Remove(id_); }
  ScopedRule(const ScopedRule&) = delete;
  ScopedRule& operator=(const ScopedRule&) = delete;

 private:
  SceneRules::Id id_;
};

}  // namespace eng::test
