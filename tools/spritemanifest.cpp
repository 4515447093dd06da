// Build-time tool: writes the sprite manifest from the SVG sources, their PNGs and the side files.
//   spritemanifest --out <build>/assets/sprites.json --source <assets> --png-root <build>/assets
//                  --scan art --scan sample --meta art/sprites.meta.json
// The build re-runs it only when an SVG, a PNG or a side file changed.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/SpriteManifestBuilder.h"
#include "engine/data/JsonText.h"

namespace fs = std::filesystem;

// Side files go into the builder before the sprites. Problems from both are collected and printed
// together, so one run shows them all, and any of them keeps the manifest from being written. Exit
// code 2 means wrong usage, 1 a failed build.
int main(int argc, char** argv) {
  std::string out, source, pngRoot;
  std::vector<std::string> scans, metas;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--out")
      out = v;
    else if (a == "--source")
      source = v;
    else if (a == "--png-root")
      pngRoot = v;
    else if (a == "--scan")
      scans.push_back(v);
    else if (a == "--meta")
      metas.push_back(v);
    else {
      std::cerr << "spritemanifest: unknown option " << a << "\n";
      return 2;
    }
  }
  if (out.empty() || source.empty()) {
    std::cerr
        << "usage: spritemanifest --out FILE --source DIR [--png-root DIR] [--scan REL]... [--meta REL]...\n";
    return 2;
  }
  eng::SpriteManifestBuilder builder;
  eng::SceneProblems problems;
  for (const auto& m : metas) {
    nlohmann::json doc;
    fs::path p = fs::path(source) / m;
    if (!fs::exists(p)) continue;  // a folder without side file uses the defaults
    if (eng::JsonText::ReadFile(p, m, doc, problems)) {
      // The side file's own folder goes with its data: "art/sprites.meta.json" gives "art".
      std::string folder = fs::path(m).parent_path().generic_string();
      builder.AddMeta(doc, folder, m, problems);
    }
  }
  std::vector<std::string> svgs;
  for (const auto& s : scans) {
    fs::path dir = fs::path(source) / s;
    std::error_code ec;
    // A scan folder that does not exist is skipped without a message.
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == ".svg")
        svgs.push_back(fs::relative(e.path(), source).generic_string());
  }
  // Directory iteration has no fixed order; sorting hands the sprites to the builder in the same
  // order on every machine.
  std::sort(svgs.begin(), svgs.end());
  for (const auto& svg : svgs) {
    std::ifstream in(fs::path(source) / svg, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The scan lets only ".svg" through, so cutting four characters is right: "art/a.svg" becomes
    // "art/a.png" under the PNG root. Without a root the path stays empty.
    fs::path png =
        pngRoot.empty() ? fs::path() : fs::path(pngRoot) / (svg.substr(0, svg.size() - 4) + ".png");
    builder.AddSprite(svg, text.str(), png, problems);
  }
  // Kept apart from the problems, because warnings are printed but do not fail the build.
  eng::SceneProblems warnings;
  nlohmann::json manifest = builder.Finish(warnings);
  for (const auto& w : warnings) std::cerr << "spritemanifest: warning: " << w.ToString() << "\n";
  if (!problems.empty()) {
    for (const auto& p : problems) std::cerr << "spritemanifest: error: " << p.ToString() << "\n";
    return 1;
  }
  std::string text = manifest.dump(1) + "\n";
  fs::create_directories(fs::path(out).parent_path());
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o << text;
  // Also catches a file that could not be opened, since writing to such a stream leaves it failed.
  if (!o) {
    std::cerr << "spritemanifest: cannot write " << out << "\n";
    return 1;
  }
  std::cout << "spritemanifest: " << manifest.size() << " sprites -> " << out << "\n";
  return 0;
}
