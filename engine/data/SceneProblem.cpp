#include "engine/data/SceneProblem.h"

namespace eng {

std::string SceneProblem::ToString() const {
  std::string s = file;
  // An empty pointer is the whole document (its message gives the line and column when it has one).
  if (!pointer.empty()) s += ':' + pointer;
  if (!objectPath.empty()) s += " (" + objectPath + ")";
  s += ": ";
  s += message;
  return s;
}

}  // namespace eng
