#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Current.h"

namespace eng {

/// Persistent integers by key (0 when absent). The file lives in `folder`; every write replaces it
/// atomically and durably (temporary file, flushed, renamed over, the folder flushed), so a pulled
/// plug leaves either the old settings or the new ones, whole. A file that is empty, cut short or
/// garbage is moved aside (numbered, so an earlier kept copy is never overwritten) with one log
/// line, and the first-run defaults apply. A folder that cannot hold the file (a file in its place,
/// a path under a file, no write permission, the settings path a folder) gives one log line and the
/// settings live in memory for the rest of the run. An empty folder keeps everything in memory.
/// One live instance at a time, reached below the top-level engine through Current().
class SettingsStore : public CurrentSlot<SettingsStore> {
 public:
  explicit SettingsStore(std::filesystem::path folder);
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Where the file is (empty when in memory).
  const std::filesystem::path& file() const { return file_; }
  /// The user's data folder this store was given (empty when in memory); other per-user files
  /// (analytics, services) live beside the settings.
  const std::filesystem::path& folder() const { return folder_; }
  /// True when the last write reached the disk (or nothing needed writing).
  bool lastWriteOk() const { return lastWriteOk_; }
  /// The file's text for these values (what a write puts on disk).
  static std::string Serialise(const std::map<std::string, int>& values);
  /// Reads a file's text; false with `problem` set ("line 3 has a bad number") when it is not a
  /// whole settings file.
  static bool ParseText(const std::string& text, std::map<std::string, int>& out, std::string& problem);

 private:
  void Load();
  void Save();
  /// Gives up on the disk for this run: settings stay in memory.
  void InMemoryFromNowOn(const std::string& why);
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool lastWriteOk_ = true;
  bool warnedWrite_ = false;
};

}  // namespace eng
