#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace eng {

/// The scene checker's command line (tools/scenecheck):
///   scenecheck [--source DIR] [--build DIR] [--rules] FILE...
/// prints one line per problem ("file:pointer (object path): message") and a summary; returns 0
/// when every file is clean, 1 when problems were found, 2 for a usage error. Makes a headless
/// engine for the run when none exists.
int RunSceneCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace eng
