#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "service/fans/fleet.h"
#include "support/file_system.h"
#include "support/stepped_transfer.h"
#include "table/message_table.h"

namespace rotalux::testing {

// A table of `lines` used lines, each with a column of its own lit.
inline TableToSend TableOfLines(int lines) {
  PlainMessageTable table;
  for (int line = 0; line < lines; ++line) table.ColumnImages[line][line] = 1;
  return MakeTableToSend(table);
}

// What the fleet tells, one line each, in order: "added 1-1", "progress 1-1
// 40 of 80", "ended 1-1 done", "held 1-1 DIGEST", "held 1-1 unknown".
class RecordingListener : public FleetListener {
 public:
  void FanAdded(const FanView& fan) override { lines.push_back("added " + fan.id); }
  void FanRemoved(const std::string& id) override { lines.push_back("removed " + id); }
  void Progress(const std::string& id, int reports, int of) override {
    lines.push_back("progress " + id + " " + std::to_string(reports) + " of " + std::to_string(of));
  }
  void Ended(const std::string& id, const DownloadOutcome& outcome,
             const std::string& digest) override {
    lines.push_back("ended " + id + (outcome.result == DownloadResult::Done ? " done" : " failed") +
                    " " + digest);
  }
  void HoldingChanged(const std::string& id, const Holding& holding) override {
    lines.push_back("held " + id + " " +
                    (holding.unknown ? "unknown"
                     : holding.table ? holding.table->digest
                                     : "none"));
  }

  // The lines that do not tell of progress.
  std::vector<std::string> Milestones() const {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
      if (!line.starts_with("progress ")) kept.push_back(line);
    }
    return kept;
  }

  std::vector<std::string> lines;
};

// The nodes watched now, and every call in order.
class RecordingWatch : public NodeWatch {
 public:
  void Watch(const std::string& node) override {
    watched.insert(node);
    calls.push_back("watch " + node);
  }
  void Unwatch(const std::string& node) override {
    watched.erase(node);
    calls.push_back("unwatch " + node);
  }

  std::set<std::string> watched;
  std::vector<std::string> calls;
};

// A fleet on simulated fans whose downloads move only on the test's ticks;
// its records are kept in a directory of the test's. Jobs the fleet posts
// run at the end of each tick, as the event loop would run them after.
class FleetRig {
 public:
  // A new fleet on the rig's fans and records, as after a restart.
  void StartFleet() {
    fleet.reset();
    fleet = std::make_unique<Fleet>(Fleet::Parts{
        .backend = transfer.hid,
        .notifications = transfer.hid,
        .makeLink = transfer.LinkFactory(),
        .clock = transfer.clock,
        .wallClock = [this] { return wallNow; },
        .post = [this](std::function<void()> job) { posted.push_back(std::move(job)); },
        .heldDir = heldDir(),
        .listener = events ? *events : static_cast<FleetListener&>(listener),
        .nameOf = nameOf,
        .watch = &watch,
    });
    fleet->Start();
  }

  void Tick() {
    transfer.Tick();
    RunPosted();
  }

  void RunPosted() {
    while (!posted.empty()) {
      std::function<void()> job = std::move(posted.front());
      posted.pop_front();
      job();
    }
  }

  // Ticks until `done` holds, for as long as a download may take.
  void TickUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kEnoughTicks && !done(); ++i) Tick();
  }

  // Sends and ticks until the send has ended; its outcomes, or none when it
  // was refused or never ended.
  std::optional<std::vector<FanOutcome>> SendAndWait(
      const TableToSend& table, const std::optional<std::vector<std::string>>& ids) {
    std::optional<std::vector<FanOutcome>> outcomes;
    refusal = fleet->Send(table, ids, [&](std::vector<FanOutcome> ended) { outcomes = ended; });
    if (refusal) return std::nullopt;
    TickUntil([&] { return outcomes.has_value(); });
    RunPosted();
    return outcomes;
  }

  std::string heldDir() const { return directory.path() + "/held"; }

  TemporaryDirectory directory;
  SteppedTransfer transfer;
  RecordingListener listener;
  // Told instead of `listener` when set.
  FleetListener* events = nullptr;
  RecordingWatch watch;
  std::chrono::system_clock::time_point wallNow =
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + std::chrono::hours(9);
  std::deque<std::function<void()>> posted;
  Fleet::NameOf nameOf;
  std::optional<SendRefusal> refusal;
  std::unique_ptr<Fleet> fleet;
};

}  // namespace rotalux::testing
