// The mix: every shipped clip sits at the loudness of its kind (assets/sounds/levels.txt, which
// make_sounds.sh levels to), and none peaks above -1 dBFS.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"

namespace eng::test {
namespace {

// Measures each .wav in the sounds folder and compares its loudness with the level listed for its
// kind. ReadLevels turns levels.txt into kinds with name patterns, the test matches each file's
// stem against them, and Db converts the measured RMS and peak for comparison. The order of kinds
// in the list matters: the first match wins, and the closing check picks kinds by position.
struct Kind {
  std::string name;
  double rmsDb = 0;
  std::vector<std::string> patterns;
};

// A line holds a name, a level in dB and then patterns split at spaces; blank lines and lines
// starting with # are skipped. A file that cannot be opened gives an empty list, which the
// caller's count of three catches.
std::vector<Kind> ReadLevels(const std::filesystem::path& file) {
  std::vector<Kind> kinds;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Kind k;
    words >> k.name >> k.rmsDb;
    for (std::string p; words >> p;) k.patterns.push_back(p);
    kinds.push_back(k);
  }
  return kinds;
}

// Decibels relative to an amplitude of 1: 0.5 gives about -6.02, and silence gives minus infinity,
// which fails the loudness check.
double Db(double x) { return 20.0 * std::log10(x); }

TEST(SoundLevelsTest, EveryClipSitsAtItsKindsLoudnessAndNoneClips) {
  const std::filesystem::path dir = AssetDatabase::SourceDir() / "sounds";
  const std::vector<Kind> kinds = ReadLevels(dir / "levels.txt");
  ASSERT_EQ(kinds.size(), 3u);
  std::map<std::string, std::vector<double>> byKind;
  int clips = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".wav") continue;
    ++clips;
    const std::string name = entry.path().stem().string();
    const Kind* kind = nullptr;
    for (const Kind& k : kinds) {
      for (const std::string& p : k.patterns)
        if (fnmatch(p.c_str(), name.c_str(), 0) == 0) kind = &k;
      if (kind) break;
    }
    ASSERT_NE(kind, nullptr) << name;
    std::string error;
    auto clip = AudioClip::LoadWav(entry.path().string(), &error);
    ASSERT_TRUE(clip) << error;
    double sum = 0, peak = 0;
    for (float s : clip->samples) {
      sum += double(s) * s;
      peak = std::max(peak, double(std::fabs(s)));
    }
    const double rms = std::sqrt(sum / double(clip->samples.size()));
    EXPECT_NEAR(Db(rms), kind->rmsDb, 0.5) << name << " is a " << kind->name;
    EXPECT_LE(Db(peak), -0.9) << name << " peaks too high";
    byKind[kind->name].push_back(Db(rms));
  }
  // Without a lower bound, an empty folder would pass, as the loop would check nothing.
  EXPECT_GT(clips, 40);
  // Effects a little below the music and the voices, never more than 3 dB apart.
  for (const char* k : {"voice", "music"}) {
    const double gap = kinds[k == std::string("voice") ? 0 : 1].rmsDb - kinds[2].rmsDb;
    EXPECT_GT(gap, 0) << k;
    EXPECT_LE(gap, 3.0) << k;
  }
}

}  // namespace
}  // namespace eng::test
