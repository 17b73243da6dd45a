/*
 * Checks the sentences that the outcome of a download is turned into, without any device. Each
 * case of the table puts one DownloadOutcome through OutcomeText, OutcomeSentence and EndMessage,
 * because the same result reads differently in a group's line, in a result line and in an end
 * message. The remaining tests give EndMessage several outcomes at once and check the wording for
 * wrong answers. The table builds some expected texts from the shared constants and functions, so
 * it checks there which text is chosen, while other texts are spelled out in full.
 */
#include "transfer/session/download_texts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "transfer/fans/download_end_texts.h"
#include "transfer/fans/fan_access_text.h"

namespace rotalux {
namespace {

// The texts made from one fan's outcome: how it ended, as a group's line
// says it; as a result line's sentence; and the end message of a download to
// that fan alone, none where it ends quietly.
struct OneFanText {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name = "";
  DownloadOutcome outcome{};
  std::string text{};
  std::string sentence{};
  // Empty means that EndMessage must give nothing, which is different from an empty text.
  std::optional<std::string> message{};
};

// GoogleTest finds this by the type's namespace and prints the name in a failure; otherwise it
// would print the struct's bytes.
void PrintTo(const OneFanText& c, std::ostream* out) {
  *out << c.name;
}

class OneFanTextTest : public ::testing::TestWithParam<OneFanText> {};

TEST_P(OneFanTextTest, SaysHowTheDownloadEnded) {
  const OneFanText& c = GetParam();
  EXPECT_EQ(OutcomeText(c.outcome), c.text);
  EXPECT_EQ(OutcomeSentence(c.outcome), c.sentence);
  // A list of one outcome is a download to a single fan, which gets its own message and no "of N
  // fans" heading.
  EXPECT_EQ(EndMessage({c.outcome}), c.message);
}

// Goes before a text that does not say by itself that the download failed: "the fan was unplugged"
// becomes "USB download failed: the fan was unplugged". Texts that already begin this way, such as
// kInUse, are their own sentence.
const std::string kFailed = "USB download failed: ";
// The node and the error must be the same as in the CannotOpen case below, since the text is made
// from both.
const std::string kLocked = FanUnopenedLine("/dev/hidraw3", EACCES);
const std::string kInUse =
    "USB download failed: the fan is in use by another program. Please wait until it has "
    "finished and send the data again.";

// `reason` depends on the result: for WrongEcho it is the number of the report, for CannotOpen the
// system's error number. Only Unplugged and Cancelled have no end message. NoFan comes twice
// because the text depends on `present`: with no fans connected it is the general one, and
// otherwise it names the fan asked for and lists those that are there.
INSTANTIATE_TEST_SUITE_P(
    Results, OneFanTextTest,
    ::testing::Values(
        OneFanText{"Done",
                   {.result = DownloadResult::Done},
                   kDownloadSucceededText,
                   kDownloadSucceededText,
                   kDownloadSucceededText},
        OneFanText{"Silent",
                   {.result = DownloadResult::Silent},
                   kDownloadUnansweredText,
                   kDownloadUnansweredText,
                   kDownloadUnansweredText},
        OneFanText{"WrongEchoAtTheFirst",
                   {.result = DownloadResult::WrongEcho, .reason = 1},
                   WrongAnswerText(1),
                   WrongAnswerText(1),
                   WrongAnswerText(1)},
        OneFanText{"WrongEchoAtTheFourth",
                   {.result = DownloadResult::WrongEcho, .reason = 4},
                   WrongAnswerText(4),
                   WrongAnswerText(4),
                   WrongAnswerText(4)},
        // Not quiet: the user must learn why nothing was sent.
        OneFanText{"InUse", {.result = DownloadResult::InUse}, kInUse, kInUse, kInUse},
        OneFanText{"WriteFailed",
                   {.result = DownloadResult::WriteFailed},
                   kDownloadFailedText,
                   kDownloadFailedText,
                   kDownloadFailedText},
        // The window shows the fan gone: no box.
        OneFanText{"Unplugged",
                   {.result = DownloadResult::Unplugged},
                   "the fan was unplugged",
                   kFailed + "the fan was unplugged",
                   std::nullopt},
        OneFanText{"Cancelled",
                   {.result = DownloadResult::Cancelled},
                   "the download was cancelled",
                   kFailed + "the download was cancelled",
                   std::nullopt},
        OneFanText{"CannotOpen",
                   {.result = DownloadResult::CannotOpen,
                    .fan = "1-4",
                    .node = "/dev/hidraw3",
                    .reason = EACCES},
                   kLocked,
                   kFailed + kLocked,
                   kLocked},
        OneFanText{"NoFanConnected",
                   {.result = DownloadResult::NoFan, .fan = "1-9"},
                   NoFanText(),
                   kFailed + NoFanText(),
                   NoFanText()},
        OneFanText{"NoFanAtTheOneAskedFor",
                   {.result = DownloadResult::NoFan, .fan = "1-9", .present = {"1-1", "1-2"}},
                   "no fan at 1-9; the fans connected now: 1-1, 1-2",
                   kFailed + "no fan at 1-9; the fans connected now: 1-1, 1-2",
                   "no fan at 1-9; the fans connected now: 1-1, 1-2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaves the other members at their defaults, which is enough for results whose text needs neither
// a node nor a reason.
DownloadOutcome OnFan(const char* fan, DownloadResult result) {
  return {.result = result, .fan = fan};
}

TEST(GroupEndMessage, IsSuccessOnlyWhenEveryFanTookItAndElseNamesEachFanThatFailed) {
  // When all succeed, a group ends with the same text as a single fan, and no fan is named.
  EXPECT_EQ(EndMessage({OnFan("1-1", DownloadResult::Done), OnFan("1-2", DownloadResult::Done)}),
            kDownloadSucceededText);
  // Of several fans, an unplugged one is a failure like any other.
  const std::vector<DownloadOutcome> outcomes = {OnFan("1-1", DownloadResult::Silent),
                                                 OnFan("1-2", DownloadResult::Done),
                                                 OnFan("1-3", DownloadResult::Unplugged)};
  // The count is failures out of all fans: 1-1 and 1-3 failed, so 2 of 3. Fan 1-2 counts in the
  // total but gets no line, and the others keep the order of the outcomes.
  const std::string text =
      "USB download failed on 2 of 3 fans:\n1-1: " + std::string(kDownloadUnansweredText) +
      "\n1-3: the fan was unplugged";
  EXPECT_EQ(FansFailedText(outcomes), text);
  // The unplugged fan would end quietly if it were alone; in a group it must not make the message
  // empty.
  EXPECT_EQ(EndMessage(outcomes), text);
}

TEST(WrongAnswerText, SaysWhatTheFirstReportAndALaterOneLacked) {
  // Reports are numbered from 1, and the first is judged by another rule than the rest: its answer
  // must carry the ready mark, while a later one, such as 40, must carry the right echo.
  EXPECT_EQ(WrongAnswerText(1),
            "USB download failed: the fan answered report 1 without the ready mark. Please check "
            "the fan and send the data again.");
  EXPECT_EQ(WrongAnswerText(40),
            "USB download failed: the fan answered report 40 with the wrong echo. Please check "
            "the fan and send the data again.");
}

}  // namespace
}  // namespace rotalux
