#include "engine/scene/StateSections.h"

#include <exception>
#include <map>

namespace eng {
namespace {
// Sorted by name, so the dump's order does not depend on the order of static initialisers.
std::map<std::string, StateSections::Writer>& Sections() {
  static std::map<std::string, StateSections::Writer> sections;
  return sections;
}
}  // namespace

void StateSections::Add(const std::string& name, Writer writer) { Sections()[name] = std::move(writer); }

void StateSections::Remove(const std::string& name) { Sections().erase(name); }

std::vector<std::string> StateSections::Names() {
  std::vector<std::string> names;
  for (const auto& [name, writer] : Sections()) names.push_back(name);
  return names;
}

nlohmann::json StateSections::WriteAll() {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, writer] : Sections()) {
    try {
      out[name] = writer ? writer() : nlohmann::json(nullptr);
    } catch (const std::exception& e) {
      out[name] = {{"error", e.what()}};
    }
  }
  return out;
}

}  // namespace eng
