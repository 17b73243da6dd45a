// Feeds arbitrary bytes to the table document reader; any crash, sanitizer
// report or broken promise of the reader stops the run with the input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "table_json_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string broken = rotalux::BrokenTableJsonPromise(bytes);
  if (!broken.empty()) {
    std::fprintf(stderr, "broken promise: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
