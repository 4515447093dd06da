/*
 * Formats a scene problem as one line, writing "/" when the JSON pointer is empty.
 */
#include "engine/scene/SceneProblem.h"

namespace eng {

std::string SceneProblem::ToString() const {
  std::string s = file;
  s += ':';
  s += pointer.empty() ? "/" : pointer;
  if (!objectPath.empty()) s += " (" + objectPath + ")";
  s += ": ";
  s += message;
  return s;
}

}  // namespace eng
