/*
 * Turns custom events into JSON lines held in memory and appends them to a file on request.
 * CustomEvent renders the text at once, with the frame and time of the call, and Flush later
 * writes the queue in order. With no folder the path stays empty, and Flush then counts the queue
 * as dropped.
 */
#include "engine/services/AnalyticsService.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

AnalyticsService::AnalyticsService(std::filesystem::path folder, bool initializeOnStartup)
    : initializeOnStartup_(initializeOnStartup) {
  if (!folder.empty()) file_ = folder / "analytics.jsonl";
}

void AnalyticsService::CustomEvent(const std::string& name, const Params& params) {
  nlohmann::json line;
  line["event"] = name;
  nlohmann::json p = nlohmann::json::object();
  // A key given twice keeps its last value, since the params become one JSON object.
  for (const auto& [k, v] : params) p[k] = v;
  line["params"] = std::move(p);
  line["frame"] = Time::frameCount();
  line["time"] = Time::unscaledTime();
  // Replacement characters keep a bad byte in a name from throwing out of the dump.
  queue_.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsService::Flush() {
  if (queue_.empty()) return;
  bool ok = false;
  if (!file_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (std::FILE* f = std::fopen(file_.c_str(), "ab")) {
      ok = true;
      for (const std::string& line : queue_) {
        ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
      }
      // fclose stands first so the file is closed even after a failed write. It also flushes
      // buffered data, so its result counts towards success.
      ok = std::fclose(f) == 0 && ok;
    }
  }
  if (ok) {
    written_ += static_cast<int>(queue_.size());
  } else {
    dropped_ += static_cast<int>(queue_.size());
    if (!warned_) {
      warned_ = true;
      Log::Warning(file_.empty() ? "Analytics: no data folder, events are not kept"
                                 : "Analytics: cannot write " + file_.string() + ", events are not kept");
    }
  }
  queue_.clear();
}

}  // namespace eng
