/*
 * Checks the reply made for a numbered report, with and without injected faults, and the two
 * checks applied to such a reply. A right answer is the report with byte 1 replaced by the ready
 * mark, while bytes 2 to 8 come back as sent. FanFaults makes ReplyTo withhold the answer, spoil
 * it or unplug at a chosen report number; IsReadyAnswer then judges byte 1 and EchoesReport the
 * bytes after it.
 */
#include "fan/fan_answer.h"

#include <gtest/gtest.h>

#include <optional>

namespace rotalux {
namespace {

const Report kReport = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
const Report kRightAnswer = {0x00, kReadyAnswer, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

// The byte `index` of `answer`, inverted.
Report WithWrongByte(Report answer, int index) {
  // The operator ~ yields an int, so the cast cuts it back to a byte. An inverted byte always
  // differs from the original, whatever its value.
  answer[index] = static_cast<std::uint8_t>(~answer[index]);
  return answer;
}

TEST(FanAnswer, AFanWithoutFaultsAnswersEveryReportWithTheReadyMarkAndTheEcho) {
  for (int number : {1, 2, 320}) {
    const FanReply reply = ReplyTo(kReport, number, {});
    EXPECT_EQ(reply.answer, kRightAnswer) << number;
    EXPECT_FALSE(reply.unplug) << number;
  }
}

struct FaultCase {
  const char* what;
  FanFaults faults;
  int number;
  std::optional<Report> answer;
  bool unplug;
};

TEST(FanAnswer, EachFaultChangesTheReplyToTheReportItNumbersAndNoOther) {
  FanFaults silent;
  // The two limits count differently: silentAfter = 3 still answers report 3 and stops at 4, while
  // unplugAt = 3 already leaves report 3 unanswered.
  silent.silentAfter = 3;
  FanFaults unplugging;
  unplugging.unplugAt = 3;
  FanFaults wrong;
  // Without a byte index the fault inverts bytes 1 to 8 and leaves byte 0 alone; with index 5,
  // just 0x55 turns into 0xAA.
  wrong.wrongAnswer = WrongAnswer{3, std::nullopt};
  FanFaults wrongByte;
  wrongByte.wrongAnswer = WrongAnswer{3, 5};
  Report allWrong = kRightAnswer;
  for (int i = 1; i < kReportLength; ++i) allWrong = WithWrongByte(allWrong, i);
  const FaultCase cases[] = {
      {"silent: the last answered report", silent, 3, kRightAnswer, false},
      {"silent: the first unanswered", silent, 4, std::nullopt, false},
      {"silent: ever after", silent, 400, std::nullopt, false},
      {"unplug: the report before", unplugging, 2, kRightAnswer, false},
      {"unplug: taken without an answer", unplugging, 3, std::nullopt, true},
      {"wrong: the report before", wrong, 2, kRightAnswer, false},
      {"wrong: every byte of its answer", wrong, 3, allWrong, false},
      {"wrong: the report after", wrong, 4, kRightAnswer, false},
      {"wrong byte: that byte alone", wrongByte, 3, WithWrongByte(kRightAnswer, 5), false},
  };
  for (const FaultCase& c : cases) {
    const FanReply reply = ReplyTo(kReport, c.number, c.faults);
    EXPECT_EQ(reply.answer, c.answer) << c.what;
    EXPECT_EQ(reply.unplug, c.unplug) << c.what;
  }
}

TEST(FanAnswer, TheReadyMarkIsByteOneAloneWhateverBytesTwoToEightHold) {
  Report answer = WithWrongByte(kRightAnswer, 4);
  EXPECT_TRUE(IsReadyAnswer(answer));
  answer[1] = 0x00;
  EXPECT_FALSE(IsReadyAnswer(answer));
  EXPECT_FALSE(IsReadyAnswer(WithWrongByte(kRightAnswer, 1)));
}

TEST(FanAnswer, AnEchoDifferingInAnyOfBytesTwoToEightIsNoEchoButByteOneIsNeverCompared) {
  EXPECT_TRUE(EchoesReport(kRightAnswer, kReport));
  // Byte 1 is tried as the ready mark and as its inverse. They cannot both equal the report's
  // 0x11, so at least one of the two checks has a differing byte 1.
  EXPECT_TRUE(EchoesReport(WithWrongByte(kRightAnswer, 1), kReport));
  EXPECT_TRUE(EchoesReport(WithWrongByte(kRightAnswer, 0), kReport));
  for (int byte = kFirstEchoedByte; byte < kReportLength; ++byte) {
    EXPECT_FALSE(EchoesReport(WithWrongByte(kRightAnswer, byte), kReport)) << byte;
  }
}

TEST(FanAnswer, AWrongAnswerOfEveryByteNeitherReadiesNorEchoes) {
  FanFaults faults;
  faults.wrongAnswer = WrongAnswer{1, std::nullopt};
  const FanReply reply = ReplyTo(kReport, 1, faults);
  ASSERT_TRUE(reply.answer);
  EXPECT_FALSE(IsReadyAnswer(*reply.answer));
  EXPECT_FALSE(EchoesReport(*reply.answer, kReport));
}

}  // namespace
}  // namespace rotalux
