#pragma once

#include <chrono>
#include <ostream>

#include "transfer/fans/download_end_texts.h"
#include "transfer/session/download_outcome.h"

namespace rotalux {

// An outcome as a failed check shows it.
inline void PrintTo(const DownloadOutcome& outcome, std::ostream* out) {
  *out << (outcome.fan.empty() ? "" : outcome.fan + ": ") << OutcomeSentence(outcome) << " (reason "
       << outcome.reason << ", reports: " << outcome.reportsSent << " of " << outcome.reportCount
       << ", elapsed: "
       << std::chrono::duration_cast<std::chrono::milliseconds>(outcome.elapsed).count() << " ms)";
}

}  // namespace rotalux
