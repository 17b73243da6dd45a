/*
 * Picks the USB state text and builds the write error text, where the outcome selects the wording
 * and the fan's name, if there is one, goes in front.
 */
#include "transfer/session/link_texts.h"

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
    // Written is no error, but it shares the default text so that every outcome yields a valid
    // string.
    case WriteOutcome::Written:
    case WriteOutcome::WaitFailed:
      break;
  }
  return "USB Writer Data Error:default";
}

}  // namespace

const char* UsbStateText(UsbState state) {
  return state == UsbState::Connected ? kUsbConnectedText : kUsbDisconnectText;
}

std::string WriteErrorText(const WriteError& error) {
  const std::string text = WriteOutcomeText(error.outcome);
  // An empty name adds no colon either.
  return error.fan.empty() ? text : error.fan + ": " + text;
}

}  // namespace rotalux
