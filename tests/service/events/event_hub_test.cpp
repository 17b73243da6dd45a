/*
 * Checks the text that published events and heartbeats become, and which subscribers get it. A
 * RecordingClient subscribes when built but receives only after Open gives its stream a callback,
 * so a test can publish before, between and after the two. A stream not yet open holds its events
 * back up to kEventBacklogLimit, past which the hub drops the subscriber.
 */
#include "service/events/event_hub.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rotalux {
namespace {

using Pieces = std::vector<std::string>;

// What the socket layer would write of one subscriber's stream.
struct RecordingClient {
  explicit RecordingClient(EventHub& hub) : stream(hub.Subscribe()) {}
  void Open() {
    // The callback keeps this client's address, so the client must not be copied or moved once
    // open.
    stream->Open([this](std::string piece) { pieces.push_back(std::move(piece)); });
  }
  std::shared_ptr<ResponseStream> stream;
  Pieces pieces;
};

TEST(EventHub, EventIsItsNameAndOneLineOfJsonToEveryOpenSubscriber) {
  EventHub hub;
  RecordingClient first(hub);
  RecordingClient second(hub);
  first.Open();
  second.Open();
  hub.Publish("progress", {{"fan", "1-1"}, {"reports", 40}, {"of", 80}});
  // A real newline would end the data line early, so it must leave as a backslash and an n. The
  // byte FF is not UTF-8 and comes out as U+FFFD, the bytes EF BF BD.
  hub.Publish("held", {{"fan", "line\nbreak \xff"}});

  const Pieces expected = {
      "event: progress\ndata: {\"fan\":\"1-1\",\"reports\":40,\"of\":80}\n\n",
      "event: held\ndata: {\"fan\":\"line\\nbreak \xef\xbf\xbd\"}\n\n",
  };
  EXPECT_EQ(first.pieces, expected);
  EXPECT_EQ(second.pieces, expected);
}

TEST(EventHub, HeartbeatIsACommentLine) {
  EventHub hub;
  RecordingClient client(hub);
  client.Open();
  hub.Heartbeat();
  ASSERT_EQ(client.pieces.size(), 1u);
  EXPECT_TRUE(client.pieces[0].starts_with(":"));
  EXPECT_TRUE(client.pieces[0].ends_with("\n\n"));
}

TEST(EventHub, ClosedSubscriberGetsNothingMoreAndLeaves) {
  EventHub hub;
  RecordingClient staying(hub);
  RecordingClient leaving(hub);
  staying.Open();
  leaving.Open();
  hub.Heartbeat();
  leaving.stream->Close();
  hub.Publish("fan-removed", {{"fan", "1-1"}});
  EXPECT_EQ(leaving.pieces.size(), 1u);
  EXPECT_EQ(staying.pieces.size(), 2u);
  EXPECT_EQ(hub.SubscriberCount(), 1u);
}

TEST(EventHub, EventsBeforeTheConnectionOpensWaitForIt) {
  EventHub hub;
  RecordingClient client(hub);
  hub.Publish("fan-added", {{"fan", "1-1"}});
  hub.Publish("fan-removed", {{"fan", "1-1"}});
  EXPECT_TRUE(client.pieces.empty());
  client.Open();
  // Both waiting events arrive joined in one piece, in the order published.
  EXPECT_EQ(client.pieces, Pieces{"event: fan-added\ndata: {\"fan\":\"1-1\"}\n\n"
                                  "event: fan-removed\ndata: {\"fan\":\"1-1\"}\n\n"});
}

TEST(EventHub, SubscriberThatDoesNotKeepUpIsDropped) {
  EventHub hub;
  RecordingClient slow(hub);
  RecordingClient keeping(hub);
  keeping.Open();
  const std::string fan(1000, 'f');
  std::size_t published = 0;
  // The piece the open client just got measures what the unopened one has waiting, so the loop
  // stops right after that backlog passes the limit.
  while (published <= kEventBacklogLimit) {
    hub.Publish("progress", {{"fan", fan}});
    published += keeping.pieces.back().size();
  }
  EXPECT_EQ(hub.SubscriberCount(), 1u);
  slow.Open();
  EXPECT_TRUE(slow.pieces.empty()) << "dropped, not delivered late";
  // Equal events make equal pieces, so the division gives the number of publishes.
  EXPECT_EQ(keeping.pieces.size(), published / keeping.pieces.back().size());
}

}  // namespace
}  // namespace rotalux
