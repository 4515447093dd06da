#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {
namespace {
constexpr const char* kFileName = "settings.txt";
constexpr const char* kHeader = "# settings v1";

bool ValidKey(const std::string& key) {
  if (key.empty() || key.size() > 200) return false;
  for (char c : key)
    if (c == '\n' || c == '\r' || c == '=' || c == '\0') return false;
  return true;
}
}  // namespace

SettingsStore::SettingsStore(std::filesystem::path folder) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  file_ = folder / kFileName;
  Load();
}

void SettingsStore::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::string problem;
  std::map<std::string, int> read;
  if (!in) {
    problem = "cannot be read";
  } else {
    std::string line;
    int lineNo = 0;
    while (problem.empty() && std::getline(in, line)) {
      ++lineNo;
      if (lineNo == 1) {
        if (line != kHeader) problem = "has an unknown header";
        continue;
      }
      if (line.empty()) continue;
      size_t eq = line.rfind('=');
      int value = 0;
      if (eq == std::string::npos || eq == 0) {
        problem = "line " + std::to_string(lineNo) + " is not key=value";
        break;
      }
      const char* first = line.data() + eq + 1;
      const char* last = line.data() + line.size();
      auto [ptr, err] = std::from_chars(first, last, value);
      if (err != std::errc() || ptr != last) {
        problem = "line " + std::to_string(lineNo) + " has a bad number";
        break;
      }
      read[line.substr(0, eq)] = value;
    }
    if (problem.empty() && lineNo == 0) problem = "is empty";
  }
  if (problem.empty()) {
    values_ = std::move(read);
    return;
  }
  // Keep the broken file for a person to look at; start from the first-run defaults.
  std::filesystem::path aside = file_;
  aside += ".corrupt";
  std::filesystem::rename(file_, aside, ec);
  Log::Warning("settings file " + file_.string() + " " + problem + "; kept aside as " + aside.string() +
               ", using defaults");
  values_.clear();
}

void SettingsStore::Save() {
  if (file_.empty()) return;
  std::ostringstream out;
  out << kHeader << "\n";
  for (const auto& [k, v] : values_) out << k << "=" << v << "\n";
  std::string data = out.str();
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  lastWriteOk_ = false;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Warning("settings not saved: cannot write " + tmp.string() + ": " + std::strerror(errno));
    return;
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == data.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(tmp.c_str(), file_.c_str()) != 0) {
    Log::Warning("settings not saved: writing " + file_.string() + " failed");
    ::unlink(tmp.c_str());
    return;
  }
  // Make the rename itself durable.
  int dfd = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  lastWriteOk_ = true;
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  if (!ValidKey(key)) {
    Log::Warning("settings key refused: '" + key + "'");
    return;
  }
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  Save();
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  Save();
}

}  // namespace eng
