/*
 * Drives SettingsStore against real files on disk, from plain round trips to broken, misplaced and
 * unwritable settings files. Most tests put something at the settings path first and then
 * construct a store, because construction is when the file is read and a bad one is moved aside.
 * Later checks go through a second store on the same folder, so they see what reached the disk and
 * not what the first one remembers. The log's problem count is part of the contract too: one line
 * for each bad file or folder.
 */
#include <sys/stat.h>

#include <fstream>

#include "engine/store/SettingsStore.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

class SettingsTest : public EngineTest {
 protected:
  // A subfolder, so these files stay apart from the engine's own store, which keeps its file
  // directly in dataDir.
  std::filesystem::path folder() { return dataDir / "store"; }
  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before a test opens a store; binary mode keeps the newlines exact.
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
  // The first store is gone by now, so these values can only come from the file.
  SettingsStore again(folder());
  EXPECT_EQ(again.GetInt("Music"), 1);
  EXPECT_EQ(again.GetInt("Volume"), -3);
  EXPECT_FALSE(std::filesystem::exists(folder() / "settings.txt.tmp"));
}

TEST_F(SettingsTest, CorruptFilesAreKeptAsideAndDefaultsApply) {
  // Among these, one value is not a number, one line has no '=', and the last value has 20 digits,
  // far past the range of an int.
  const char* cases[] = {"", "garbage\n", "# settings v1\nMusic=abc\n", "# settings v1\nnovalue\n",
                         "# settings v1\nMusic=99999999999999999999\n"};
  for (const char* text : cases) {
    Log::Clear();
    // Without this, the copy kept from the previous case would hold the plain .corrupt name and
    // this one would become .corrupt.1.
    std::filesystem::remove_all(folder());
    WriteRaw(text);
    SettingsStore s(folder());
    EXPECT_EQ(s.GetInt("Music"), 0) << text;
    EXPECT_TRUE(std::filesystem::exists(folder() / "settings.txt.corrupt")) << text;
    EXPECT_EQ(Log::ProblemCount(), 1) << text;
    s.SetInt("Music", 1);  // and the store works again
    // Opened while s is still alive: SetInt must have written the file by the time it returns.
    EXPECT_EQ(SettingsStore(folder()).GetInt("Music"), 1);
  }
}

TEST_F(SettingsTest, ANonRegularFileInTheSettingsPlaceIsNeverReadButKeptAside) {
  // A FIFO would block a plain open until a writer comes (the start would hang): it is kept aside
  // with the same line as a broken file, and the store works on. (A folder in the file's place
  // has its own line: settings in memory.)
  for (const char* kind : {"fifo"}) {
    Log::Clear();
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    const std::filesystem::path file = folder() / "settings.txt";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    SettingsStore s(folder());
    EXPECT_EQ(s.GetInt("Music"), 0) << kind;
    // symlink_status examines the entry itself and never opens it, so checking the FIFO cannot
    // block.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder() / "settings.txt.corrupt")))
        << kind;
    ASSERT_EQ(Log::ProblemCount(), 1) << kind;
    EXPECT_NE(Log::Lines().back().text.find("is not a regular file; kept aside as"), std::string::npos)
        << Log::Lines().back().text;
    s.SetInt("Music", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << kind;
    EXPECT_EQ(SettingsStore(folder()).GetInt("Music"), 1) << kind;
  }
}

TEST_F(SettingsTest, EveryBrokenFileIsKeptNumberedAndNoneIsOverwritten) {
  const char* broken[] = {"first garbage\n", "# settings v1\nMusic=1\n" /* cut short */, "third\n"};
  for (const char* text : broken) {
    // The folder is not emptied between rounds, so the kept copies pile up as .corrupt, .corrupt.1
    // and .corrupt.2.
    WriteRaw(text);
    SettingsStore s(folder());
    // Zero even for the second text, whose Music=1 line looks readable: a file judged broken gives
    // none of its values.
    EXPECT_EQ(s.GetInt("Music"), 0);
  }
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(folder() / "settings.txt.corrupt"), broken[0]);
  EXPECT_EQ(read(folder() / "settings.txt.corrupt.1"), broken[1]);
  EXPECT_EQ(read(folder() / "settings.txt.corrupt.2"), broken[2]);
  EXPECT_EQ(Log::ProblemCount(), 3) << "one line for each broken file";
  EXPECT_TRUE(Log::Lines().back().text.find(
                  "kept aside as " + (folder() / "settings.txt.corrupt.2").string()) != std::string::npos)
      << Log::Lines().back().text;
}

TEST_F(SettingsTest, AKeptCopyInTheWayIsNeverLostAndTheLogTellsTheTruth) {
  // A folder squats on the first kept name: the broken file goes to the next number.
  std::filesystem::create_directories(folder() / "settings.txt.corrupt" / "inside");
  WriteRaw("garbage\n");
  SettingsStore s(folder());
  EXPECT_TRUE(std::filesystem::is_directory(folder() / "settings.txt.corrupt" / "inside"));
  EXPECT_TRUE(std::filesystem::exists(folder() / "settings.txt.corrupt.1"));
  // The broken file is moved, not copied, so its old place is free.
  EXPECT_FALSE(std::filesystem::exists(folder() / "settings.txt"));
  ASSERT_EQ(Log::ProblemCount(), 1);
  EXPECT_NE(Log::Lines().back().text.find("settings.txt.corrupt.1"), std::string::npos)
      << Log::Lines().back().text;
}

TEST_F(SettingsTest, AFolderThatCannotHoldTheFileSaysSoOnceAndPlaysOnInMemory) {
  std::filesystem::create_directories(dataDir);
  std::ofstream(dataDir / "a_file") << "x";
  // Makes settings.txt itself a folder.
  std::filesystem::create_directories(dataDir / "settings_is_folder" / "settings.txt");
  struct Case {
    std::filesystem::path folder;
    const char* says;
  } cases[] = {
      {dataDir / "a_file", "is a file, not a folder"},
      {dataDir / "a_file" / "under", "cannot be made"},
      {"/proc/1/playhouse-settings", "cannot be made"},  // nobody may make folders there
      {dataDir / "settings_is_folder", "is a folder, not a file"},
  };
  for (const Case& c : cases) {
    Log::Clear();
    SettingsStore s(c.folder);
    s.SetInt("Music", 1);
    s.SetInt("Volume", 2);
    EXPECT_EQ(s.GetInt("Music"), 1) << c.folder << ": the game plays on with its settings in memory";
    // An empty path is how the store shows that it has no file behind it.
    EXPECT_TRUE(s.file().empty()) << c.folder;
    ASSERT_EQ(Log::ProblemCount(), 1) << c.folder << ": one line, not one a write";
    EXPECT_NE(Log::Lines().back().text.find(c.says), std::string::npos) << Log::Lines().back().text;
    EXPECT_NE(Log::Lines().back().text.find("in memory"), std::string::npos) << Log::Lines().back().text;
  }
  // Unlike a FIFO or a broken file, a folder in the file's place stays where it is.
  EXPECT_TRUE(std::filesystem::is_directory(dataDir / "settings_is_folder" / "settings.txt"));
}

TEST_F(SettingsTest, KeysThatWouldBreakTheFileAreRefused) {
  SettingsStore s(folder());
  s.SetInt("a=b", 1);
  // Written as is, this key would leave a line "line" without '=', which makes the whole file
  // broken; "ok key" would then read 0 after reopening, not 2.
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
