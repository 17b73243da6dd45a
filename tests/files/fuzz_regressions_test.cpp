#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "../fuzz/reader_promises.h"

namespace rotalux {
namespace {

// Every input that once broke the reader under the fuzzer, and the seeds.
TEST(FuzzRegressions, ReaderKeepsItsPromisesOnEveryKeptInput) {
  int checked = 0;
  for (const char* folder : {"regressions", "corpus"}) {
    const QDir dir(QString(ROTALUX_SOURCE_DIR "/tests/fuzz/") + folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
      QFile file(dir.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
      const QByteArray bytes = file.readAll();
      EXPECT_EQ(BrokenReaderPromise(std::string_view(bytes.constData(), bytes.size())), "")
          << name.toStdString();
      ++checked;
    }
  }
  EXPECT_GT(checked, 8);
}

}  // namespace
}  // namespace rotalux
