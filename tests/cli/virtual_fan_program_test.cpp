#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace rotalux {
namespace {

struct FanRun {
  int status;
  QString out;
  QString err;
};

// Only runs that end at once: with good arguments and /dev/uhid at hand the
// fan would stay plugged in until it is stopped.
FanRun VirtualFan(const QStringList& args) {
  QProcess process;
  process.start(ROTALUX_BINARY_DIR "/rotalux-virtual-fan", args);
  process.waitForFinished(-1);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

TEST(VirtualFanProgram, ExplainsItselfAndRefusesBadArgumentsOnOneLine) {
  const FanRun help = VirtualFan({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--silent-after K", "--wrong-echo-at K", "--unplug-at K",
                             "--replug-after MS", "/dev/uhid"}) {
    EXPECT_TRUE(help.out.contains(option)) << option;
  }

  const QStringList bad[] = {{"--silent-after"},
                             {"--silent-after", "0"},
                             {"--wrong-echo-at", "x"},
                             {"--unplug-at", "-3"},
                             {"--replug-after", "10"},
                             {"--unplug-at", "5", "--replug-after", "soon"},
                             {"--loud"}};
  for (const QStringList& args : bad) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const FanRun run = VirtualFan(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  }
}

}  // namespace
}  // namespace rotalux
