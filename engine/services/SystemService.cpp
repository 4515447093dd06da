/*
 * Decides which addresses may be opened, and records the accepted ones instead of opening them.
 * IsAllowedUrl checks length, scheme, characters and the start of the host in turn; OpenUrl asks
 * it first, so a refused address never joins the list.
 */
#include "engine/services/SystemService.h"

#include <cctype>

#include "engine/core/Log.h"

namespace eng {

namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool IsAllowedUrl(std::string_view url) {
  if (url.size() > 2048) return false;
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and fail
  // the test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  // A host must follow the scheme: "https://" alone or "https:///path" opens nothing sensible.
  return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool RecordingSystem::OpenUrl(std::string_view url) {
  if (!IsAllowedUrl(url)) {
    Log::Warning("Refused to open a URL that is not a plain http or https address");
    return false;
  }
  opened.emplace_back(url);
  Log::Info("Open URL (not opened: no browser here): " + std::string(url));
  return true;
}

}  // namespace eng
