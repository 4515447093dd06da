/*
 * Counts events and showings, decides from them when a rating popup may appear, and saves the
 * counters as JSON after each change. The constructor loads the earlier counters;
 * ShowIfConditionsMet checks them and hands over to ShowNow, which passes the installed presenter
 * a callback to run on closing. The showing flag links the two ends, so one popup is up at a time
 * and its close is handled once.
 */
#include "engine/services/RatingPrompt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Writes `text` to a temporary file beside `file`, flushes it, renames it over `file` and flushes
// the folder, so the counters on disk are always the old or the new ones whole.
bool WriteWhole(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path tmp = file.string() + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // write may take only part of the text, so the loop goes on from the first byte not yet written.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == text.size() && ::fsync(fd) == 0;
  // close is called before `ok` is looked at, so the descriptor is released on failure too.
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  // By now the new file is in place, so a failure to open or flush the folder does not turn the
  // result into false.
  int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

RatingPrompt::RatingPrompt(std::filesystem::path folder) {
  if (folder.empty()) return;
  file_ = folder / "rating.json";
  Load();
}

void RatingPrompt::Load() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // first run
  std::stringstream text;
  text << in.rdbuf();
  // The last argument makes bad JSON give a discarded value instead of an exception. That value is
  // not an object, so it takes the branch that moves the file aside.
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  // A missing key or one of another type leaves the counter at its default.
  auto readInt = [&j](const char* key, int& out) {
    if (j.contains(key) && j[key].is_number_integer()) out = j[key].get<int>();
  };
  if (!j.is_object()) {
    // Kept beside, never overwritten silently: the next save writes a fresh file.
    std::error_code ec;
    const std::filesystem::path aside = file_.string() + ".bad";
    std::filesystem::rename(file_, aside, ec);
    Log::Warning("Rating prompt: " + file_.string() + " is not readable, counting from zero" +
                 (ec ? std::string() : " (the file is kept as " + aside.filename().string() + ")"));
    return;
  }
  readInt("events", counters_.events);
  readInt("shows", counters_.shows);
  readInt("eventsAtLastShow", counters_.eventsAtLastShow);
  if (j.contains("rated") && j["rated"].is_boolean()) counters_.rated = j["rated"].get<bool>();
}

void RatingPrompt::Save() {
  if (file_.empty()) return;
  nlohmann::json j = {{"events", counters_.events},
                      {"shows", counters_.shows},
                      {"eventsAtLastShow", counters_.eventsAtLastShow},
                      {"rated", counters_.rated}};
  if (!WriteWhole(file_, j.dump())) Log::Warning("Rating prompt: cannot write " + file_.string());
}

void RatingPrompt::SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

bool RatingPrompt::ConditionsMet() const {
  if (counters_.rated || counters_.shows >= kMaxShows) return false;
  if (counters_.events < kEventsBeforeFirst) return false;
  // With a first show at 5 events the next needs 15 and the third 25; after that kMaxShows ends
  // it.
  return counters_.shows == 0 || counters_.events - counters_.eventsAtLastShow >= kEventsBetween;
}

void RatingPrompt::ShowNow(Closed onClosed) {
  // With no popup, or one already up, the caller's callback runs at once and no show is counted.
  if (!presenter_ || showing_) {
    if (!presenter_) Log::Info("Rating prompt: no popup in this scene");
    if (onClosed) onClosed();
    return;
  }
  showing_ = true;
  ++counters_.shows;
  counters_.eventsAtLastShow = counters_.events;
  // Saved before the popup opens, so the show counts even if the game ends while it is up.
  Save();
  // The callback holds `this`, so this object has to outlive the popup.
  presenter_([this, onClosed = std::move(onClosed)] {
    if (!showing_) return;  // closed once already
    // Cleared before `onClosed` runs, so that callback can show the prompt again.
    showing_ = false;
    if (onClosed) onClosed();
  });
}

void RatingPrompt::ShowIfConditionsMet(Closed onClosed) {
  // The presenter and showing tests are repeated here because ShowNow would run `onClosed` in
  // those cases, and this call must not.
  if (!ConditionsMet() || !presenter_ || showing_) return;
  ShowNow(std::move(onClosed));
}

void RatingPrompt::MarkRated() {
  counters_.rated = true;
  Save();
}

void RatingPrompt::CountCustomEvent() {
  ++counters_.events;
  Save();
}

}  // namespace eng
