// libFuzzer entry: any bytes as a command line (arguments split at NUL bytes). The parser
// refuses with a message or gives options inside their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  std::string error;
  auto o = eng::sdl::AppOptions::Parse(args, error);
  if (!o) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (o->width < 16 || o->height < 16 || o->width > 16384 || o->height > 16384) std::abort();
  if (o->frames != -1 && o->frames < 1) std::abort();
  return 0;
}
