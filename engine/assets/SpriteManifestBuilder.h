#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/SceneProblem.h"

namespace eng {

/// Makes the sprite manifest at build time from the SVG sources, their rasterised PNGs and the
/// side files of pivots and slice borders. 100 SVG px are one world unit.
///   manifest: {"art/kitchen/cup": {"texture": "art/kitchen/cup.png", "size": [w, h] (world units),
///              "pixels": [w, h], "pivot": [x, y] (0..1 from the bottom-left, default centre),
///              "border": [l, b, r, t] (world units; only when sliced)}}
///   side file (keys relative to its folder, border in SVG px):
///              {"characters/mom": {"pivot": [0.5, 0.0]}, "ui/panel": {"border": [20, 20, 20, 20]}}
class SpriteManifestBuilder {
 public:
  static constexpr float kSvgPixelsPerUnit = 100;

  /// Size of an SVG in SVG px from the root's width / height (px or unitless), else its viewBox.
  static bool SvgSize(std::string_view svg, Vec2& size, std::string& error);
  /// Width and height of a PNG file from its header.
  static bool PngSize(const std::filesystem::path& png, int& width, int& height, std::string& error);

  /// Reads a side file whose keys are relative to `folder` (an asset path like "art").
  bool AddMeta(const nlohmann::json& meta, const std::string& folder, const std::string& file,
               SceneProblems& problems);
  /// Adds the sprite of the SVG at asset path `svgPath` ("art/kitchen/cup.svg") with its text and
  /// the PNG made from it (pixel size read from the PNG when it exists).
  bool AddSprite(const std::string& svgPath, std::string_view svgText, const std::filesystem::path& png,
                 SceneProblems& problems);
  /// The manifest document (keys sorted). Side-file keys without an SVG are reported.
  nlohmann::json Finish(SceneProblems& problems) const;

 private:
  nlohmann::json sprites_ = nlohmann::json::object();
  struct MetaEntry {
    nlohmann::json value;
    std::string file, pointer;  // where it came from, for reports
  };
  std::map<std::string, MetaEntry> meta_;  // by manifest key
};

}  // namespace eng
