/*
 * Builds the manifest document from SVG text, PNG headers and side-file entries. The calls have an
 * order: AddMeta for the side files, then AddSprite for each SVG, then Finish. AddSprite looks up
 * its side-file entry at that moment, so an entry added later does not change a sprite already
 * made, and Finish reports the entries that match no sprite. Sizes and borders are handled in SVG
 * px and converted to world units only when they are written.
 */
#include "engine/assets/SpriteManifestBuilder.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/data/JsonText.h"

namespace eng {
namespace {

// The value of attribute `name` in the root <svg ...> tag, or "" when absent.
std::string RootAttribute(std::string_view svg, std::string_view name) {
  size_t start = 0;
  while (true) {
    start = svg.find("<svg", start);
    if (start == std::string_view::npos) return "";
    // The character after "<svg" must end the element name, so a longer name that merely starts
    // the same way is passed over.
    char next = start + 4 < svg.size() ? svg[start + 4] : '\0';
    if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>') break;
    start += 4;
  }
  size_t end = svg.find('>', start);
  if (end == std::string_view::npos) return "";
  std::string_view tag = svg.substr(start, end - start);
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    // Whitespace must come before the name; otherwise a search for "width" would stop at
    // "stroke-width".
    bool boundary = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' ||
                                tag[pos - 1] == '\r');
    size_t eq = pos + name.size();
    while (eq < tag.size() && tag[eq] == ' ') ++eq;
    if (boundary && eq < tag.size() && tag[eq] == '=') {
      size_t q = eq + 1;
      while (q < tag.size() && tag[q] == ' ') ++q;
      if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        size_t close = tag.find(tag[q], q + 1);
        if (close != std::string_view::npos) return std::string(tag.substr(q + 1, close - q - 1));
      }
    }
    pos += name.size();
  }
  return "";
}

// A length in SVG px ("120", "120px", "120.5"); false for other units and percentages.
bool Length(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // Whatever strtod left over is the unit: "120px" leaves "px" and passes, "100%" leaves "%" and
  // fails.
  std::string unit(end);
  while (!unit.empty() && unit.back() == ' ') unit.pop_back();
  if (end == s.c_str() || !(unit.empty() || unit == "px") || !std::isfinite(v) || v <= 0 || v > 1e6)
    return false;
  out = float(v);
  return true;
}

// The 1e6 limit is tighter than the 1e7 that SpriteManifest accepts on reading, so values passed
// here stay within the reader's range.
bool Numbers(const nlohmann::json& v, size_t n, float* out) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    double d = v[i].get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e6) return false;
    out[i] = float(d);
  }
  return true;
}

// Rounds to 4 decimals so the manifest is stable across machines.
double R(float v) { return std::round(double(v) * 10000.0) / 10000.0; }

}  // namespace

bool SpriteManifestBuilder::SvgSize(std::string_view svg, Vec2& size, std::string& error) {
  float w = 0, h = 0;
  // Both lengths must be usable. With width="100%" the viewBox decides both, even if height is a
  // plain number.
  if (Length(RootAttribute(svg, "width"), w) && Length(RootAttribute(svg, "height"), h)) {
    size = {w, h};
    return true;
  }
  // Commas become spaces because strtod skips leading whitespace only. "0,0,120,80" is read as 0,
  // 0, 120, 80 and gives a size of 120 by 80; the first two numbers, the origin, are not used.
  std::string vb = RootAttribute(svg, "viewBox");
  for (char& c : vb)
    if (c == ',') c = ' ';
  float v[4];
  char* p = vb.data();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    double d = std::strtod(p, &end);
    // An absent viewBox ends here too, as strtod finds no number in the empty text.
    if (end == p || !std::isfinite(d)) {
      error = "the SVG has no usable width / height or viewBox";
      return false;
    }
    v[i] = float(d);
    p = end;
  }
  if (v[2] <= 0 || v[3] <= 0 || v[2] > 1e6 || v[3] > 1e6) {
    error = "the SVG's viewBox has no area";
    return false;
  }
  size = {v[2], v[3]};
  return true;
}

bool SpriteManifestBuilder::PngSize(const std::filesystem::path& png, int& width, int& height,
                                    std::string& error) {
  std::ifstream in(png, std::ios::binary);
  // 24 bytes reach exactly far enough: 8 of signature, 4 of chunk length, 4 of the IHDR tag, then
  // 4 each of width and height.
  unsigned char h[24] = {};
  if (!in || !in.read(reinterpret_cast<char*>(h), 24)) {
    error = "cannot read " + png.string();
    return false;
  }
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, h) || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') {
    error = png.string() + " is not a PNG";
    return false;
  }
  // PNG stores integers with the high byte first: 00 00 01 2C is 300.
  auto be = [&](int o) {
    return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) | h[o + 3];
  };
  uint32_t w = be(16), hh = be(20);
  // Each side may be 1 to 65536, so the conversions to int below cannot overflow.
  if (w == 0 || hh == 0 || w > 1u << 16 || hh > 1u << 16) {
    error = png.string() + " has an unusable size";
    return false;
  }
  width = int(w);
  height = int(hh);
  return true;
}

bool SpriteManifestBuilder::AddMeta(const nlohmann::json& meta, const std::string& folder,
                                    const std::string& file, SceneProblems& problems) {
  if (!meta.is_object()) {
    problems.push_back({file, "", "", "the side file is an object of sprite keys"});
    return false;
  }
  bool ok = true;
  for (const auto& [key, e] : meta.items()) {
    std::string ptr = "/" + JsonText::EscapeKey(key);
    // Gives the same form of key that AddSprite derives: folder "art" and key "ui/panel" match
    // "art/ui/panel.svg".
    std::string full = folder.empty() ? key : folder + "/" + key;
    if (!e.is_object()) {
      problems.push_back({file, ptr, "", "expected {\"pivot\": [x, y]} and / or {\"border\": [l, b, r, t]}"});
      ok = false;
      continue;
    }
    float v[4];
    for (const auto& [k, val] : e.items()) {
      bool good = (k == "pivot" && Numbers(val, 2, v)) ||
                  (k == "border" && Numbers(val, 4, v) && v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[3] >= 0);
      if (!good) {
        problems.push_back({file, ptr + "/" + JsonText::EscapeKey(k), "",
                            k == "pivot" || k == "border" ? "'" + k + "' has the wrong shape"
                                                          : "unknown key '" + k + "' (pivot, border)"});
        ok = false;
      }
    }
    // Stored even if a field was reported; AddSprite tests the shapes again and leaves out a field
    // of the wrong shape. A later side file with the same full key replaces the whole entry.
    meta_[full] = {e, file, ptr};
  }
  return ok;
}

bool SpriteManifestBuilder::AddSprite(const std::string& svgPath, std::string_view svgText,
                                      const std::filesystem::path& png, SceneProblems& problems) {
  // At least five characters, so something is left as the key once ".svg" is cut off.
  if (svgPath.size() < 5 || svgPath.compare(svgPath.size() - 4, 4, ".svg") != 0) {
    problems.push_back({svgPath, "", "", "not an .svg file"});
    return false;
  }
  std::string key = svgPath.substr(0, svgPath.size() - 4);
  Vec2 px;
  std::string error;
  if (!SvgSize(svgText, px, error)) {
    problems.push_back({svgPath, "", "", error});
    return false;
  }
  nlohmann::json e;
  e["texture"] = key + ".png";
  // 120 SVG px become 1.2 world units.
  e["size"] = {R(px.x / kSvgPixelsPerUnit), R(px.y / kSvgPixelsPerUnit)};
  // Without a PNG the pixel size is taken as twice the SVG size, rounded up. The small subtraction
  // keeps float noise from adding a pixel: 60.0001 doubles to 120.0002 and still gives 120, not
  // 121.
  int pw = int(std::ceil(px.x * 2 - 1e-3f)), ph = int(std::ceil(px.y * 2 - 1e-3f));
  if (!png.empty()) {
    int w = 0, h = 0;
    if (PngSize(png, w, h, error)) {
      pw = w;
      ph = h;
    } else if (std::filesystem::exists(png)) {
      problems.push_back({svgPath, "", "", error});
      return false;
    }
  }
  e["pixels"] = {pw, ph};
  e["pivot"] = {0.5, 0.5};
  if (auto it = meta_.find(key); it != meta_.end()) {
    const nlohmann::json& m = it->second.value;
    float v[4];
    if (m.contains("pivot") && Numbers(m["pivot"], 2, v)) e["pivot"] = {R(v[0]), R(v[1])};
    if (m.contains("border") && Numbers(m["border"], 4, v)) {
      // Compared in SVG px, before scaling. Left and right borders of 30 each on a sprite 50 px
      // wide are refused, as 60 exceeds 50; the small slack allows for rounding.
      if (v[0] + v[2] > px.x + 1e-3f || v[1] + v[3] > px.y + 1e-3f) {
        problems.push_back({it->second.file, it->second.pointer + "/border", "",
                            "the borders of '" + key + "' are wider than the sprite"});
        return false;
      }
      e["border"] = {R(v[0] / kSvgPixelsPerUnit), R(v[1] / kSvgPixelsPerUnit), R(v[2] / kSvgPixelsPerUnit),
                     R(v[3] / kSvgPixelsPerUnit)};
    }
  }
  // A second call with the same key replaces the first sprite.
  sprites_[key] = std::move(e);
  return true;
}

// Returns a copy and changes nothing in the builder, so more sprites can be added and Finish
// called again.
nlohmann::json SpriteManifestBuilder::Finish(SceneProblems& problems) const {
  for (const auto& [key, m] : meta_)
    if (!sprites_.contains(key))
      problems.push_back({m.file, m.pointer, "", "no SVG for the side-file entry '" + key + "'"});
  return sprites_;
}

}  // namespace eng
