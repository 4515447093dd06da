// The settings store under a pulled plug: a child process writing settings is killed with SIGKILL
// at random moments; the file left behind is always a whole settings file, holding either the old
// settings or the new ones. PLAYHOUSE_KILL_ROUNDS sets the number of kills (scripts/soak.sh asks
// for many more than the test run's few hundred).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/store/SettingsStore.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

constexpr int kKeys = 24;

std::string Key(int i) { return "Key" + std::to_string(i); }

int Rounds() {
  const char* env = std::getenv("PLAYHOUSE_KILL_ROUNDS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 300;
}

class SettingsKillTest : public EngineTest {};

/// The settings after the child's first `writes` writes, starting from `before` at generation `from`.
std::map<std::string, int> After(const std::map<std::string, int>& before, int from, long writes) {
  std::map<std::string, int> m = before;
  for (int k = 0; k < kKeys; ++k)
    if (writes > k) m[Key(k)] = from + static_cast<int>((writes - 1 - k) / kKeys);
  return m;
}

TEST_F(SettingsKillTest, AKilledWriteLeavesTheOldOrTheNewSettingsWhole) {
  const std::filesystem::path folder = dataDir / "plug";
  const std::filesystem::path file = folder / "settings.txt";
  std::mt19937 rng(1234);
  const int rounds = Rounds();
  std::map<std::string, int> before;  // what the last round left
  int from = 1;
  long totalWrites = 0;
  for (int round = 0; round < rounds; ++round) {
    // The child walks the keys one write at a time, each generation setting every key to the
    // generation's number, so every moment of its work is one exact set of values.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore store(folder);
      // The kill is timed from here: the moments that count are those of writing.
      char go = 1;
      (void)!::write(ready[1], &go, 1);
      for (int g = from;; ++g)
        for (int k = 0; k < kKeys; ++k) store.SetInt(Key(k), g);
    }
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die by the signal, mid-work";

    std::map<std::string, int> values;
    if (std::filesystem::exists(file)) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::string problem;
      ASSERT_TRUE(SettingsStore::ParseText(text.str(), values, problem))
          << "round " << round << ": the file " << problem << ":\n"
          << text.str();
    }
    // Old or new: the file is the state after some whole number of the child's writes.
    int g0 = values.count(Key(0)) ? values[Key(0)] : 0;
    long writes = -1;
    if (values == before) {
      writes = 0;
    } else if (g0 >= from) {
      for (long t = long(g0 - from) * kKeys + 1; t <= long(g0 - from + 1) * kKeys && writes < 0; ++t)
        if (After(before, from, t) == values) writes = t;
    }
    ASSERT_GE(writes, 0) << "round " << round << ": the file holds values no single write left";
    totalWrites += writes;
    before = values;
    from = std::max(from, g0 + 1);
  }
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt")) << "a reopened store found a broken file";
  EXPECT_GT(totalWrites, 0) << "the children must really have written";
  RecordProperty("rounds", rounds);
  RecordProperty("writes", static_cast<int>(totalWrites));
}

}  // namespace
}  // namespace eng::test
