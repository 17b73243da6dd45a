#pragma once

#include <optional>

#include "fan/fan_protocol.h"

namespace rotalux {

// A wrong answer: a wrong byte is the right one inverted.
struct WrongAnswer {
  // The report whose answer is wrong, numbered as in FanFaults.
  int report = 1;
  // The one byte (1..8) of the answer that is wrong; none: byte 1 is not the
  // ready mark and none of bytes 2..8 echoes the report.
  std::optional<int> onlyByte;
};

// How a fan misbehaves. Its reports are numbered from 1 in the order they
// are written to it, from when it was given its faults on, across being
// unplugged and plugged in again.
struct FanFaults {
  // Answers no report after this one.
  std::optional<int> silentAfter;
  std::optional<WrongAnswer> wrongAnswer;
  // Takes this report without answering it and is unplugged.
  std::optional<int> unplugAt;
};

// What a fan does with a report it takes.
struct FanReply {
  // The input report it sends back, report id 0 in byte 0; none when the fan
  // keeps silent.
  std::optional<Report> answer;
  // The fan is to be unplugged now.
  bool unplug = false;
};

// The fan's side: a fan answers report `number` with the ready mark 0xA1 in
// byte 1 and a copy of the report's bytes 2..8, unless its faults say
// otherwise.
FanReply ReplyTo(const Report& report, int number, const FanFaults& faults);

// The host's side. The first report of a download is answered when byte 1
// of the answer is the ready mark; every later one when the answer's bytes
// 2..8 equal the report's. Byte 1 of a later answer is never looked at.
bool IsReadyAnswer(const Report& answer);
bool EchoesReport(const Report& answer, const Report& report);

}  // namespace rotalux
