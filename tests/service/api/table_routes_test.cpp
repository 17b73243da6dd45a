/*
 * Sends requests to the table routes on top of a TableStore in a temporary directory and checks
 * creating, reading, replacing, deleting, listing and refusing. Send returns the one answer to a
 * request, Put adds the .led content type, and ETag takes out the tag that later requests send
 * back as a condition. The store keeps its tables for the length of a test, so the order of
 * requests within a test matters.
 */
#include "service/api/table_routes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "files/message_file_parser.h"
#include "service/api/table_body.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

// A table of one line whose picture is `lit` in every column: tables differ
// by their pictures, which the digest names.
std::string Led(int lit) {
  std::string image;
  for (int c = 0; c < kColumns; ++c) image += std::to_string(lit) + ",";
  std::vector<std::string> lines{"Row:01Eng:0", "02HI000", image};
  // Fills up with blank pictures to kUsableLines in all; only the first carries `lit`.
  lines.insert(lines.end(), kUsableLines - 1, BlankImageLine());
  return CrLfLines(lines);
}

class TableRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override { AddTableRoutes(router_, store_); }

  // Nothing is waited for: the answer has to arrive before Handle returns, as the callback writes
  // to locals of this call.
  HttpResponse Send(const std::string& method, const std::string& target,
                    std::vector<HeaderField> headers = {}, std::string body = {}) {
    int answers = 0;
    HttpResponse answer;
    router_.Handle({method, target, std::move(headers), std::move(body), "127.0.0.1", "http", ""},
                   [&](HttpResponse response) {
                     ++answers;
                     answer = std::move(response);
                   });
    EXPECT_EQ(answers, 1);
    return answer;
  }

  // `conditions` is a copy, so adding the content type leaves the caller's list as it was.
  HttpResponse Put(const std::string& name, const std::string& led,
                   std::vector<HeaderField> conditions = {}) {
    conditions.emplace_back("Content-Type", "application/vnd.rotalux.led");
    return Send("PUT", "/api/v1/tables/" + name, std::move(conditions), led);
  }

  // Returns a string of its own, since callers pass temporary answers. A missing tag becomes an
  // empty string.
  static std::string ETag(const HttpResponse& answer) {
    return std::string(answer.Header("ETag").value_or(""));
  }

  // Declared first because store_ takes its path from it; members are destroyed in reverse, so the
  // directory is removed last.
  QTemporaryDir dir_;
  // The 3 is the number of tables the store takes, which the 507 case below fills up.
  TableStore store_{dir_.filePath("tables").toStdString(), 3};
  Router router_;
};

TEST_F(TableRoutesTest, PutCreatesThenReplacesAndGetGivesTheTableWithItsETag) {
  const HttpResponse created = Put("evening", Led(1));
  EXPECT_EQ(created.status, 201) << created.body;
  EXPECT_EQ(created.Header("Location"), "/api/v1/tables/evening");
  const std::string digest = TableDigest(*ParseMessageFile(Led(1)).file);
  EXPECT_EQ(ETag(created), "\"" + digest + "\"");
  EXPECT_EQ(nlohmann::json::parse(created.body)["digest"], digest);

  const HttpResponse replaced = Put("evening", Led(2), {{"If-Match", ETag(created)}});
  EXPECT_EQ(replaced.status, 200) << replaced.body;
  EXPECT_NE(ETag(replaced), ETag(created));

  // Accept is needed because without it the answer would be JSON, which ParseMessageFile is not
  // meant for.
  const HttpResponse got =
      Send("GET", "/api/v1/tables/evening", {{"Accept", "application/vnd.rotalux.led"}});
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(ETag(got), ETag(replaced));
  EXPECT_EQ(ParseMessageFile(got.body).file, ParseMessageFile(Led(2)).file);
}

// Two people read the same table; the second to write is told, and the
// first one's table stays.
TEST_F(TableRoutesTest, ConditionsThatDoNotHoldChangeNothing) {
  const std::string first = ETag(Put("evening", Led(1)));
  // After this PUT `first` names a table that is no longer there, which is what makes it stale in
  // the cases below.
  ASSERT_EQ(Put("evening", Led(2), {{"If-Match", first}}).status, 200);
  struct Case {
    std::string method;
    std::vector<HeaderField> conditions;
  };
  // The second case sends the tag of the current table, but marked weak, and If-Match does not
  // take weak tags. If-None-Match with "*" fails because the table exists.
  const Case cases[] = {
      {"PUT", {{"If-Match", first}}},
      {"PUT", {{"If-Match", "W/" + ETag(Send("GET", "/api/v1/tables/evening"))}}},
      {"PUT", {{"If-None-Match", "*"}}},
      {"DELETE", {{"If-Match", first}}},
  };
  for (const Case& c : cases) {
    const HttpResponse before = Send("GET", "/api/v1/tables/evening");
    const HttpResponse answer = c.method == "PUT"
                                    ? Put("evening", Led(3), c.conditions)
                                    : Send("DELETE", "/api/v1/tables/evening", c.conditions);
    EXPECT_EQ(answer.status, 412) << c.method << " " << c.conditions[0].second;
    EXPECT_EQ(Send("GET", "/api/v1/tables/evening").body, before.body);
  }
  // "If-Match: *" demands an existing table, so this PUT must not create one, as the 404 confirms.
  // The opposite condition then lets the same PUT through.
  EXPECT_EQ(Put("other", Led(1), {{"If-Match", "*"}}).status, 412);
  EXPECT_EQ(Send("GET", "/api/v1/tables/other").status, 404);
  EXPECT_EQ(Put("other", Led(1), {{"If-None-Match", "*"}}).status, 201);
}

TEST_F(TableRoutesTest, DeleteRemovesTheTableOnce) {
  const std::string tag = ETag(Put("evening", Led(1)));
  EXPECT_EQ(Send("DELETE", "/api/v1/tables/evening", {{"If-Match", tag}}).status, 204);
  EXPECT_EQ(Send("DELETE", "/api/v1/tables/evening").status, 404);
  EXPECT_EQ(Send("GET", "/api/v1/tables/evening").status, 404);
}

TEST_F(TableRoutesTest, ListsNamesDigestsAndTimesInUtc) {
  // Stored as b, then a, so that a list in the order of storing would differ from the expected
  // order by name.
  Put("b", Led(1));
  Put("a", Led(2));
  const HttpResponse list = Send("GET", "/api/v1/tables");
  EXPECT_EQ(list.status, 200);
  EXPECT_EQ(list.Header("Content-Type"), "application/json");
  const nlohmann::json tables = nlohmann::json::parse(list.body)["tables"];
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0]["name"], "a");
  EXPECT_EQ(tables[1]["name"], "b");
  EXPECT_EQ("\"" + tables[0]["digest"].get<std::string>() + "\"",
            ETag(Send("GET", "/api/v1/tables/a")));
  // RFC 3339 in UTC: each 9 of the shape a digit, the rest as written.
  const std::string shape = "9999-99-99T99:99:99Z";
  const std::string modified = tables[0]["modified"].get<std::string>();
  // The form of std::equal with both ends also compares lengths, so fractional seconds or a
  // numeric offset would fail.
  EXPECT_TRUE(std::equal(
      shape.begin(), shape.end(), modified.begin(), modified.end(),
      [](char want, char got) { return want == '9' ? got >= '0' && got <= '9' : got == want; }))
      << modified;
}

TEST_F(TableRoutesTest, RefusesBadNamesBadBodiesAndMoreTablesThanItKeeps) {
  // The escapes keep each name in one path segment. They are decoded after the path is split, so
  // "a/b" and ".." reach the table route and get 400 for the name, not 404 for the path.
  for (const char* name : {".hidden", "a%20b", "a%2Fb", "%2E%2E"}) {
    for (const char* method : {"GET", "PUT", "DELETE"}) {
      // `method` is a char pointer; the std::string makes this a comparison of text, not of
      // addresses.
      const HttpResponse answer = method == std::string("PUT")
                                      ? Put(name, Led(1))
                                      : Send(method, std::string("/api/v1/tables/") + name);
      EXPECT_EQ(answer.status, 400) << method << " " << name;
      EXPECT_EQ(nlohmann::json::parse(answer.body)["field"], "name");
    }
  }
  EXPECT_EQ(Send("PUT", "/api/v1/tables/x", {{"Content-Type", "text/plain"}}, "hi").status, 415);
  EXPECT_EQ(Put("x", "Row:09").status, 422);
  EXPECT_EQ(Send("GET", "/api/v1/tables", {}).status, 200);

  // The three PUTs succeed only if the refused ones to x took no place in the store. The fourth
  // name is then one too many.
  for (const char* name : {"one", "two", "three"}) ASSERT_EQ(Put(name, Led(1)).status, 201);
  const HttpResponse full = Put("four", Led(1));
  EXPECT_EQ(full.status, 507);
  EXPECT_NE(full.body.find("3 tables"), std::string::npos) << full.body;
  // Replacing one is still taken.
  EXPECT_EQ(Put("two", Led(2)).status, 200);
  // Neither refused body left a table behind under x.
  EXPECT_EQ(Send("GET", "/api/v1/tables/x").status, 404);
}

TEST_F(TableRoutesTest, GetAnswers406ForAnAcceptItCannotMeet) {
  Put("evening", Led(1));
  // The table exists, so the 406 is about the format alone: image/png is neither JSON nor .led.
  EXPECT_EQ(Send("GET", "/api/v1/tables/evening", {{"Accept", "image/png"}}).status, 406);
}

}  // namespace
}  // namespace rotalux
