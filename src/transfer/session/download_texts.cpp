/*
 * Makes the texts for wrong answers, the USB state and failed writes from plain values, without
 * keeping any state.
 */
#include "transfer/session/download_texts.h"

namespace rotalux {

namespace {

const char* WriteOutcomeText(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::FailedAtOnce:
      return "USB Writer Data Error:ERROR_IO_PENDING";
    case WriteOutcome::FailedOnCompletion:
      return "USB Writer Data Error:WAIT_OBJECT_0";
    case WriteOutcome::TimedOut:
      return "USB Writer Data timeout:WAIT_TIMEOUT";
    case WriteOutcome::Written:
    // WaitFailed, which the write gate also returns when its thread cannot start, gets the general
    // text below.
    case WriteOutcome::WaitFailed:
      break;
  }
  return "USB Writer Data Error:default";
}

}  // namespace

std::string WrongAnswerText(int report) {
  // Report 1 is checked for the ready mark, later ones for their echo: 2 gives "answered report 2
  // with the wrong echo".
  const std::string what = report == 1 ? "without the ready mark" : "with the wrong echo";
  return "USB download failed: the fan answered report " + std::to_string(report) + " " + what +
         ". Please check the fan and send the data again.";
}

const char* UsbStateText(UsbState state) {
  return state == UsbState::Connected ? kUsbConnectedText : kUsbDisconnectText;
}

std::string WriteErrorText(const WriteError& error) {
  const std::string text = WriteOutcomeText(error.outcome);
  return error.fan.empty() ? text : error.fan + ": " + text;
}

}  // namespace rotalux
