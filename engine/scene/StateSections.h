#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

/// Named writers of process-wide state for the state dump. The engine cannot know what a higher
/// layer keeps outside the scene (the game's locks, its flags, the object in the hand), so that
/// layer registers a section from a static initialiser:
///   `const eng::OnStateSection s("game", [] { return nlohmann::json{{"dragLock", ItemMover::stop}}; });`
/// A writer only reads; it runs when a dump is made, after the frame, on the main thread.
class StateSections {
 public:
  using Writer = std::function<nlohmann::json()>;
  /// Registers the section `name`, replacing a section of the same name.
  static void Add(const std::string& name, Writer writer);
  /// Unregisters `name` (tests that add a section of their own); unknown names are ignored.
  static void Remove(const std::string& name);
  /// The registered names, sorted.
  static std::vector<std::string> Names();
  /// Every section by name, sorted by name. A writer that throws is written as
  /// {"error": "<what it said>"} and the other sections still come.
  static nlohmann::json WriteAll();
};

/// Registers a section from a static initialiser (see StateSections).
struct OnStateSection {
  OnStateSection(const std::string& name, StateSections::Writer writer) {
    StateSections::Add(name, std::move(writer));
  }
};

}  // namespace eng
