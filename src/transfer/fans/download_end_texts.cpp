/*
 * Turns download outcomes into the words a user reads. OutcomeText is the base: it maps one result
 * to its text, and the other functions add a verdict, choose whether to speak at all, or gather
 * the failed fans of a group into lines. Nothing is kept between calls.
 */
#include "transfer/fans/download_end_texts.h"

#include <algorithm>

#include "transfer/fans/fan_access_text.h"
#include "transfer/session/download_texts.h"

namespace rotalux {

namespace {

// The present fans' names, as a list in a sentence.
std::string Listed(const std::vector<std::string>& names) {
  // The separator goes before each name but the first, so "1-1" and "1-3" give "1-1, 1-3".
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace

std::string OutcomeText(const DownloadOutcome& outcome) {
  switch (outcome.result) {
    case DownloadResult::Done:
      return kDownloadSucceededText;
    case DownloadResult::NoFan:
      if (outcome.present.empty()) return NoFanText();
      return "no fan at " + outcome.fan + "; the fans connected now: " + Listed(outcome.present);
    case DownloadResult::CannotOpen:
      // Here the reason is read as an errno value; for WrongEcho the same field goes to
      // WrongAnswerText instead.
      return FanUnopenedLine(outcome.node, outcome.reason);
    case DownloadResult::InUse:
      return kFanInUseText;
    case DownloadResult::Silent:
      return kDownloadUnansweredText;
    case DownloadResult::WrongEcho:
      return WrongAnswerText(outcome.reason);
    case DownloadResult::Unplugged:
      return kFanUnpluggedText;
    case DownloadResult::Cancelled:
      return kDownloadCancelledText;
    case DownloadResult::WriteFailed:
      break;
  }
  return kDownloadFailedText;
}

std::string OutcomeSentence(const DownloadOutcome& outcome) {
  // The results that return here have texts that already say how the download ended. The rest only
  // name a cause and need the prefix: NoFan for "1-2" gives "USB download failed: no fan at 1-2;
  // the fans connected now: 1-1, 1-3".
  switch (outcome.result) {
    case DownloadResult::Done:
    case DownloadResult::InUse:
    case DownloadResult::Silent:
    case DownloadResult::WrongEcho:
    case DownloadResult::WriteFailed:
      return OutcomeText(outcome);
    case DownloadResult::NoFan:
    case DownloadResult::CannotOpen:
    case DownloadResult::Unplugged:
    case DownloadResult::Cancelled:
      break;
  }
  return "USB download failed: " + OutcomeText(outcome);
}

std::optional<std::string> EndMessage(const std::vector<DownloadOutcome>& outcomes) {
  // An empty list returns here as well, so outcomes[0] further down exists.
  if (std::all_of(outcomes.begin(), outcomes.end(), [](const DownloadOutcome& outcome) {
        return outcome.result == DownloadResult::Done;
      })) {
    return kDownloadSucceededText;
  }
  // A group gets its message even if its fans were unplugged or cancelled; only a lone fan ends
  // without one.
  if (outcomes.size() > 1) return FansFailedText(outcomes);
  const DownloadResult result = outcomes[0].result;
  if (result == DownloadResult::Unplugged || result == DownloadResult::Cancelled) {
    return std::nullopt;
  }
  return OutcomeText(outcomes[0]);
}

std::string FansFailedText(const std::vector<DownloadOutcome>& outcomes) {
  std::string lines;
  int failed = 0;
  for (const DownloadOutcome& outcome : outcomes) {
    // Done fans get no line but still count in the total: one Done among three gives "2 of 3
    // fans:".
    if (outcome.result == DownloadResult::Done) continue;
    ++failed;
    lines += "\n" + outcome.fan + ": " + OutcomeText(outcome);
  }
  return "USB download failed on " + std::to_string(failed) + " of " +
         std::to_string(outcomes.size()) + " fans:" + lines;
}

}  // namespace rotalux
