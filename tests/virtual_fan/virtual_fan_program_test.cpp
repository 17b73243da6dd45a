#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "support/cli_run.h"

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
  const CliRun run = RunProgram("rotalux-virtual-fan", args);
  return {run.status, QString::fromStdString(run.out), QString::fromStdString(run.err)};
}

TEST(VirtualFanProgram, ExplainsItselfAndRefusesBadArgumentsOnOneLine) {
  const FanRun help = VirtualFan({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--silent-after K", "--wrong-echo-at K", "--unplug-at K",
                             "--replug-after MS", "--phys TEXT", "--serial TEXT", "/dev/uhid"}) {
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

TEST(VirtualFanProgram, TakesAPhysicalPathAndSerialNumberOf1To63Bytes) {
  struct Case {
    const char* why;
    QStringList args;
    const char* error;
  };
  const QString longest(63, 'x');
  const QString tooLong(64, 'x');
  // Taken texts show as the next argument being the one refused.
  const Case cases[] = {
      {"63 bytes each", {"--phys", longest, "--serial", longest, "--loud"}, "'--loud'"},
      {"phys missing", {"--phys"}, "--phys needs"},
      {"phys empty", {"--phys", "", "--loud"}, "--phys needs"},
      {"phys of 64 bytes", {"--phys", tooLong}, "--phys needs"},
      {"serial missing", {"--serial"}, "--serial needs"},
      {"serial empty", {"--serial", "", "--loud"}, "--serial needs"},
      {"serial of 64 bytes in 32 letters", {"--serial", QString(32, u'\u00e9')}, "--serial needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const FanRun run = VirtualFan(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  }
}

}  // namespace
}  // namespace rotalux
