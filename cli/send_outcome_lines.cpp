/*
 * Builds the result lines of a download, passing fan names through ShownPath before they are
 * printed.
 */
#include "send_outcome_lines.h"

#include <chrono>
#include <cstdio>

#include "files/shown_path.h"
#include "transfer/fans/download_end_texts.h"

namespace rotalux::cli {

std::string OutcomeLine(const DownloadOutcome& outcome,
                        const std::optional<std::string>& receivedSha256) {
  char figures[64];
  // The elapsed time is converted to seconds with three decimals, so 1500 ms reads "1.500 s".
  std::snprintf(figures, sizeof figures, " (reports: %d of %d, elapsed: %.3f s)",
                outcome.reportsSent, outcome.reportCount,
                std::chrono::duration<double>(outcome.elapsed).count());
  std::string line = ShownPath(outcome.fan) + ": " + OutcomeSentence(outcome) + figures;
  if (receivedSha256) line += " sha256: " + *receivedSha256;
  return line;
}

std::string NoFanLine(const DownloadOutcome& noFan) {
  // Works on a copy, because OutcomeText takes the name from the outcome itself and the caller's
  // outcome must stay as it is.
  DownloadOutcome shown = noFan;
  shown.fan = ShownPath(noFan.fan);
  return OutcomeText(shown);
}

}  // namespace rotalux::cli
