// libFuzzer entry: any bytes as the settings file. What the reader accepts, written back, reads
// back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/store/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, int> values;
  std::string problem;
  if (!eng::SettingsStore::ParseText(text, values, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  std::map<std::string, int> again;
  if (!eng::SettingsStore::ParseText(eng::SettingsStore::Serialise(values), again, problem) ||
      again != values)
    std::abort();
  return 0;
}
