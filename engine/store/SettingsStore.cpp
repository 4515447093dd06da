/*
 * Keeps named integers in a map and mirrors them to a small text file in the data folder. The
 * constructor settles where the file lives and loads it; after that reads come from the map, and a
 * change rewrites the whole file through a temporary one. An empty file_ means memory only: Save
 * then returns at once while reads and changes go on working. A file that fails to parse is
 * renamed aside rather than overwritten, and the store starts empty.
 */
#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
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
// The last line of every whole file: a file without it was cut short.
constexpr const char* kFooter = "# end";
// Inclusive limit: a file of exactly 1048576 bytes is still parsed, one byte more counts as
// broken.
constexpr size_t kMaxFileBytes = 1u << 20;
// Kept-aside copies are numbered up to this; past it the broken file is left where it is.
constexpr int kMaxKeptCopies = 1000;

// Applied both when a key is set and when a line is parsed, so a key that was accepted can be read
// back. A newline inside a key would split its entry in two, and '=' would blur where the key
// ends. The 200 limit counts bytes, not characters.
bool ValidKey(const std::string& key) {
  if (key.empty() || key.size() > 200) return false;
  for (char c : key)
    if (c == '\n' || c == '\r' || c == '=' || c == '\0') return false;
  return true;
}

std::string Reason(const std::error_code& ec) { return ec.message(); }
}  // namespace

SettingsStore::SettingsStore(std::filesystem::path folder) : folder_(folder) {
  if (folder.empty()) return;
  std::error_code ec;
  const std::string shown = folder.string();
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
    Log::Warning("settings folder " + shown + " is a file, not a folder; settings are kept in memory only");
    return;
  }
  // create_directories also returns false when the folder already exists, so only a set error code
  // means failure.
  if (!std::filesystem::create_directories(folder, ec) && ec) {
    Log::Warning("settings folder " + shown + " cannot be made (" + Reason(ec) +
                 "); settings are kept in memory only");
    return;
  }
  // Assigned only once the folder is known to exist; the returns above leave file_ empty, which
  // keeps the store in memory.
  file_ = folder / kFileName;
  if (std::filesystem::is_directory(file_, ec)) {
    Log::Warning("settings file " + file_.string() +
                 " is a folder, not a file; settings are kept in memory only");
    file_.clear();
    return;
  }
  Load();
  // Checked after Load, so settings in a read-only folder are still read and used, only not
  // written back. Load may already have cleared file_, and then its own warning is enough.
  if (!file_.empty() && ::access(folder.c_str(), W_OK) != 0) {
    InMemoryFromNowOn("settings folder " + shown + " is not writable (" + std::strerror(errno) + ")");
  }
}

// Clearing file_ is what stops further writes. Values already loaded stay in the map.
void SettingsStore::InMemoryFromNowOn(const std::string& why) {
  Log::Warning(why + "; settings are kept in memory only");
  file_.clear();
  warnedWrite_ = true;
}

// An empty map still gives the header and end line, which ParseText accepts as a valid file with
// no settings. With volume=7 the text is "# settings v1", "volume=7", "# end", each closed by a
// newline.
std::string SettingsStore::Serialise(const std::map<std::string, int>& values) {
  std::ostringstream out;
  out << kHeader << "\n";
  for (const auto& [k, v] : values) out << k << "=" << v << "\n";
  out << kFooter << "\n";
  return out.str();
}

// On failure `problem` holds a phrase that continues "settings file <path> ...", and `out` may
// hold the entries read so far, so callers should pass a scratch map as Load does. If a key
// appears twice, the later line wins.
bool SettingsStore::ParseText(const std::string& text, std::map<std::string, int>& out,
                              std::string& problem) {
  out.clear();
  if (text.empty()) {
    problem = "is empty";
    return false;
  }
  size_t pos = 0;
  int lineNo = 0;
  bool ended = false;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // Serialise closes each line with a newline, so a last line without one means the file was
    // truncated, perhaps in the middle of a number: "volume=10" cut to "volume=1" would otherwise
    // pass as valid.
    if (end == std::string::npos) {
      problem = "is cut short (its last line has no end)";
      return false;
    }
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (ended) {
      problem = "has text after its end line";
      return false;
    }
    if (lineNo == 1) {
      if (line != kHeader) {
        problem = "has an unknown header";
        return false;
      }
      continue;
    }
    if (line == kFooter) {
      ended = true;
      continue;
    }
    // Splits at the last '='. For "a=b=3" the key part is "a=b", which ValidKey refuses, so the
    // line is an error and not a guess.
    size_t eq = line.rfind('=');
    if (eq == std::string::npos || eq == 0 || !ValidKey(line.substr(0, eq))) {
      problem = "line " + std::to_string(lineNo) + " is not key=value";
      return false;
    }
    int value = 0;
    const char* first = line.data() + eq + 1;
    const char* last = line.data() + line.size();
    auto [ptr, err] = std::from_chars(first, last, value);
    // The number must fill the rest of the line: "7x" stops before the end, "+7" and an empty
    // value do not parse, and a value outside the range of int reports an error. "-7" is fine.
    if (err != std::errc() || ptr != last || first == last) {
      problem = "line " + std::to_string(lineNo) + " has a bad number";
      return false;
    }
    out[line.substr(0, eq)] = value;
  }
  if (!ended) {
    problem = "is cut short (no end line)";
    return false;
  }
  return true;
}

void SettingsStore::Load() {
  std::error_code ec;
  // symlink_status looks at the name itself, so a dangling link counts as present and goes on to
  // the open below instead of being taken for an absent file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;  // the first run
  // Opened without blocking and looked at through the open file itself: a FIFO, a device or a
  // folder in the settings' place is never read (a FIFO would hang the start), only kept aside.
  std::string text, problem;
  const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  // ENXIO comes from opening something like a socket, which is handled below as not a regular
  // file. Other errors, such as missing permission, say nothing about the content, so the file
  // stays untouched and the store goes to memory only.
  if (fd < 0 && errno != ENXIO) {
    InMemoryFromNowOn("settings file " + file_.string() + " cannot be read (" + std::strerror(errno) + ")");
    return;
  }
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = "is not a regular file";
  } else {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        break;
      }
      if (n == 0) break;
      text.append(buf, static_cast<size_t>(n));
      // Stops at most one buffer past the limit, so a huge file is never read whole; the size test
      // below then rejects it.
      if (text.size() > kMaxFileBytes) break;
    }
  }
  if (fd >= 0) ::close(fd);
  std::map<std::string, int> read;
  if (!problem.empty()) {
    // kept aside below, with the same line as any other broken file
  } else if (text.size() > kMaxFileBytes) {
    problem = "is larger than 1 MiB";
  } else if (ParseText(text, read, problem)) {
    values_ = std::move(read);
    return;
  }
  // Keep the broken file for a person to look at, beside the earlier kept ones; start from the
  // first-run defaults.
  std::filesystem::path aside;
  // Takes the first free name: settings.txt.corrupt, then settings.txt.corrupt.1 up to .1000.
  // Since rename replaces an existing target, a name held even by a dangling link must count as
  // taken.
  for (int n = 0; n <= kMaxKeptCopies && aside.empty(); ++n) {
    std::filesystem::path candidate = file_;
    candidate += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) aside = candidate;
  }
  values_.clear();
  if (aside.empty()) {
    InMemoryFromNowOn("settings file " + file_.string() + " " + problem + " and " +
                      std::to_string(kMaxKeptCopies + 1) + " broken copies are kept already; using defaults");
    return;
  }
  if (::rename(file_.c_str(), aside.c_str()) != 0) {
    // Writing now would destroy the only copy of the broken file.
    InMemoryFromNowOn("settings file " + file_.string() + " " + problem + " and cannot be kept aside as " +
                      aside.string() + " (" + std::strerror(errno) + "); using defaults");
    return;
  }
  // file_ stays set here, so the next change creates a new settings file under the old name.
  Log::Warning("settings file " + file_.string() + " " + problem + "; kept aside as " + aside.string() +
               ", using defaults");
}

// Writes a temporary file beside the real one, flushes it, then renames it over the old. A failure
// before the rename leaves the previous settings file whole. lastWriteOk_ turns true only at the
// very end.
void SettingsStore::Save() {
  if (file_.empty()) return;
  const std::string data = Serialise(values_);
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  lastWriteOk_ = false;
  auto failed = [&](const std::string& why) {
    // One line per run: a full disk must not fill the log as well.
    if (!warnedWrite_) Log::Warning("settings not saved: " + why + "; later changes stay in memory too");
    warnedWrite_ = true;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    failed("cannot write " + tmp.string() + ": " + std::strerror(errno));
    return;
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Leaving early keeps `done` below the data size, which the check after the loop treats as a
    // failed write.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The flush has to come before the rename; otherwise a power loss could leave the final name
  // pointing at data that never reached the disk.
  bool ok = done == data.size() && ::fsync(fd) == 0;
  // close stands first so that it runs even when the write failed; the other order would leak the
  // descriptor.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), file_.c_str()) != 0) {
    failed("writing " + file_.string() + " failed: " + std::strerror(errno));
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
  // Setting the same value again costs no disk write. A key not yet present is stored even when
  // the value is 0, so HasKey becomes true.
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  // The whole map is written each time, so a successful save also carries changes an earlier
  // failed one left in memory.
  Save();
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void SettingsStore::DeleteKey(const std::string& key) {
  // erase returns how many entries went, so removing an unknown key does not touch the disk.
  if (values_.erase(key)) Save();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  Save();
}

}  // namespace eng
