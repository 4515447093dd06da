#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace eng {

/// Persistent integers by key (0 when absent). The file lives in `folder`; every write replaces it
/// atomically and durably (temporary file, flushed, renamed over). A corrupt or unreadable file is
/// moved aside with a clear log line and the first-run defaults apply. An empty folder keeps
/// everything in memory.
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path folder);
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Where the file is (empty when in memory).
  const std::filesystem::path& file() const { return file_; }
  /// True when the last write reached the disk (or nothing needed writing).
  bool lastWriteOk() const { return lastWriteOk_; }

 private:
  void Load();
  void Save();
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool lastWriteOk_ = true;
};

}  // namespace eng
