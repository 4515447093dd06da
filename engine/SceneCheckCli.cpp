/*
 * Turns command-line arguments into one checking pass over scene files and an exit code. Arguments
 * are all read before the first check, so a directory option covers every file, even those named
 * before it. Findings and the summary go to `out`, usage errors to `err`.
 */
#include "engine/SceneCheckCli.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneRules.h"

namespace eng {

int RunSceneCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  bool listRules = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A directory option with nothing after it fails this test, falls through to the
    // unknown-option branch and returns 2.
    if ((a == "--source" || a == "--build") && i + 1 < args.size()) {
      if (a == "--source")
        AssetDatabase::SetSourceDir(args[++i]);
      else
        AssetDatabase::SetBuildDir(args[++i]);
    } else if (a == "--rules") {
      listRules = true;
    } else if (a == "--help" || a == "-h") {
      out << "usage: scenecheck [--source DIR] [--build DIR] [--rules] FILE...\n"
             "Checks scene and prefab files; FILE is a path or an asset path like scenes/2.Exterior.json.\n";
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      err << "scenecheck: unknown option '" << a << "' (try --help)\n";
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (listRules) {
    for (const auto& r : SceneRules::Describe()) out << "rule: " << r << "\n";
    if (files.empty()) return 0;
  }
  if (files.empty()) {
    err << "usage: scenecheck [--source DIR] [--build DIR] [--rules] FILE...\n";
    return 2;
  }
  // Components may need the engine while they are built; a tool run has none of its own.
  std::unique_ptr<Engine> engine;
  // An engine already present is kept, because constructing another runs every registered reset
  // and takes over the current slots.
  if (!Engine::Exists()) engine = std::make_unique<Engine>();
  size_t total = 0, bad = 0;
  for (const auto& f : files) {
    SceneProblems problems = CheckScene(f);
    for (const auto& p : problems) out << p.ToString() << "\n";
    total += problems.size();
    // Counts files, not problems: two files with 3 and 0 problems end as "3 problems in 1 of 2
    // files".
    bad += problems.empty() ? 0 : 1;
  }
  if (total == 0)
    out << "scenecheck: " << files.size() << (files.size() == 1 ? " file" : " files") << " ok\n";
  else
    out << "scenecheck: " << total << (total == 1 ? " problem" : " problems") << " in " << bad << " of "
        << files.size() << (files.size() == 1 ? " file" : " files") << "\n";
  return total == 0 ? 0 : 1;
}

}  // namespace eng
