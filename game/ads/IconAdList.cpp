// Reading the promotion list. Kept free of the scene and the network so the fuzzer can drive it.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "game/ads/IconAd.h"
#include "game/ads/StorePage.h"

namespace game {

namespace {

using nlohmann::json;

// A key that is absent or null counts as success and leaves `out` at its default; a value of
// another type fails, and the caller then refuses the whole element.
bool ReadString(const json& o, const char* key, std::string& out, std::string& error) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + key + "\" is not a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

std::optional<IconAd> FromObject(const json& o, std::string& error) {
  if (!o.is_object()) {
    error = "element is not an object";
    return std::nullopt;
  }
  IconAd ad;
  if (auto it = o.find("id"); it != o.end() && !it->is_null()) {
    // The unsigned test must come first, because the integer test also holds for unsigned values:
    // 18446744073709551615 read as int64_t would become -1 and pass. As it stands, 2147483647
    // fits, 2147483648 does not, and a fraction such as 1.5 enters neither branch.
    bool fits = false;
    if (it->is_number_unsigned()) {
      fits = it->get<uint64_t>() <= uint64_t(INT32_MAX);
    } else if (it->is_number_integer()) {
      int64_t v = it->get<int64_t>();
      fits = v >= INT32_MIN && v <= INT32_MAX;
    }
    if (!fits) {
      error = "\"id\" is not an integer";
      return std::nullopt;
    }
    ad.id = static_cast<int>(it->get<int64_t>());
  }
  if (auto it = o.find("active"); it != o.end() && !it->is_null()) {
    if (!it->is_boolean()) {
      error = "\"active\" is not true or false";
      return std::nullopt;
    }
    ad.active = it->get<bool>();
  }
  if (!ReadString(o, "bundle_id", ad.bundle_id, error) || !ReadString(o, "image_url", ad.image_url, error) ||
      !ReadString(o, "image_link", ad.image_link, error) || !ReadString(o, "hit_link", ad.hit_link, error))
    return std::nullopt;
  // An icon whose tap could open no store page is never shown (and its hit link never asked).
  if (!StorePage::IsPackageId(ad.bundle_id)) {
    error = "\"bundle_id\" is not a package id";
    return std::nullopt;
  }
  return ad;
}

}  // namespace

std::optional<IconAd> IconAd::CreateIconFromJSON(const std::string& jsonString, std::string& error) {
  // The last argument turns parse exceptions off; bad text comes back as a discarded value, which
  // has to be tested before anything else is done with it.
  json j = json::parse(jsonString, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  return FromObject(j, error);
}

IconAdList ParseIconAdList(const std::string& body, size_t maxAds) {
  IconAdList list;
  // Blank text is caught before parsing, since the JSON parser would refuse it and the list would
  // come back invalid instead of empty.
  size_t first = body.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {  // an empty answer holds no ads
    list.valid = true;
    return list;
  }
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    list.error = "the answer is not JSON";
    return list;
  }
  if (!j.is_array()) {
    list.error = "the answer is not a JSON array";
    return list;
  }
  list.valid = true;
  for (size_t i = 0; i < j.size(); ++i) {
    // The cap counts kept ads, not elements. With `maxAds` 2 and elements bad, good, good, good,
    // the fourth ends the loop with one closing line in `skipped`; an array ending at the second
    // kept ad adds no such line.
    if (list.ads.size() >= maxAds) {
      list.skipped.push_back("elements after the first " + std::to_string(maxAds) + " ignored");
      break;
    }
    std::string error;
    if (auto ad = FromObject(j[i], error)) {
      list.ads.push_back(std::move(*ad));
    } else {
      list.skipped.push_back("element " + std::to_string(i) + " skipped: " + error);
    }
  }
  return list;
}

}  // namespace game
