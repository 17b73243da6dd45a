/*
 * Works out a fan's reply to a numbered report, with any fault set for that number, and offers the
 * checks for judging an answer.
 */
#include "fan/fan_answer.h"

#include <algorithm>

namespace rotalux {

namespace {

void Invert(std::uint8_t& byte) {
  byte = static_cast<std::uint8_t>(~byte);
}

}  // namespace

FanReply ReplyTo(const Report& report, int number, const FanFaults& faults) {
  // Comes first, so the report that unplugs the fan gets no answer.
  if (number == faults.unplugAt) return {std::nullopt, true};
  // With silentAfter at 3, report 3 is still answered and report 4 is not.
  if (faults.silentAfter && number > *faults.silentAfter) return {};

  Report answer = report;
  answer[0] = 0x00;
  answer[1] = kReadyAnswer;
  if (const auto& wrong = faults.wrongAnswer; wrong && wrong->report == number) {
    if (wrong->onlyByte) {
      // Inversion flips every bit, so the byte is certain to be wrong.
      Invert(answer[*wrong->onlyByte]);
    } else {
      std::for_each(answer.begin() + 1, answer.end(), Invert);
    }
  }
  return {answer, false};
}

bool IsReadyAnswer(const Report& answer) {
  return answer[1] == kReadyAnswer;
}

bool EchoesReport(const Report& answer, const Report& report) {
  return std::equal(answer.begin() + kFirstEchoedByte, answer.end(),
                    report.begin() + kFirstEchoedByte);
}

}  // namespace rotalux
