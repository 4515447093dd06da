#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/net/Image.h"
#include "engine/render/Sprite.h"

namespace game {

/// One promoted app, read from one flat JSON object of the promotion server's list; the last
/// three fields are filled once its icon has arrived.
class IconAd {
 public:
  int id = 0;
  std::string bundle_id;
  std::string image_url;  // sent by the server; not used
  bool active = false;
  std::string image_link;
  std::string hit_link;
  std::shared_ptr<const eng::net::Image> myTexture;
  bool ready = false;
  eng::AssetRef<eng::Sprite> spriteRunTime;

  /// Reads one JSON object: keys matched to the field names, missing keys keep their defaults,
  /// other keys are ignored. Nullopt, with `error` set, for text that is not one object or a
  /// known key of the wrong type.
  static std::optional<IconAd> CreateIconFromJSON(const std::string& jsonString, std::string& error);
  /// The action of a tapped icon (the adult gate has been passed): opens the store page of
  /// `bundle_id` when it is a package id, then sends a GET to `hit_link` when it is http(s).
  void CallIcon() const;
  void Display() const {}
};

/// What reading the promotion list gave: the ads in server order, and one line per element
/// that was skipped. `valid` is false when the text is not a JSON array at all.
struct IconAdList {
  bool valid = false;
  std::string error;
  std::vector<IconAd> ads;
  std::vector<std::string> skipped;
};
/// Parses the server's list: a JSON array of flat objects. At most `maxAds` are kept.
IconAdList ParseIconAdList(const std::string& body, size_t maxAds = 64);

}  // namespace game
