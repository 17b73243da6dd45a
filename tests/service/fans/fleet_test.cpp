/*
 * Runs a Fleet on simulated fans and checks what it lists, sends, records and tells. A send is
 * taken or refused at once, then moves on the rig's ticks and ends with one outcome for each fan
 * asked for. A finished download is written to the fan's .held file, which the next fleet reads at
 * its start, so calling StartFleet again stands for a restart. Simulated fans get the ids 1-1, 1-2
 * and so on in the order they are added, while AddFan returns the path of the node.
 */
#include "service/fans/fleet.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "fan/payload_digest.h"
#include "service/fans/fleet_rig.h"
#include "support/file_system.h"
#include "support/stepped_transfer.h"

namespace rotalux {
namespace {

using testing::Behaving;
using testing::FileBytes;
using testing::FileSizeLimit;
using testing::FleetRig;
using testing::TableOfLines;
using Lines = std::vector<std::string>;

// The two tables differ in their number of lines, so a digest or received bytes show which of them
// a fan got.
class FleetTest : public ::testing::Test {
 protected:
  FleetRig rig;
  const TableToSend table = TableOfLines(2);
  const TableToSend other = TableOfLines(3);
};

TEST_F(FleetTest, ListsEachFanWithItsIdStateAndNothingHeld) {
  rig.transfer.hid.AddFan();
  // A fan that cannot be opened is still listed, with the error number of the failed open.
  rig.transfer.hid.AddFan(Behaving([](FanBehaviour& b) { b.openError = EACCES; }));
  rig.StartFleet();

  const std::vector<FanView> fans = rig.fleet->Fans();
  ASSERT_EQ(fans.size(), 2u);
  EXPECT_EQ(fans[0].id, "1-1");
  EXPECT_EQ(fans[0].state, FanState::Ready);
  EXPECT_EQ(fans[0].holding, Holding{});
  EXPECT_EQ(fans[1].id, "1-2");
  EXPECT_EQ(fans[1].state, FanState::CannotOpen);
  EXPECT_EQ(fans[1].entry.openError, EACCES);
  EXPECT_EQ(rig.listener.lines, (Lines{"added 1-1", "added 1-2"}));
}

TEST_F(FleetTest, FanNamedByTheProgramHasThatName) {
  rig.transfer.hid.AddFan();
  // The name function has to be set before StartFleet, which copies it into the new fleet.
  rig.nameOf = [](const FanEntry&) { return std::optional<std::string>("kitchen"); };
  rig.StartFleet();
  ASSERT_TRUE(rig.fleet->Fan("kitchen"));
  EXPECT_FALSE(rig.fleet->Fan("1-1"));
}

TEST_F(FleetTest, SentTableIsTakenRecordedAndToldInOrder) {
  const std::string fan = rig.transfer.hid.AddFan();
  rig.StartFleet();
  // Drops the "added" line from the start, so that the first line left is the first progress.
  rig.listener.lines.clear();

  const auto outcomes = rig.SendAndWait(table, std::vector<std::string>{"1-1"});
  ASSERT_TRUE(outcomes);
  ASSERT_EQ(outcomes->size(), 1u);
  EXPECT_EQ((*outcomes)[0].id, "1-1");
  EXPECT_EQ((*outcomes)[0].outcome.result, DownloadResult::Done);
  EXPECT_EQ(rig.transfer.hid.ReceivedBytes(fan), table.image);
  EXPECT_EQ(table.digest, Sha256Hex(table.image));

  const int reports = ReportCount(table.image);
  ASSERT_GE(rig.listener.lines.size(), 3u);
  EXPECT_EQ(rig.listener.lines.front(), "progress 1-1 1 of " + std::to_string(reports));
  EXPECT_EQ(rig.listener.Milestones(),
            (Lines{"ended 1-1 done " + table.digest, "held 1-1 " + table.digest}));
  // The time is the rig's fixed wall clock, nine o'clock UTC, in the form the record keeps.
  const HeldTable held{table.digest, "2026-12-16T09:00:00Z", table.led};
  EXPECT_EQ(rig.fleet->Fan("1-1")->holding, Holding{held});
  EXPECT_EQ(rig.fleet->Fan("1-1")->state, FanState::Ready);
}

TEST_F(FleetTest, WhatAFanHoldsOutlivesARestart) {
  rig.transfer.hid.AddFan();
  rig.StartFleet();
  ASSERT_TRUE(rig.SendAndWait(table, std::nullopt));
  const Holding held = rig.fleet->Fan("1-1")->holding;
  ASSERT_TRUE(held.table);

  // The first fleet is destroyed here, so the second can know the table only from the record. No
  // notice afterwards means that the record was read without a fault.
  rig.StartFleet();
  EXPECT_EQ(rig.fleet->Fan("1-1")->holding, held);
  EXPECT_TRUE(rig.fleet->TakeNotices().empty());
}

TEST_F(FleetTest, DownloadCutOffMidwayLeavesTheRecordBefore) {
  const std::string fan = rig.transfer.hid.AddFan();
  rig.StartFleet();
  ASSERT_TRUE(rig.SendAndWait(table, std::nullopt));
  const std::string record = FileBytes(rig.heldDir() + "/1-1.held");

  // Send returns a refusal or nothing, so a false result means that the send was taken.
  ASSERT_FALSE(rig.fleet->Send(other, std::nullopt, [](std::vector<FanOutcome>) {}));
  // Received reports add up over downloads, so the first table's count plus 10 is ten reports into
  // the second. The fleet is then destroyed before that download can end, and the record must
  // still be the first table's.
  ASSERT_TRUE(rig.transfer.TickUntilReceived(fan, ReportCount(table.image) + 10));
  rig.StartFleet();
  EXPECT_EQ(FileBytes(rig.heldDir() + "/1-1.held"), record);
  EXPECT_EQ(rig.fleet->Fan("1-1")->holding.table->digest, table.digest);
}

// As on a full disk: the new record cannot be written, and the old one stays whole.
TEST_F(FleetTest, RecordThatCannotBeWrittenLeavesTheOldOneAndSaysWhy) {
  rig.transfer.hid.AddFan();
  rig.StartFleet();
  ASSERT_TRUE(rig.SendAndWait(table, std::nullopt));
  const std::string record = FileBytes(rig.heldDir() + "/1-1.held");
  {
    // The first three lines of a record alone take 15 + 72 + 24 = 111 bytes, over this limit of
    // 100. The limit ends with the block, before the files are looked at.
    const FileSizeLimit limit(100);
    ASSERT_TRUE(rig.SendAndWait(other, std::nullopt));
  }
  // The download itself succeeded, so memory follows the fan even though the file on disk still
  // tells of the older table.
  EXPECT_EQ(rig.fleet->Fan("1-1")->holding.table->digest, other.digest) << "the fan holds it";
  EXPECT_EQ(rig.fleet->TakeNotices(),
            Lines{rig.heldDir() + "/1-1.held: cannot be written: File too large"});
  EXPECT_EQ(FileBytes(rig.heldDir() + "/1-1.held"), record);
  // One entry means that the failed write left no partial file beside the old record.
  EXPECT_EQ(testing::DirectoryEntries(rig.heldDir()), Lines{"1-1.held"});
}

TEST_F(FleetTest, TornOrForeignRecordIsNamedAndHoldsNothing) {
  rig.transfer.hid.AddFan();
  // The fleet has not started yet, so the test makes the directory itself to put a record there
  // beforehand.
  ASSERT_EQ(::mkdir(rig.heldDir().c_str(), 0755), 0);
  ASSERT_TRUE(testing::PutFile(rig.heldDir() + "/1-1.held", "rotalux-held/1\ndigest 12"));
  rig.StartFleet();
  // A record that cannot be read counts as nothing held, not as unknown, and the reader's fault is
  // passed on behind the file's path.
  EXPECT_EQ(rig.fleet->Fan("1-1")->holding, Holding{});
  EXPECT_EQ(
      rig.fleet->TakeNotices(),
      Lines{rig.heldDir() + "/1-1.held: line 2: \"digest\" and 64 lowercase hex digits expected"});
}

TEST_F(FleetTest, SendToAMissingOrBusyFanIsRefusedAndSendsNothing) {
  const std::string first = rig.transfer.hid.AddFan();
  const std::string second = rig.transfer.hid.AddFan();
  rig.StartFleet();

  // One missing id refuses the whole send: 1-1 is ready, yet must receive no report.
  rig.SendAndWait(table, std::vector<std::string>{"1-1", "9-9"});
  ASSERT_TRUE(rig.refusal);
  EXPECT_EQ(rig.refusal->kind, SendRefusal::Kind::NoSuchFan);
  EXPECT_EQ(rig.refusal->fan, "9-9");
  EXPECT_EQ(rig.transfer.Received(first), 0);

  std::optional<std::vector<FanOutcome>> outcomes;
  ASSERT_FALSE(rig.fleet->Send(table, std::vector<std::string>{"1-1"},
                               [&](std::vector<FanOutcome> ended) { outcomes = ended; }));
  ASSERT_TRUE(rig.transfer.TickUntilReceived(first, 5));
  EXPECT_EQ(rig.fleet->Fan("1-1")->state, FanState::Busy);
  // Asks once with the free fan named before the busy one and once with no list, which means all
  // fans. Both must be refused on account of 1-1, and 1-2 must get nothing.
  for (const auto& ids : {std::optional<std::vector<std::string>>{{"1-2", "1-1"}},
                          std::optional<std::vector<std::string>>{}}) {
    const auto refusal = rig.fleet->Send(other, ids, [](std::vector<FanOutcome>) {});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, SendRefusal::Kind::FanBusy);
    EXPECT_EQ(refusal->fan, "1-1");
  }
  rig.TickUntil([&] { return outcomes.has_value(); });
  ASSERT_TRUE(outcomes);
  EXPECT_EQ((*outcomes)[0].outcome.result, DownloadResult::Done);
  EXPECT_EQ(rig.transfer.hid.ReceivedBytes(first), table.image) << "nothing interleaved";
  EXPECT_EQ(rig.transfer.Received(second), 0);
}

TEST_F(FleetTest, SendToAllWithNoFanIsRefused) {
  rig.StartFleet();
  rig.SendAndWait(table, std::nullopt);
  ASSERT_TRUE(rig.refusal);
  EXPECT_EQ(rig.refusal->kind, SendRefusal::Kind::NoSuchFan);
  // With no list and no fans there is no id to blame, so the refusal names an empty one.
  EXPECT_EQ(rig.refusal->fan, "");
}

// A fan that cannot be opened does not refuse the send as a missing or busy one does; it ends with
// an outcome of its own. Outcomes follow the order of the ids asked for, here 1-3, 1-1, 1-2, not
// the order of the list of fans.
TEST_F(FleetTest, SeveralFansEndEachOnItsOwnAndOnlyTheDoneOneIsRecorded) {
  const std::string good = rig.transfer.hid.AddFan();
  rig.transfer.hid.AddFan(Behaving([](FanBehaviour& b) { b.faults.silentAfter = 3; }));
  rig.transfer.hid.AddFan(Behaving([](FanBehaviour& b) { b.openError = EACCES; }));
  rig.StartFleet();

  const auto outcomes = rig.SendAndWait(table, std::vector<std::string>{"1-3", "1-1", "1-2"});
  ASSERT_TRUE(outcomes);
  ASSERT_EQ(outcomes->size(), 3u);
  EXPECT_EQ((*outcomes)[0].id, "1-3");
  EXPECT_EQ((*outcomes)[0].outcome.result, DownloadResult::CannotOpen);
  EXPECT_EQ((*outcomes)[1].outcome.result, DownloadResult::Done);
  EXPECT_EQ((*outcomes)[2].outcome.result, DownloadResult::Silent);
  EXPECT_EQ(rig.transfer.hid.ReceivedBytes(good), table.image);
  EXPECT_EQ(testing::DirectoryEntries(rig.heldDir()), Lines{"1-1.held"});
  EXPECT_FALSE(rig.fleet->Fan("1-2")->holding.table);
}

TEST_F(FleetTest, FansComeAndGoByHotPlug) {
  const std::string fan = rig.transfer.hid.AddFan();
  rig.StartFleet();
  ASSERT_TRUE(rig.SendAndWait(table, std::nullopt));
  rig.listener.lines.clear();

  rig.transfer.hid.Unplug(fan);
  rig.Tick();
  EXPECT_TRUE(rig.fleet->Fans().empty());
  // The same node comes back under the same id, and with it the record, which the removal left in
  // place.
  rig.transfer.hid.Plug(fan);
  rig.Tick();
  EXPECT_EQ(rig.listener.lines, (Lines{"removed 1-1", "added 1-1"}));
  EXPECT_EQ(rig.fleet->Fan("1-1")->holding.table->digest, table.digest);
}

TEST_F(FleetTest, FanUnpluggedMidDownloadEndsUnpluggedAndKeepsItsRecord) {
  const std::string fan = rig.transfer.hid.AddFan();
  rig.StartFleet();
  std::optional<std::vector<FanOutcome>> outcomes;
  ASSERT_FALSE(rig.fleet->Send(table, std::nullopt,
                               [&](std::vector<FanOutcome> ended) { outcomes = ended; }));
  ASSERT_TRUE(rig.transfer.TickUntilReceived(fan, 20));
  rig.transfer.hid.Unplug(fan);
  rig.TickUntil([&] { return outcomes.has_value(); });
  ASSERT_TRUE(outcomes);
  EXPECT_EQ((*outcomes)[0].outcome.result, DownloadResult::Unplugged);
  // This was the fan's first download, so there was no record before and the failed one must not
  // create any.
  EXPECT_TRUE(testing::DirectoryEntries(rig.heldDir()).empty());
}

// The fleet's own opens of a node are never watched, so whatever the watch
// tells of is another program's.
TEST_F(FleetTest, NodesAreWatchedOnlyWhileTheFleetHasThemClosed) {
  const std::string fan = rig.transfer.hid.AddFan();
  const std::string second = rig.transfer.hid.AddFan();
  rig.StartFleet();
  EXPECT_EQ(rig.watch.watched, (std::set<std::string>{fan, second}));

  rig.watch.calls.clear();
  rig.transfer.hid.Unplug(second);
  rig.Tick();
  // Losing one fan makes the fleet look through all of them again. Its own opens must not be seen
  // by the watch, so the fan that stays is unwatched first and watched again afterwards.
  EXPECT_EQ(rig.watch.calls, (Lines{"unwatch " + fan, "unwatch " + second, "watch " + fan}))
      << "discovery opens every fan";

  std::optional<std::vector<FanOutcome>> outcomes;
  ASSERT_FALSE(rig.fleet->Send(table, std::vector<std::string>{"1-1"},
                               [&](std::vector<FanOutcome> ended) { outcomes = ended; }));
  EXPECT_FALSE(rig.watch.watched.contains(fan)) << "the download opens it";
  // Ticks the transfer and not the rig, because the rig's Tick would also run the posted jobs.
  // That keeps apart the moment the outcome is told and the later job after which the node is
  // watched again.
  rig.transfer.TickWhile([&] { return !outcomes; });
  ASSERT_TRUE(outcomes);
  EXPECT_FALSE(rig.watch.watched.contains(fan)) << "its link is still open";
  rig.RunPosted();
  EXPECT_TRUE(rig.watch.watched.contains(fan));
}

TEST_F(FleetTest, AnotherProgramsWriteMakesWhatTheFanHoldsUnknownForGood) {
  const std::string fan = rig.transfer.hid.AddFan();
  rig.StartFleet();
  ASSERT_TRUE(rig.SendAndWait(table, std::nullopt));
  rig.listener.lines.clear();

  // Called directly, in place of a watch that saw a write. The second call changes nothing and so
  // tells nothing, and a node that belongs to no fan is ignored.
  rig.fleet->OnNodeWritten(fan);
  rig.fleet->OnNodeWritten(fan);
  rig.fleet->OnNodeWritten("/dev/hidraw-elsewhere");
  EXPECT_EQ(rig.listener.lines, Lines{"held 1-1 unknown"});
  EXPECT_EQ(rig.fleet->Fan("1-1")->holding, Holding{.unknown = true});
  // The unknown state has to be on disk too, or a restart would bring back the digest of the table
  // sent earlier.
  rig.StartFleet();
  EXPECT_EQ(rig.fleet->Fan("1-1")->holding, Holding{.unknown = true});

  // A finished download of our own is what makes the holding known again.
  ASSERT_TRUE(rig.SendAndWait(other, std::nullopt));
  EXPECT_EQ(rig.fleet->Fan("1-1")->holding.table->digest, other.digest);
}

}  // namespace
}  // namespace rotalux
