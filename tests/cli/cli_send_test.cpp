#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"

namespace rotalux {
namespace {

// rotalux-cli send and list, run as a user runs them.
class CliSend : public ::testing::Test {
 protected:
  static CliRun Cli(const QStringList& args) { return RunCli(args); }

  // A message file of the given rows, and the SHA-256 of its download image.
  std::string MessageFile(const QString& name, const QStringList& rows, std::string& sha256) {
    QByteArray image;
    const QString led = MessageImage(name, rows, image);
    sha256 = QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toStdString();
    return led.toStdString();
  }

  // A message file of the given rows, and its download image.
  QString MessageImage(const QString& name, const QStringList& rows, QByteArray& image) {
    const QString led = dir_.filePath(name + ".led");
    const QString bin = dir_.filePath(name + ".bin");
    EXPECT_EQ(Cli(QStringList{"new", "-o", led} + rows).status, 0);
    EXPECT_EQ(Cli({"image", led, "-o", bin}).status, 0);
    QFile file(bin);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    image = file.readAll();
    return led;
  }

  QTemporaryDir dir_;
};

std::string Sha256(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A download to one fan ends with the line that each fan of --all gets:
// its port, the outcome, its reports and time, and what it received.
TEST_F(CliSend, SimulatedFanReceivesExactlyTheDownloadImageAndOneResultLineSaysSo) {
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
    const std::string reports = std::to_string(c.reports);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_TRUE(lines[0].starts_with("1-1: USB download data successfully. (reports: " + reports +
                                     " of " + reports + ", elapsed: "))
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" s) sha256: " + sha256)) << lines[0];
    EXPECT_EQ(run.err, "");
  }
}

// The simulated fan takes the fault options of rotalux-virtual-fan, and a
// download to it fails as one to the virtual fan does: exit status 1 and its
// result line, which says why with the prefix of every failure, and tells a
// fan that answered wrongly from one that fell silent.
TEST_F(CliSend, SimulatedFanMisbehavesAsToldAndItsResultLineSaysWhy) {
  // A fan that stops answering fails at the end of the time limit, so those
  // cases keep it short. An unplugged fan fails at once, but only if every
  // report before the unplug was answered in time: under a loaded machine a
  // short limit would end that run as "did not answer" first.
  constexpr char kShortLimit[] = "0.2";
  constexpr char kLongLimit[] = "30";
  struct Case {
    QStringList fault;
    const char* limit;
    std::string why;
  };
  // The send blanks the answer's bytes to 0xFF, so a report whose bytes 2..8
  // are all 0xFF (dark columns) counts as answered before the fan's answer
  // comes: the report answered wrongly must carry lit columns, as report 5 of
  // a full line does.
  std::string sha256;
  const QString led =
      QString::fromStdString(MessageFile("faults", {"HELLO ROTALUX FAN 12345678"}, sha256));
  const std::string failed = "1-1: USB download failed: ";
  for (const Case& c :
       {Case{{"--silent-after", "3"}, kShortLimit, "the fan did not answer."},
        Case{{"--wrong-echo-at", "1"},
             kShortLimit,
             "the fan answered report 1 without the ready mark. Please check the fan and send "
             "the data again. (reports: 1 of 80, "},
        Case{{"--wrong-echo-at", "5"},
             kShortLimit,
             "the fan answered report 5 with the wrong echo. Please check the fan and send the "
             "data again. (reports: 5 of 80, "},
        Case{{"--unplug-at", "10"}, kLongLimit, "the fan was unplugged (reports: 10 of 80, "},
        // Another program's download holds it: nothing is sent.
        Case{{"--in-use"},
             kLongLimit,
             "the fan is in use by another program. Please wait until it has finished and send "
             "the data again. (reports: 0 of 80, "}}) {
    SCOPED_TRACE(c.fault.join(' ').toStdString());
    const CliRun run =
        Cli(QStringList{"send", led, "--timeout", c.limit, "--simulated-fan"} + c.fault);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_TRUE(lines[0].starts_with(failed + c.why)) << lines[0];
    EXPECT_NE(lines[0].find(" s) sha256: "), std::string::npos) << lines[0];
    EXPECT_EQ(run.err, "");
  }
}

// The download carries the file's images: texts that the window would cut or
// could not show are warned about, and the fan still gets the file as it is.
TEST_F(CliSend, RowTextsTheWindowWouldNotShowAsTheyAreAreWarningsAndTheImageGoesUnchanged) {
  const QString led = dir_.filePath("texts.led");
  {
    std::vector<std::string> lines = {"Row:02Eng:1", "30" + std::string(30, 'W') + "000",
                                      "01\xD6\xD0"
                                      "000"};
    std::string line;
    for (int c = 0; c < 156; ++c) line += std::to_string(c) + ",";
    lines.insert(lines.end(), 8, line);
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    QFile file(led);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(bytes));
  }
  const QString bin = dir_.filePath("texts.bin");
  ASSERT_EQ(Cli({"image", led, "-o", bin}).status, 0);
  QFile image(bin);
  ASSERT_TRUE(image.open(QIODevice::ReadOnly));

  const CliRun run = Cli({"send", led, "--simulated-fan"});
  EXPECT_EQ(run.status, 0);
  const std::string warning = "rotalux-cli: send: warning: " + led.toStdString();
  EXPECT_EQ(run.err, warning +
                         ": row 1 is 30 characters long, and an English row holds 26; the window "
                         "cuts it to the first 26 characters at its next change\n" +
                         warning +
                         ": row 2, character 1: \"\u4E2D\" (U+4E2D) is drawn as \"-\" in "
                         "English mode, from the low 8 bits of its code\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1u) << run.out;
  EXPECT_TRUE(lines[0].ends_with(" sha256: " + Sha256(image.readAll()))) << lines[0];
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

// One download to several fans: a result line for each fan reached, in the
// order the fans were found, with what that fan received.
TEST_F(CliSend, SendToSeveralFansGivesEachFanItsOwnResultLine) {
  QByteArray image;
  const QString led = MessageImage("fans", {"Hello", "World@1,2,1"}, image);
  ASSERT_EQ(image.size(), 120 * 8);
  const std::string succeeded = ": USB download data successfully. (reports: 120 of 120, elapsed: ";
  const std::string whole = " s) sha256: " + Sha256(image);

  // The start and the end of one result line; the time between varies.
  struct Line {
    std::string start;
    std::string end;
  };
  struct Case {
    QStringList args;
    int status;
    std::vector<Line> lines;
  };
  const std::vector<Case> cases = {
      {{"--all", "--simulated-fan", "--simulated-fan"},
       0,
       {{"1-1" + succeeded, whole}, {"1-2" + succeeded, whole}}},
      // The fault option belongs to the fan given before it: the second
      // fan alone takes ten reports and is gone.
      {{"--all", "--simulated-fan", "--simulated-fan", "--unplug-at", "10", "--simulated-fan"},
       1,
       {{"1-1" + succeeded, whole},
        {"1-2: USB download failed: the fan was unplugged (reports: 10 of 120, elapsed: ",
         " s) sha256: " + Sha256(image.first(10 * 8))},
        {"1-3" + succeeded, whole}}},
      // A fan that another program holds fails alone, before a report.
      {{"--all", "--simulated-fan", "--in-use", "--simulated-fan"},
       1,
       {{"1-1: USB download failed: the fan is in use by another program. ",
         " sha256: " + Sha256({})},
        {"1-2" + succeeded, whole}}},
      {{"--fan", "1-2", "--simulated-fan", "--simulated-fan"}, 0, {{"1-2" + succeeded, whole}}},
      {{"--simulated-fan", "--simulated-fan", "--fan", "sim/hidraw0"},
       0,
       {{"1-1" + succeeded, whole}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun run = Cli(QStringList{"send", led} + c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), c.lines.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(lines[i].starts_with(c.lines[i].start)) << lines[i];
      EXPECT_TRUE(lines[i].ends_with(c.lines[i].end)) << lines[i];
    }
  }
}

TEST_F(CliSend, AFanNamedThatIsNotThereIsAnErrorThatNamesIt) {
  QByteArray image;
  const QString led = MessageImage("absent", {"Hi"}, image);

  const CliRun run = Cli({"send", led, "--fan", "1-9", "--simulated-fan", "--simulated-fan"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_NE(run.err.find("1-9"), std::string::npos) << run.err;
}

TEST_F(CliSend, FanChoicesThatCannotBeKeptAreUsageErrors) {
  QByteArray image;
  const QString led = MessageImage("usage", {"Hi"}, image);
  for (const QStringList& args :
       {QStringList{"--fan", "1-1", "--all", "--simulated-fan"},
        QStringList{"--simulated-fan", "--all", "--fan", "1-1"},
        // A fault option belongs to the fan given before it.
        QStringList{"--unplug-at", "3", "--simulated-fan"},
        QStringList{"--in-use", "--simulated-fan"}, QStringList{"--simulated-fan", "--fan"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CliRun run = Cli(QStringList{"send", led} + args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(run.err.empty());
  }
}

TEST_F(CliSend, ListWithoutAFanPrintsNoFanAndAnEmptyJsonArray) {
  const CliRun lines = Cli({"list"});
  if (lines.err.find("no fan connected") == std::string::npos) {
    GTEST_SKIP() << "a fan is connected to this machine";
  }
  EXPECT_EQ(lines.status, 0);
  EXPECT_TRUE(lines.out.empty()) << lines.out;

  const CliRun json = Cli({"list", "--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out, "[]\n");
}

}  // namespace
}  // namespace rotalux
