#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "support/cli_run.h"

namespace rotalux {
namespace {

// rotalux-cli send and list, run as a user runs them.
class CliSend : public ::testing::Test {
 protected:
  static CliRun Cli(const QStringList& args) { return RunCli(args); }

  // A message file of the given rows, and the SHA-256 of its download image.
  std::string MessageFile(const QString& name, const QStringList& rows, std::string& sha256) {
    const QString led = dir_.filePath(name + ".led");
    const QString bin = dir_.filePath(name + ".bin");
    EXPECT_EQ(Cli(QStringList{"new", "-o", led} + rows).status, 0);
    EXPECT_EQ(Cli({"image", led, "-o", bin}).status, 0);
    QFile image(bin);
    EXPECT_TRUE(image.open(QIODevice::ReadOnly));
    sha256 =
        QCryptographicHash::hash(image.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
    return led.toStdString();
  }

  QTemporaryDir dir_;
};

TEST_F(CliSend, SimulatedFanReceivesExactlyTheDownloadImage) {
  struct Case {
    QStringList rows;
    int reports;
  };
  for (const Case& c : {Case{{}, 40}, Case{{"Hello", "World@1,2,1"}, 120}}) {
    SCOPED_TRACE(c.reports);
    std::string sha256;
    const std::string led = MessageFile(QString::number(c.reports), c.rows, sha256);

    const CliRun run = Cli({"send", "--simulated-fan", QString::fromStdString(led)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("reports: " + std::to_string(c.reports) + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("sha256: " + sha256 + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("elapsed: "), std::string::npos);
  }
}

// The simulated fan takes the fault options of rotalux-virtual-fan, and a
// download to it fails as one to the virtual fan does: exit status 1 and one
// line that says why.
TEST_F(CliSend, SimulatedFanMisbehavesAsToldAndTheDownloadFailsWithOneLine) {
  struct Case {
    QStringList fault;
    std::string why;
  };
  std::string sha256;
  const QString led = QString::fromStdString(MessageFile("faults", {"Hello"}, sha256));
  for (const Case& c : {Case{{"--silent-after", "3"}, "the fan did not answer"},
                        Case{{"--wrong-echo-at", "1"}, "the fan did not answer"},
                        Case{{"--wrong-echo-at", "5"}, "the fan did not answer"},
                        Case{{"--unplug-at", "10"}, "the fan was unplugged"}}) {
    SCOPED_TRACE(c.fault.join(' ').toStdString());
    const CliRun run =
        Cli(QStringList{"send", led, "--timeout", "0.2", "--simulated-fan"} + c.fault);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(CliSend, BadArgumentsAndUnreadableFilesAreRefused) {
  EXPECT_EQ(Cli({"send"}).status, 2);
  EXPECT_EQ(Cli({"send", "a.led", "--timeout", "0"}).status, 2);
  EXPECT_EQ(Cli({"send", "a.led", "--timeout", "x"}).status, 2);
  // A report may take 100 ms to be written; a shorter limit could never be kept.
  EXPECT_EQ(Cli({"send", "a.led", "--timeout", "0.099"}).status, 2);
  EXPECT_EQ(Cli({"send", dir_.filePath("missing.led"), "--timeout", "0.1"}).status, 1);
  EXPECT_EQ(Cli({"list", "extra"}).status, 2);
  // Only a fan made of software can be told to misbehave.
  EXPECT_EQ(Cli({"send", "a.led", "--silent-after", "3"}).status, 2);
  EXPECT_EQ(Cli({"send", "a.led", "--simulated-fan", "--unplug-at", "0"}).status, 2);

  const CliRun missing = Cli({"send", "--simulated-fan", dir_.filePath("missing.led")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(missing.err.empty());
}

TEST_F(CliSend, SendWithoutAFanFailsAndSaysSo) {
  if (!Cli({"list"}).out.empty()) GTEST_SKIP() << "a fan is connected to this machine";
  std::string sha256;
  const std::string led = MessageFile("none", {"Hi"}, sha256);

  const CliRun run = Cli({"send", QString::fromStdString(led)});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no fan connected"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace rotalux
