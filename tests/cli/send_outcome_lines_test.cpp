/*
 * Compares the lines that OutcomeLine and NoFanLine build from a DownloadOutcome with their full
 * expected text. Where a sentence comes from a shared text function, the expectation calls that
 * function too, so these tests hold the layout around the sentence and not its wording.
 */
#include "send_outcome_lines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "transfer/fans/fan_access_text.h"
#include "transfer/session/download_texts.h"

namespace rotalux::cli {
namespace {

using std::chrono::milliseconds;

TEST(OutcomeLine, GivesTheFanHowItEndedItsReportsAndTimeAndWhatASimulatedFanReceived) {
  struct Case {
    DownloadOutcome outcome;
    std::optional<std::string> sha256;
    std::string line;
  };
  // Members left out keep their defaults, which the CannotOpen case relies on: without reportsSent
  // and elapsed its line reads 0 of 40 and 0.000 s. Time is given in seconds with three decimals,
  // so 10020 ms becomes 10.020 s.
  const std::vector<Case> cases = {
      {{.result = DownloadResult::Done,
        .fan = "1-1",
        .reportsSent = 80,
        .reportCount = 80,
        .elapsed = milliseconds(400)},
       "ab12",
       "1-1: USB download data successfully. (reports: 80 of 80, elapsed: 0.400 s) sha256: ab12"},
      {{.result = DownloadResult::WrongEcho,
        .fan = "1-2",
        .reason = 5,
        .reportsSent = 5,
        .reportCount = 80,
        .elapsed = milliseconds(10020)},
       std::nullopt,
       "1-2: " + WrongAnswerText(5) + " (reports: 5 of 80, elapsed: 10.020 s)"},
      // What the transfer does not say in a sentence of its own gets the
      // prefix of every failure; the fan's name never breaks the line.
      {{.result = DownloadResult::CannotOpen,
        .fan = "1-\n3",
        .node = "/dev/hidraw3",
        .reason = EACCES,
        .reportCount = 40},
       std::nullopt,
       "1-\\n3: USB download failed: " + FanUnopenedLine("/dev/hidraw3", EACCES) +
           " (reports: 0 of 40, elapsed: 0.000 s)"},
      {{.result = DownloadResult::Unplugged,
        .fan = "1-4",
        .reportsSent = 10,
        .reportCount = 80,
        .elapsed = milliseconds(1234)},
       "cd34",
       "1-4: USB download failed: the fan was unplugged (reports: 10 of 80, elapsed: 1.234 s) "
       "sha256: cd34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome.fan);
    EXPECT_EQ(OutcomeLine(c.outcome, c.sha256), c.line);
  }
}

TEST(NoFanLine, NamesTheFanAskedForAsATerminalShowsItAndTheFansThere) {
  EXPECT_EQ(
      NoFanLine({.result = DownloadResult::NoFan, .fan = "1-9\xff", .present = {"1-1", "1-2"}}),
      "no fan at 1-9\\xff; the fans connected now: 1-1, 1-2");
  // With no fans in present the whole line is NoFanText(), which is given no name and so cannot
  // mention 1-9.
  EXPECT_EQ(NoFanLine({.result = DownloadResult::NoFan, .fan = "1-9"}), NoFanText());
}

}  // namespace
}  // namespace rotalux::cli
