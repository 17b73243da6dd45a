/*
 * Builds the JSON for fans, what they hold and how downloads ended. The routes and the event
 * stream both use these functions, so a change to a member shows in both. FanJson nests what
 * HoldingJson returns, and ordered_json keeps members in the order they are added.
 */
#include "service/fans/routes/fan_json.h"

#include <chrono>

#include "files/regular_file.h"
#include "transfer/fans/download_end_texts.h"
#include "transfer/fans/fan_access_text.h"
#include "transfer/session/download_result_name.h"

namespace rotalux {

nlohmann::ordered_json OutcomeJson(const std::string& fan, const DownloadOutcome& outcome,
                                   const std::string& digest) {
  return {
      {"fan", fan},
      {"result", DownloadResultName(outcome.result)},
      {"reason", OutcomeSentence(outcome)},
      {"reports", outcome.reportsSent},
      {"of", outcome.reportCount},
      {"elapsed_ms",
       std::chrono::duration_cast<std::chrono::milliseconds>(outcome.elapsed).count()},
      {"digest", digest},
  };
}

nlohmann::ordered_json HoldingJson(const Holding& holding) {
  // Tested before the table, since an unknown holding normally has none and would otherwise read
  // as null.
  if (holding.unknown) return "unknown";
  if (!holding.table) return nullptr;
  // Leaves out the .led bytes, which have a route of their own.
  return {{"digest", holding.table->digest}, {"at", holding.table->at}};
}

nlohmann::ordered_json FanJson(const FanView& fan) {
  nlohmann::ordered_json json = {
      {"id", fan.id},
      {"port", fan.entry.port},
      {"node", fan.entry.path},
      {"serial", fan.entry.serial},
  };
  switch (fan.state) {
    case FanState::Ready:
      json["state"] = "ready";
      break;
    case FanState::Busy:
      json["state"] = "busy";
      break;
    case FanState::CannotOpen:
      json["state"] = "cannot-open";
      // Only this state adds a reason and a fix, both from the error of opening the node.
      json["reason"] = SystemReason(fan.entry.openError);
      json["fix"] = FanFix(fan.entry.openError);
      break;
  }
  json["holds"] = HoldingJson(fan.holding);
  return json;
}

}  // namespace rotalux
