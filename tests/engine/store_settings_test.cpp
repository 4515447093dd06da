#include <fstream>

#include "engine/store/SettingsStore.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

class SettingsTest : public EngineTest {
 protected:
  std::filesystem::path folder() { return dataDir / "store"; }
  void WriteRaw(const std::string& text) {
    std::filesystem::create_directories(folder());
    std::ofstream(folder() / "settings.txt", std::ios::binary) << text;
  }
};

TEST_F(SettingsTest, AbsentKeysReadZeroAndWritesSurviveReopen) {
  {
    SettingsStore s(folder());
    EXPECT_EQ(s.GetInt("Music"), 0);
    s.SetInt("Music", 1);
    s.SetInt("Volume", -3);
    EXPECT_TRUE(s.lastWriteOk());
  }
  SettingsStore again(folder());
  EXPECT_EQ(again.GetInt("Music"), 1);
  EXPECT_EQ(again.GetInt("Volume"), -3);
  EXPECT_FALSE(std::filesystem::exists(folder() / "settings.txt.tmp"));
}

TEST_F(SettingsTest, CorruptFilesAreKeptAsideAndDefaultsApply) {
  const char* cases[] = {"", "garbage\n", "# settings v1\nMusic=abc\n", "# settings v1\nnovalue\n",
                         "# settings v1\nMusic=99999999999999999999\n"};
  for (const char* text : cases) {
    Log::Clear();
    std::filesystem::remove_all(folder());
    WriteRaw(text);
    SettingsStore s(folder());
    EXPECT_EQ(s.GetInt("Music"), 0) << text;
    EXPECT_TRUE(std::filesystem::exists(folder() / "settings.txt.corrupt")) << text;
    EXPECT_EQ(Log::ProblemCount(), 1) << text;
    s.SetInt("Music", 1);  // and the store works again
    EXPECT_EQ(SettingsStore(folder()).GetInt("Music"), 1);
  }
}

TEST_F(SettingsTest, KeysThatWouldBreakTheFileAreRefused) {
  SettingsStore s(folder());
  s.SetInt("a=b", 1);
  s.SetInt("line\nbreak", 1);
  s.SetInt("ok key", 2);
  SettingsStore again(folder());
  EXPECT_FALSE(again.HasKey("a=b"));
  EXPECT_EQ(again.GetInt("ok key"), 2);
}

TEST_F(SettingsTest, EngineOwnsAStoreInItsDataFolder) {
  E().settings().SetInt("IsFirstTime", 1);
  EXPECT_EQ(SettingsStore(dataDir).GetInt("IsFirstTime"), 1);
}

}  // namespace
}  // namespace eng::test
