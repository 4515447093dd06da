// The scene checker: scenecheck [--source DIR] [--build DIR] [--rules] FILE...
#include <iostream>
#include <string>
#include <vector>

#include "engine/SceneCheckCli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return eng::RunSceneCheck(args, std::cout, std::cerr);
}
