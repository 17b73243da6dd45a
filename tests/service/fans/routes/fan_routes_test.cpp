/*
 * Sends requests through the Router to the fan routes and checks both the answer and the bytes the
 * simulated fans received. Start adds the fans, starts the fleet and registers the routes, so it
 * comes before the first request. Call hands a request to the router and ticks the rig until the
 * answer arrives; PutLed, PostSend and PutLine build on it. What the fleet tells goes through
 * FleetEvents into the EventHub, which the events route streams. The expected files and images are
 * rebuilt in the tests by LedOf, ImageOf and LedOfLines rather than taken from an answer.
 */
#include "service/fans/routes/fan_routes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "fan/download_image.h"
#include "fan/payload_digest.h"
#include "files/message_file_loader.h"
#include "files/message_file_parser.h"
#include "files/message_file_writer.h"
#include "render/line_renderer.h"
#include "service/api/problem.h"
#include "service/api/table_body.h"
#include "service/fans/fleet_rig.h"
#include "service/fans/routes/fleet_events.h"
#include "table_json/table_json.h"
#include "transfer/fans/fan_access_text.h"

namespace rotalux {
namespace {

using testing::Behaving;
using Json = nlohmann::json;

// The table document of a .led file.
Json DocumentOf(const std::string& led) {
  // The parse result is used unchecked, so the text must be a .led file that parses.
  return Json::parse(TableJsonText(*ParseMessageFile(led).file));
}

// The .led file of a message file, as the service saves it.
std::string LedOf(const MessageFile& file) {
  PlainMessageTable table(file.mode);
  ApplyMessageFile(file, table);
  return MessageFileBytes(table);
}

// The .led file of a table of `lines` lines.
std::string LedOfLines(int lines) {
  PlainMessageTable table;
  for (int line = 0; line < lines; ++line) {
    table.Row(line).SetText(u"AB");
    // Line n has column n set, so no two lines look alike and tables of different length give
    // different images.
    table.ColumnImages[line][line] = 1;
  }
  table.RowsInUse = static_cast<std::uint8_t>(lines);
  return MessageFileBytes(table);
}

// Parses the file, applies it to a fresh table and builds the image, which gives the bytes a fan
// should receive for it. Like DocumentOf, it needs a file that parses.
DownloadImage ImageOf(const std::string& led) {
  PlainMessageTable table;
  ApplyMessageFile(*ParseMessageFile(led).file, table);
  return BuildDownloadImage(table);
}

// Holds one fleet with its routes and events for a test. The nth behaviour given to Start becomes
// the fan 1-n, and the nth path returned is that fan's node.
class FanRoutesTest : public ::testing::Test {
 protected:
  // Has to happen before StartFleet, which picks the fleet's listener when it builds the fleet.
  // The members already exist when this body runs, so the address is good.
  FanRoutesTest() { rig.events = &fleetEvents; }

  // Fans that behave so, the fleet on them and the routes on the fleet; the
  // fans' paths.
  std::vector<std::string> Start(const std::vector<FanBehaviour>& fans) {
    std::vector<std::string> paths;
    for (const FanBehaviour& fan : fans) paths.push_back(rig.transfer.hid.AddFan(fan));
    rig.StartFleet();
    // The routes are given the fleet made on the line above, so a test must not start another one
    // after this.
    AddFanRoutes(router, *rig.fleet, hub);
    return paths;
  }

  // Handles the request and ticks until it is answered; none if it never is.
  std::optional<HttpResponse> Call(const std::string& method, const std::string& target,
                                   std::string body = {}, std::vector<HeaderField> headers = {}) {
    std::optional<HttpResponse> answer;
    HttpRequest request{method, target, std::move(headers), std::move(body), "127.0.0.1",
                        "http", ""};
    router.Handle(request, [&](HttpResponse response) { answer = std::move(response); });
    // The condition is checked before the first tick, so a request answered at once, such as a
    // refusal, moves no download.
    rig.TickUntil([&] { return answer.has_value(); });
    // An answer that came without a tick may leave posted jobs behind; they run here so that the
    // next request does not meet them.
    rig.RunPosted();
    return answer;
  }

  // Always sends the JSON content type; a test of a missing one goes through Call instead.
  std::optional<HttpResponse> PostSend(std::string body) {
    return Call("POST", "/api/v1/send", std::move(body), {{"Content-Type", "application/json"}});
  }

  std::optional<HttpResponse> PutLed(const std::string& fan, const std::string& led,
                                     std::vector<HeaderField> headers = {}) {
    // The type is added to the caller's headers, so a test passes only extras such as If-Match.
    headers.push_back({"Content-Type", std::string(kLedType)});
    return Call("PUT", "/api/v1/fans/" + fan + "/table", led, headers);
  }

  testing::FleetRig rig;
  EventHub hub;
  // Takes the hub when it is built, so the hub must stay declared above it.
  FleetEvents fleetEvents{hub};
  Router router;
};

// No answer gives null, and a body that is not JSON gives a discarded value instead of an
// exception, so the checks that follow fail as ordinary expectations.
Json BodyOf(const std::optional<HttpResponse>& response) {
  return response ? Json::parse(response->body, nullptr, false) : Json();
}

TEST_F(FanRoutesTest, TableSentIsAnswered200WithTheDigestOfItsImageAndReadBackWithIt) {
  const std::string fan = Start({{}}).front();
  const std::string led = LedOfLines(3);
  const auto put = PutLed("1-1", led);
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200) << put->body;
  // What `rotalux-cli image` writes for the file, as sha256sum prints it.
  const std::string digest = Sha256Hex(ImageOf(led));
  const Json body = BodyOf(put);
  EXPECT_EQ(body["result"], "done");
  EXPECT_EQ(body["fan"], "1-1");
  EXPECT_EQ(body["digest"], digest);
  // Equal counts mean that every report of the image went out.
  EXPECT_EQ(body["reports"], body["of"]);
  EXPECT_EQ(body["reason"], "USB download data successfully.");
  EXPECT_EQ(put->Header("ETag"), "\"" + digest + "\"");
  EXPECT_EQ(rig.transfer.hid.ReceivedBytes(fan), ImageOf(led));

  // The table comes back in the form that Accept asks for: the .led file byte for byte, or the
  // table document as JSON. Both carry the same ETag, since the digest is that of the image and
  // not of the body. A type that is neither gets 406.
  const auto get = Call("GET", "/api/v1/fans/1-1/table", "", {{"Accept", std::string(kLedType)}});
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(get->body, led);
  EXPECT_EQ(get->Header("ETag"), "\"" + digest + "\"");

  const auto json = Call("GET", "/api/v1/fans/1-1/table", "", {{"Accept", "application/json"}});
  ASSERT_TRUE(json);
  EXPECT_EQ(json->status, 200);
  EXPECT_EQ(json->body, TableJsonText(*ParseMessageFile(led).file));
  EXPECT_EQ(json->Header("ETag"), "\"" + digest + "\"");
  const auto other = Call("GET", "/api/v1/fans/1-1/table", "", {{"Accept", "image/png"}});
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 406);
}

TEST_F(FanRoutesTest, FanOrTableThatIsNotThereIs404) {
  Start({{}});
  // The requests run while the array is being filled, from top to bottom. The PUT goes to a fan
  // that does not exist, so 1-1 still holds nothing when the last case asks for its table.
  const struct {
    std::optional<HttpResponse> response;
    ProblemKind kind;
  } cases[] = {
      {PutLed("9-9", LedOfLines(1)), ProblemKind::NoSuchFan},
      {Call("GET", "/api/v1/fans/9-9/table"), ProblemKind::NoSuchFan},
      {Call("GET", "/api/v1/fans/9-9"), ProblemKind::NoSuchFan},
      {Call("GET", "/api/v1/fans/1-1/table"), ProblemKind::NoSuchTable},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.response);
    EXPECT_EQ(c.response->status, 404);
    EXPECT_EQ(BodyOf(c.response)["type"], ProblemType(c.kind));
  }
}

TEST_F(FanRoutesTest, SecondTableToABusyFanIs409AndNothingIsInterleaved) {
  const std::string fan = Start({{}}).front();
  std::optional<HttpResponse> first;
  HttpRequest request{"PUT",
                      "/api/v1/fans/1-1/table",
                      {{"Content-Type", std::string(kLedType)}},
                      LedOfLines(2),
                      "127.0.0.1",
                      "http",
                      ""};
  // Handled directly because Call would tick until the download had ended, and the second request
  // has to arrive in the middle of it.
  router.Handle(request, [&](HttpResponse response) { first = std::move(response); });
  ASSERT_TRUE(rig.transfer.TickUntilReceived(fan, 10));
  const std::vector<std::uint8_t> image = rig.transfer.hid.ReceivedBytes(fan);

  std::optional<HttpResponse> second;
  request.body = LedOfLines(5);
  router.Handle(request, [&](HttpResponse response) { second = std::move(response); });
  // No tick lies between the request and this check, so the refusal must have come from within
  // Handle.
  ASSERT_TRUE(second) << "refused at once";
  EXPECT_EQ(second->status, 409);
  EXPECT_EQ(BodyOf(second)["type"], ProblemType(ProblemKind::FanBusy));

  rig.TickUntil([&] { return first.has_value(); });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  // The bytes received are exactly one image, so nothing of the five-line table got in between.
  EXPECT_EQ(rig.transfer.hid.ReceivedBytes(fan), ImageOf(LedOfLines(2)));
}

TEST_F(FanRoutesTest, IfMatchNamingAnotherTableIs412AndSendsNothing) {
  const std::string fan = Start({{}}).front();
  const auto first = PutLed("1-1", LedOfLines(1));
  ASSERT_TRUE(first);
  // The header value already includes its quotes, so it can go into If-Match as it is.
  const std::string etag(*first->Header("ETag"));
  const int received = rig.transfer.Received(fan);

  // A well-formed digest that the fan does not hold: the table is refused before any report is
  // sent.
  const auto stale =
      PutLed("1-1", LedOfLines(2), {{"If-Match", "\"" + std::string(64, '0') + "\""}});
  ASSERT_TRUE(stale);
  EXPECT_EQ(stale->status, 412);
  EXPECT_EQ(rig.transfer.Received(fan), received);

  // If-Match may list several tags, and one that matches is enough: "other" does not, the second
  // does.
  const auto fresh = PutLed("1-1", LedOfLines(2), {{"If-Match", "\"other\", " + etag}});
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->status, 200);
}

// Each case is a fan of its own that fails in a different way, the last two before a download can
// begin. All of them answer 502, and the result member tells them apart.
TEST_F(FanRoutesTest, FanThatFailsIs502WithWhatItCameTo) {
  const auto wrongEcho = [](FanBehaviour& b) { b.faults.wrongAnswer = WrongAnswer{6, 3}; };
  const struct {
    FanBehaviour fan;
    const char* result;
  } cases[] = {
      {Behaving([](FanBehaviour& b) { b.faults.silentAfter = 4; }), "silent"},
      {Behaving(wrongEcho), "wrong-echo"},
      {Behaving([](FanBehaviour& b) { b.faults.unplugAt = 5; }), "unplugged"},
      {Behaving([](FanBehaviour& b) { b.openError = EACCES; }), "cannot-open"},
      {Behaving([](FanBehaviour& b) { b.heldElsewhere = true; }), "in-use"},
  };
  std::vector<FanBehaviour> fans;
  for (const auto& c : cases) fans.push_back(c.fan);
  Start(fans);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Cases count from 0 and fans from 1, so case 0 is fan 1-1 and case 4 is fan 1-5.
    const std::string id = "1-" + std::to_string(i + 1);
    const auto response = PutLed(id, LedOfLines(2));
    ASSERT_TRUE(response) << id;
    EXPECT_EQ(response->status, 502) << id;
    const Json body = BodyOf(response);
    EXPECT_EQ(body["type"], ProblemType(ProblemKind::FanFailed));
    EXPECT_EQ(body["result"], cases[i].result);
    EXPECT_EQ(body["fan"], id);
    EXPECT_EQ(body["detail"], body["reason"]);
    EXPECT_TRUE(body["reason"].get<std::string>().starts_with("USB download failed")) << body;
    // The total is that of the whole table, two blocks and one more in reports, even for a fan
    // that could not be opened and took none.
    EXPECT_EQ(body["of"], 2 * kBlockBytes / kPayloadBytes + kBlockBytes / kPayloadBytes);
    // An ETag would claim that the fan holds the table, so a failed send has none.
    EXPECT_FALSE(response->Header("ETag"));
  }
  // The program that holds the fan downloads a table of its own to it.
  const auto list = Call("GET", "/api/v1/fans");
  ASSERT_TRUE(list);
  const Json listed = BodyOf(list)["fans"];
  const auto inUse = std::find_if(listed.begin(), listed.end(), [&](const Json& fan) {
    // The fan in use elsewhere must stay the last case, since it is looked up here by the number
    // of cases, as 1-5.
    return fan["id"] == "1-" + std::to_string(std::size(cases));
  });
  ASSERT_NE(inUse, listed.end()) << list->body;
  EXPECT_EQ((*inUse)["holds"], "unknown") << *inUse;
}

// One failed fan makes the whole answer 502, yet the outcomes still show which fans took the
// table, in the order the request named them.
TEST_F(FanRoutesTest, SendToSeveralFansAnswersAnOutcomeEach) {
  const auto fans = Start({{}, Behaving([](FanBehaviour& b) { b.faults.silentAfter = 2; }), {}});
  const std::string led = LedOfLines(2);
  const Json table = DocumentOf(led);
  const auto some = PostSend(Json{{"table", table}, {"fans", {"1-3", "1-2"}}}.dump());
  ASSERT_TRUE(some);
  EXPECT_EQ(some->status, 502);
  const Json failed = BodyOf(some)["outcomes"];
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0]["fan"], "1-3");
  EXPECT_EQ(failed[0]["result"], "done");
  EXPECT_EQ(failed[1]["fan"], "1-2");
  EXPECT_EQ(failed[1]["result"], "silent");
  EXPECT_EQ(BodyOf(some)["detail"], "1 of 2 fans did not take the table");
  // Fan 1-1 was not named and got nothing. That is also why its bytes can be compared with a
  // single image after the next send.
  EXPECT_EQ(rig.transfer.Received(fans[0]), 0);

  const auto good = PostSend(Json{{"table", table}, {"fans", {"1-1", "1-3"}}}.dump());
  ASSERT_TRUE(good);
  EXPECT_EQ(good->status, 200);
  EXPECT_EQ(BodyOf(good)["outcomes"].size(), 2u);
  EXPECT_EQ(rig.transfer.hid.ReceivedBytes(fans[0]), ImageOf(led));

  // Three kinds of refusal: 404 for a fan that does not exist, 400 when "fans" is empty, missing
  // or a word other than "all", and 422 when the table is missing or is .led text in place of a
  // table document.
  const struct {
    Json body;
    int status;
  } refused[] = {
      {Json{{"table", table}, {"fans", {"1-1", "7-7"}}}, 404},
      {Json{{"table", table}, {"fans", Json::array()}}, 400},
      {Json{{"table", table}, {"fans", "some"}}, 400},
      {Json{{"table", table}}, 400},
      {Json{{"fans", "all"}}, 422},
      {Json{{"table", led}, {"fans", "all"}}, 422},
  };
  for (const auto& c : refused) {
    // Taken anew for each case, as fan 1-1 already has the reports of the earlier good send.
    const int before = rig.transfer.Received(fans[0]);
    const auto response = PostSend(c.body.dump());
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, c.status) << c.body;
    EXPECT_EQ(rig.transfer.Received(fans[0]), before) << c.body;
  }
  const auto notJson = PostSend("{");
  ASSERT_TRUE(notJson);
  EXPECT_EQ(notJson->status, 400);
  const int before = rig.transfer.Received(fans[0]);
  // The body would be a good send to all fans; only the content type is missing.
  const auto untyped = Call("POST", "/api/v1/send", Json{{"table", table}, {"fans", "all"}}.dump());
  ASSERT_TRUE(untyped);
  EXPECT_EQ(untyped->status, 415);
  EXPECT_EQ(rig.transfer.Received(fans[0]), before);
}

TEST_F(FanRoutesTest, ListShowsEachFanItsStateAndWhatItHolds) {
  Start({{}, Behaving([](FanBehaviour& b) { b.openError = EACCES; })});
  // Gives the first fan something to hold, so that the list shows one fan with a record and one
  // whose "holds" is null.
  ASSERT_TRUE(PutLed("1-1", LedOfLines(1)));
  const auto list = Call("GET", "/api/v1/fans");
  ASSERT_TRUE(list);
  const Json fans = BodyOf(list)["fans"];
  ASSERT_EQ(fans.size(), 2u);
  EXPECT_EQ(fans[0]["id"], "1-1");
  EXPECT_EQ(fans[0]["port"], "1-1");
  EXPECT_EQ(fans[0]["state"], "ready");
  EXPECT_EQ(fans[0]["holds"]["at"], "2026-12-16T09:00:00Z");
  EXPECT_EQ(fans[0]["holds"]["digest"].get<std::string>().size(), 64u);
  EXPECT_EQ(fans[1]["state"], "cannot-open");
  // The reason is the system's text for EACCES, and "fix" is the help that FanFix gives for the
  // same error number.
  EXPECT_EQ(fans[1]["reason"], "Permission denied");
  EXPECT_EQ(fans[1]["fix"], FanFix(EACCES));
  EXPECT_EQ(fans[1]["holds"], nullptr);
}

TEST_F(FanRoutesTest, EventsTellOfProgressThenTheEndThenWhatTheFanHolds) {
  Start({{}});
  const auto events = Call("GET", "/api/v1/events");
  ASSERT_TRUE(events && events->stream);
  EXPECT_EQ(events->Header("Content-Type"), "text/event-stream");
  std::vector<Json> seen;
  std::vector<std::string> names;
  // Opened before the PUT, so each event comes as a piece of its own, which the parsing below
  // relies on.
  events->stream->Open([&](std::string piece) {
    // Both "event: " and the searched "\ndata: " are 7 characters long. In "event: held\ndata:
    // {...}" the search finds 11, so the name is the 4 characters from 7 on and the JSON starts at
    // 18. The blank line at the end is whitespace to the parser.
    const std::size_t data = piece.find("\ndata: ");
    names.push_back(piece.substr(7, data - 7));
    seen.push_back(Json::parse(piece.substr(data + 7)));
  });
  const auto put = PutLed("1-1", LedOfLines(1));
  ASSERT_TRUE(put);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[names.size() - 2], "ended");
  EXPECT_EQ(names.back(), "held");
  // Leaves out the last two events, "ended" and "held". Progress counts from 1, so event i tells
  // of i + 1 reports, with no gap or repeat.
  for (std::size_t i = 0; i + 2 < names.size(); ++i) {
    EXPECT_EQ(names[i], "progress");
    EXPECT_EQ(seen[i]["reports"], i + 1);
  }
  // The "ended" event carries the same members as the answer to the PUT except the warnings, which
  // are taken out before comparing.
  Json outcome = BodyOf(put);
  outcome.erase("warnings");
  EXPECT_EQ(seen[names.size() - 2], outcome);
  EXPECT_EQ(seen.back()["digest"], BodyOf(put)["digest"]);
}

// A character English mode draws as another is sent as drawn, and every
// answer to a send says so; one with nothing to tell says nothing.
TEST_F(FanRoutesTest, EveryAnswerToASendCarriesTheWarningsOnItsTexts) {
  const auto fans = Start({{}, Behaving([](FanBehaviour& b) { b.faults.silentAfter = 2; })});
  const Json drawnAsAnother =
      Json::parse(R"({"format":"rotalux-table/1","lines":[{"text":"A中"}]})");
  const std::vector<std::string> warning = {
      "row 1, character 2: \"中\" (U+4E2D) is drawn as \"-\" in English mode, from the low 8 "
      "bits of its code; 中文 mode draws it"};
  const std::vector<HeaderField> json = {{"Content-Type", "application/json"}};

  const auto done = Call("PUT", "/api/v1/fans/1-1/table", drawnAsAnother.dump(), json);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->status, 200);
  EXPECT_EQ(BodyOf(done)["warnings"], warning);
  PlainMessageTable drawn;
  drawn.Row(0).SetText(u"A中");
  // The row keeps the text as typed while its columns are drawn from "A-": the low 8 bits of 4E2D
  // are 2D, the code of "-". The fan must receive just that pair.
  RenderLine(LanguageMode::English, u"A-", drawn.ColumnImages[0]);
  drawn.RowsInUse = 1;
  EXPECT_EQ(rig.transfer.hid.ReceivedBytes(fans[0]), BuildDownloadImage(drawn));

  const auto failed = Call("PUT", "/api/v1/fans/1-2/table", drawnAsAnother.dump(), json);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 502);
  EXPECT_EQ(BodyOf(failed)["warnings"], warning);

  // "fans" is either an array of ids or the word "all". Sending to all includes 1-2, which falls
  // silent, so that answer is 502 and must carry the warning all the same.
  const struct {
    Json table;
    Json fans;
    int status;
    Json warnings;
  } sends[] = {
      {drawnAsAnother, {"1-1"}, 200, warning},
      {drawnAsAnother, "all", 502, warning},
      {DocumentOf(LedOfLines(1)), {"1-1"}, 200, Json::array()},
  };
  for (const auto& send : sends) {
    const auto answer = PostSend(Json{{"table", send.table}, {"fans", send.fans}}.dump());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, send.status) << answer->body;
    // A text with nothing to warn of must give an empty array; a missing member would read as null
    // and not match.
    EXPECT_EQ(BodyOf(answer)["warnings"], send.warnings) << answer->body;
  }
}

// Eight rows of every kind: typed with effects, and one painted with a text
// it does not draw.
MessageFile EightRows() {
  MessageFile file;
  for (int line = 0; line < kUsableLines; ++line) {
    const std::u16string text = u"ROW" + std::u16string(1, static_cast<char16_t>(u'1' + line));
    file.rows.push_back({text, line % 6, (line + 2) % 6, line % 3});
    RenderLine(LanguageMode::English, text, file.images[line]);
  }
  // Row 6 keeps the text "ROW6" but shows a single column. Drawing it again from its text would
  // lose that, which is how a test sees whether a line left alone was really carried over.
  file.images[5] = {};
  file.images[5][7] = 0x41;
  return file;
}

// Adds requests that change a single line of what a fan holds. PutLine sends the line as JSON, and
// Held reads the table back through the GET route.
class FanLineTest : public FanRoutesTest {
 protected:
  std::optional<HttpResponse> PutLine(const std::string& target, const Json& line,
                                      std::vector<HeaderField> headers = {}) {
    headers.push_back({"Content-Type", "application/json"});
    return Call("PUT", target, line.dump(), headers);
  }

  // What the fan holds, as a .led file.
  std::string Held(const std::string& fan) {
    const auto get = Call("GET", "/api/v1/fans/" + fan + "/table", "",
                          {{"Accept", "application/vnd.rotalux.led"}});
    // Any answer but 200 gives an empty string, so a comparison with an expected file fails
    // instead of reading a missing answer.
    return get && get->status == 200 ? get->body : "";
  }
};

TEST_F(FanLineTest, ALineChangedIsSentAndTheOtherSevenStayByteForByte) {
  const std::string fan = Start({{}}).front();
  ASSERT_EQ(PutLed("1-1", LedOf(EightRows()))->status, 200);
  const auto put = PutLine("/api/v1/fans/1-1/lines/4", {{"text", "NEW"}, {"turn", "clockwise"}});
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200) << put->body;
  MessageFile expected = EightRows();
  // The line is replaced, not merged: row 4 had 3, 5, 0, and what the request leaves out goes to
  // 0. "clockwise" is the 1 at the end.
  expected.rows[3] = {u"NEW", 0, 0, 1};
  // Cleared first, so that no column of "ROW4" can remain beside the new drawing.
  expected.images[3] = {};
  RenderLine(LanguageMode::English, u"NEW", expected.images[3]);
  EXPECT_EQ(Held("1-1"), LedOf(expected));
  // The fan received the first table, then the changed one.
  const DownloadImage image = ImageOf(LedOf(expected));
  const std::vector<std::uint8_t> received = rig.transfer.hid.ReceivedBytes(fan);
  // Keeps the subtraction below within the bytes received. The fan has both downloads end to end,
  // so the changed table is the last image.size() bytes.
  ASSERT_GE(received.size(), image.size());
  EXPECT_TRUE(std::equal(image.begin(), image.end(), received.end() - image.size()));
  EXPECT_EQ(BodyOf(put)["digest"], Sha256Hex(ImageOf(LedOf(expected))));
  EXPECT_EQ(BodyOf(put)["warnings"], Json::array());
}

TEST_F(FanLineTest, APictureLineIsSentAsGiven) {
  Start({{}});
  ASSERT_EQ(PutLed("1-1", LedOf(EightRows()))->status, 200);
  // One value for each column of the line, all dark except column 3.
  std::vector<int> picture(kColumns, 0);
  picture[3] = 0x7F;
  const auto put = PutLine("/api/v1/fans/1-1/lines/8", {{"text", "LOGO"}, {"picture", picture}});
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200) << put->body;
  MessageFile expected = EightRows();
  // "LOGO" is stored as the line's text but not drawn: the columns come from the picture alone.
  // The old row's 1, 3, 1 go to 0 because the request does not give them.
  expected.rows[7] = {u"LOGO", 0, 0, 0};
  expected.images[7] = {};
  expected.images[7][3] = 0x7F;
  EXPECT_EQ(Held("1-1"), LedOf(expected));
}

// A mode is the whole table's; a fan that holds nothing of ours takes the
// line into an empty table, its rows before it empty.
TEST_F(FanLineTest, AModeChangesTheWholeTableAndAFanThatHoldsNothingStartsEmpty) {
  Start({{}});
  const auto first = PutLine("/api/v1/fans/1-1/lines/2", {{"text", "AB"}});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200) << first->body;
  const Json held = DocumentOf(Held("1-1"));
  EXPECT_EQ(held["mode"], "en");
  ASSERT_EQ(held["lines"].size(), 2u);
  EXPECT_EQ(held["lines"][0]["text"], "");
  EXPECT_EQ(held["lines"][1]["text"], "AB");

  const auto changed = PutLine("/api/v1/fans/1-1/lines/1", {{"text", "中"}, {"mode", "cn"}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200) << changed->body;
  const Json chinese = DocumentOf(Held("1-1"));
  EXPECT_EQ(chinese["mode"], "cn");
  EXPECT_EQ(chinese["lines"][0]["text"], "中");
  EXPECT_EQ(chinese["lines"][1]["text"], "AB");
  EXPECT_FALSE(chinese["lines"][1].contains("picture")) << "drawn in Chinese mode";
}

TEST_F(FanLineTest, ALineThatCannotBeSentIsRefusedAndNothingGoes) {
  const auto fans = Start({{}, Behaving([](FanBehaviour& b) { b.heldElsewhere = true; })});
  ASSERT_EQ(PutLed("1-1", LedOf(EightRows()))->status, 200);
  // The failed download to a fan in use elsewhere leaves its holding unknown, which the
  // HeldUnknown case below needs. A line cannot be changed in a table that is not known.
  ASSERT_EQ(PutLed("1-2", LedOfLines(1))->status, 502);
  const std::string before = Held("1-1");
  // Taken once before all the cases and compared after the last, so a report sent by any of them
  // would show.
  const int received = rig.transfer.Received(fans[0]);
  const std::string stale = "\"" + std::string(64, '0') + "\"";
  // The first six cases send null as the line, since their answer turns on the path, the fan or
  // If-Match. The others have a good path and a bad line, such as a text of 27 characters where
  // English mode allows 26.
  const struct {
    const char* target;
    Json line;
    std::vector<HeaderField> headers;
    ProblemKind kind;
    Json members;
  } cases[] = {
      {"/api/v1/fans/1-1/lines/0", {}, {}, ProblemKind::BadParameter, {{"field", "line"}}},
      {"/api/v1/fans/1-1/lines/9", {}, {}, ProblemKind::BadParameter, {{"field", "line"}}},
      {"/api/v1/fans/1-1/lines/x", {}, {}, ProblemKind::BadParameter, {{"field", "line"}}},
      {"/api/v1/fans/9-9/lines/1", {}, {}, ProblemKind::NoSuchFan, {}},
      {"/api/v1/fans/1-2/lines/1", {}, {}, ProblemKind::HeldUnknown, {}},
      {"/api/v1/fans/1-1/lines/1", {}, {{"If-Match", stale}}, ProblemKind::PreconditionFailed, {}},
      {"/api/v1/fans/1-1/lines/3",
       {{"turn", "sideways"}},
       {},
       ProblemKind::NotATable,
       {{"line", 3}, {"field", "turn"}}},
      {"/api/v1/fans/1-1/lines/2",
       {{"text", "é"}},
       {},
       ProblemKind::NotATable,
       {{"line", 2},
        {"field", "text"},
        {"character", "é"},
        {"position", 1},
        {"detail",
         "The character input does not meet the requirement! row 2, character 1: \"é\" "
         "(U+00E9) is not a character of English mode"}}},
      {"/api/v1/fans/1-1/lines/5",
       {{"text", std::string(27, 'A')}},
       {},
       ProblemKind::NotATable,
       {{"line", 5},
        {"field", "text"},
        {"detail", "row 5 is 27 characters long: English up to 26 characters"}}},
      {"/api/v1/fans/1-1/lines/2", "text", {}, ProblemKind::NotATable, {{"line", 2}}},
  };
  for (const auto& c : cases) {
    const auto answer = PutLine(c.target, c.line, c.headers);
    ASSERT_TRUE(answer) << c.target;
    const Json body = BodyOf(answer);
    EXPECT_EQ(answer->status, ProblemStatus(c.kind)) << c.target << " " << answer->body;
    EXPECT_EQ(body["type"], ProblemType(c.kind)) << c.target;
    // Checks just the members a case lists. A case with none holds null, over which this loop
    // makes no pass.
    for (const auto& [key, value] : c.members.items()) {
      EXPECT_EQ(body[key], value) << c.target << " " << key;
    }
  }
  // The body is valid JSON, so it is the content type alone that gets the line refused.
  const auto plain =
      Call("PUT", "/api/v1/fans/1-1/lines/1", "{}", {{"Content-Type", "text/plain"}});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 415);
  EXPECT_EQ(rig.transfer.Received(fans[0]), received);
  EXPECT_EQ(Held("1-1"), before);
}

}  // namespace
}  // namespace rotalux
