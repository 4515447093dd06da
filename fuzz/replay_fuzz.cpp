// libFuzzer entry: any bytes as a replay file. The parser refuses with the line number or gives
// a recording whose text form reads back the same, within the bounds a run can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sdl/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto rec = eng::sdl::InputRecording::Parse(text, "fuzz", error);
  if (!rec) {
    if (error.rfind("fuzz:", 0) != 0) std::abort();  // always "<name>:<line>: why"
    return 0;
  }
  if (rec->framesToRun() < 0 || rec->framesToRun() > int64_t(60) * 60 * 60 * 24 + 1) std::abort();
  auto again = eng::sdl::InputRecording::Parse(rec->ToText(), "fuzz", error);
  if (!again || !(*again == *rec)) std::abort();
  return 0;
}
