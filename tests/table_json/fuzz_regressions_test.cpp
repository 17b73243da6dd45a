#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../fuzz/table_json_promises.h"

namespace rotalux {
namespace {

// Every input that once broke the table document reader under the fuzzer,
// and the seeds.
TEST(TableJsonFuzzRegressions, ReaderKeepsItsPromisesOnEveryKeptInput) {
  int checked = 0;
  for (const char* folder : {"table_json_regressions", "table_json_corpus"}) {
    const std::filesystem::path dir =
        std::filesystem::path(ROTALUX_SOURCE_DIR "/tests/fuzz") / folder;
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      EXPECT_EQ(BrokenTableJsonPromise(bytes.str()), "") << entry.path();
      ++checked;
    }
  }
  EXPECT_GE(checked, 8);
}

}  // namespace
}  // namespace rotalux
