/*
 * Checks the steps between HTTP messages and tables: reading a body by its Content-Type, answering
 * with a table and its digest, choosing a format from Accept and evaluating If-Match and
 * If-None-Match. The table tests build .led text in memory and take the expected MessageFile from
 * ParseMessageFile. ReadTableBody and ChooseTableFormat return either a result or a Problem, so
 * the tests settle which one they hold before reading it. Two tests also run the command line on
 * the same bytes, to tie the digest and a warning to its output.
 */
#include "service/api/table_body.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "files/message_file_parser.h"
#include "service/api/entity_tags.h"
#include "service/api/media_type.h"
#include "support/cli_run.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

// Lights every third column starting with the first: 127 gives "127,0,0,127,0,0," and so on, with
// a comma after the last value too.
std::string ImageLine(int lit) {
  std::string line;
  for (int c = 0; c < kColumns; ++c) line += (c % 3 == 0 ? std::to_string(lit) : "0") + ",";
  return line;
}

// Two lines with texts, effects and pictures of their own.
std::string TwoLineLed() {
  return CrLfLines({"Row:02Eng:0", "05HELLO120", "03FAN312", ImageLine(127), ImageLine(65),
                    BlankImageLine(), BlankImageLine(), BlankImageLine(), BlankImageLine(),
                    BlankImageLine(), BlankImageLine()});
}

// The method and path are fixed because the functions under test are called directly, without a
// router.
HttpRequest WithHeaders(std::vector<HeaderField> headers, std::string body = {}) {
  return {"PUT", "/api/v1/tables/x", std::move(headers), std::move(body), "127.0.0.1", "http", ""};
}

// Renders the problem as a response and parses that, so the tests see the members a client would
// get. With a TableBody the failure is recorded and null returned, because std::get would throw on
// the wrong alternative.
nlohmann::json ProblemBody(const std::variant<TableBody, Problem>& read) {
  EXPECT_TRUE(std::holds_alternative<Problem>(read));
  if (!std::holds_alternative<Problem>(read)) return {};
  return nlohmann::json::parse(ProblemResponse(std::get<Problem>(read)).body);
}

TEST(TableBody, ReadsLedBytesUnderEachTypeThatNamesThem) {
  const MessageFile expected = *ParseMessageFile(TwoLineLed()).file;
  // The last type differs in case, has a space before the semicolon and carries a parameter, and
  // still has to name the same format.
  for (const char* type : {"application/vnd.rotalux.led", "application/octet-stream",
                           "Application/Vnd.Rotalux.LED ; charset=gbk"}) {
    // The field name is lower case here and capitalised in other tests; the lookup has to accept
    // both.
    const auto read = ReadTableBody(WithHeaders({{"content-type", type}}, TwoLineLed()));
    ASSERT_TRUE(std::holds_alternative<TableBody>(read)) << type;
    EXPECT_EQ(std::get<TableBody>(read).file, expected) << type;
  }
}

// JSON and .led carry the same table: the answer in one format read back in
// the other gives it again, with the same digest.
TEST(TableBody, ReadsTheTableDocumentAsTheLedFileItMatches) {
  const MessageFile expected = *ParseMessageFile(TwoLineLed()).file;
  const HttpResponse json = TableResponse(expected, TableFormat::Json);
  EXPECT_EQ(json.Header("Content-Type"), "application/json");
  EXPECT_EQ(json.Header("ETag"), TableResponse(expected, TableFormat::Led).Header("ETag"));
  const auto read =
      ReadTableBody(WithHeaders({{"Content-Type", "application/json; charset=utf-8"}}, json.body));
  ASSERT_TRUE(std::holds_alternative<TableBody>(read)) << json.body;
  EXPECT_EQ(std::get<TableBody>(read).file, expected);
}

TEST(TableBody, JsonThatDoesNotParseIs400AndADocumentTheTableCannotTake422) {
  const std::vector<HeaderField> json{{"Content-Type", "application/json"}};
  // The text breaks off after the colon, so it fails as JSON and gives 400. The next body is valid
  // JSON with a format the reader does not take, which gives 422 and names the field.
  const nlohmann::json unreadable = ProblemBody(ReadTableBody(WithHeaders(json, "{\"format\":")));
  EXPECT_EQ(unreadable["status"], 400);
  EXPECT_EQ(unreadable["type"], ProblemType(ProblemKind::UnreadableJson));
  const nlohmann::json notATable =
      ProblemBody(ReadTableBody(WithHeaders(json, R"({"format":"rotalux-table/9"})")));
  EXPECT_EQ(notATable["status"], 422);
  EXPECT_EQ(notATable["field"], "format");
}

// A document's texts are refused as the window words them, not with the
// command line's remedies: the problem's detail is what the page shows.
TEST(TableBody, ADocumentsTextIsRefusedInTheWindowsWords) {
  const std::vector<HeaderField> json{{"Content-Type", "application/json"}};
  const struct {
    std::string document;
    nlohmann::json members;
  } cases[] = {
      {R"({"format":"rotalux-table/1","lines":[{"text":"A文"}]})",
       {{"detail",
         "The character input does not meet the requirement! row 1, character 2: \"文\" "
         "(U+6587) is not a character of English mode; 中文 mode draws it"},
        {"line", 1},
        {"field", "text"},
        {"character", "文"},
        {"position", 2}}},
      {R"({"format":"rotalux-table/1","mode":"cn","lines":[{},{"text":"一二三四五六七八九十百千万"}]})",
       {{"detail",
         "row 2 takes 169 columns of the 156 a row has, 13 for a pictogram or a character above "
         "U+0100 and 6 for an ASCII character: 中文最多12个汉字"},
        {"line", 2},
        {"field", "text"}}},
  };
  for (const auto& c : cases) {
    const nlohmann::json problem = ProblemBody(ReadTableBody(WithHeaders(json, c.document)));
    EXPECT_EQ(problem["status"], 422) << c.document;
    for (const auto& [key, value] : c.members.items()) {
      EXPECT_EQ(problem[key], value) << c.document << " " << key;
    }
  }
}

TEST(TableBody, RefusesABodyOfAnotherTypeOrNone) {
  // An absent Content-Type and an empty one are separate cases, hence the optional. The "+zip"
  // type begins with the accepted name, so it shows that a matching prefix is not enough.
  for (const std::optional<std::string>& type :
       {std::optional<std::string>(), std::optional<std::string>("text/plain"),
        std::optional<std::string>("application/vnd.rotalux.led+zip"),
        std::optional<std::string>("")}) {
    std::vector<HeaderField> headers;
    if (type) headers.emplace_back("Content-Type", *type);
    const nlohmann::json problem = ProblemBody(ReadTableBody(WithHeaders(headers, TwoLineLed())));
    EXPECT_EQ(problem["status"], 415) << type.value_or("(none)");
    // The refusal has to tell the client a type that would be taken.
    EXPECT_NE(problem["detail"].get<std::string>().find("application/vnd.rotalux.led"),
              std::string::npos);
  }
}

TEST(TableBody, ALedFileTheTableCannotTakeNamesItsLine) {
  const std::vector<HeaderField> led{{"Content-Type", "application/vnd.rotalux.led"}};
  std::string badImage = TwoLineLed();
  // The first "127," is the first value of the first picture. The replacement has the same length,
  // so nothing else in the file shifts and that value alone is unreadable.
  badImage.replace(badImage.find("127,"), 4, "x27,");
  const nlohmann::json atLine = ProblemBody(ReadTableBody(WithHeaders(led, badImage)));
  EXPECT_EQ(atLine["status"], 422);
  EXPECT_EQ(atLine["type"], ProblemType(ProblemKind::NotATable));
  EXPECT_EQ(atLine["line"], 4);

  const nlohmann::json empty = ProblemBody(ReadTableBody(WithHeaders(led, "")));
  EXPECT_EQ(empty["status"], 422);
  // An empty body has no line to point at, so the member is left out.
  EXPECT_FALSE(empty.contains("line"));

  // The padding alone is as long as the limit, so together with the table the body exceeds it and
  // is refused for its size with 413, not as a bad table with 422.
  const nlohmann::json large = ProblemBody(
      ReadTableBody(WithHeaders(led, TwoLineLed() + std::string(kMaxMessageFileBytes, ' '))));
  EXPECT_EQ(large["status"], 413);
}

TEST(TableBody, AnswersTheTableWithItsDigestAsETag) {
  const MessageFile file = *ParseMessageFile(TwoLineLed()).file;
  // The third argument becomes the status of the answer.
  const HttpResponse answer = TableResponse(file, TableFormat::Led, 201);
  EXPECT_EQ(answer.status, 201);
  EXPECT_EQ(answer.Header("Content-Type"), "application/vnd.rotalux.led");
  EXPECT_EQ(answer.Header("ETag"), "\"" + TableDigest(file) + "\"");
  // Compares an optional with a plain value: a body that did not parse would be an empty optional
  // and count as unequal.
  EXPECT_EQ(ParseMessageFile(answer.body).file, file);
}

// The digest names the table by the bytes the fan receives, whoever makes
// them: the command line's download image gives the same.
TEST(TableBody, TheDigestIsThatOfTheCommandLinesDownloadImage) {
  QTemporaryDir dir;
  const std::string led = dir.filePath("two.led").toStdString();
  const std::string image = dir.filePath("two.bin").toStdString();
  QFile file(QString::fromStdString(led));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(TwoLineLed().data(), static_cast<qint64>(TwoLineLed().size()));
  // Closing writes out what is still buffered; the command line reads the file while this object
  // is alive and would otherwise find it incomplete.
  file.close();
  const CliRun run = RunCliBytes({"image", led, "-o", image});
  ASSERT_EQ(run.status, 0) << run.err;
  QFile written(QString::fromStdString(image));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The digest is the SHA-256 of the download image in lower-case hex, not a hash of the .led text
  // itself.
  EXPECT_EQ(TableDigest(*ParseMessageFile(TwoLineLed()).file),
            QCryptographicHash::hash(written.readAll(), QCryptographicHash::Sha256)
                .toHex()
                .toStdString());
}

// A .led file's texts are warned of as every command that reads one warns:
// "中" in English mode is drawn as "-", and the file's pictures go as they are.
TEST(TableBody, ALedFileWithATextTheModeDrawsAsAnotherIsReadWithTheCommandLinesWarning) {
  // \xD6\xD0 is "中" in GBK. The leading 02 counts characters, not bytes: "A" and "中" take three
  // bytes. The literal is split before "000" because a hex escape takes in every hex digit that
  // follows, so the zeros would become part of \xD0.
  const std::string led =
      CrLfLines({"Row:01Eng:1",
                 "02A\xD6\xD0"
                 "000",
                 ImageLine(1), BlankImageLine(), BlankImageLine(), BlankImageLine(),
                 BlankImageLine(), BlankImageLine(), BlankImageLine(), BlankImageLine()});
  const auto read =
      ReadTableBody(WithHeaders({{"Content-Type", "application/vnd.rotalux.led"}}, led));
  ASSERT_TRUE(std::holds_alternative<TableBody>(read));
  const std::vector<std::string>& warnings = std::get<TableBody>(read).warnings;
  // Asserted, because warnings[0] is read below.
  ASSERT_EQ(warnings.size(), 1u);

  QTemporaryDir dir;
  const std::string path = dir.filePath("cn.led").toStdString();
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(led.data(), static_cast<qint64>(led.size()));
  file.close();
  const CliRun run = RunCliBytes({"image", path, "-o", dir.filePath("cn.bin").toStdString()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The command line puts its name, the command and the path in front; the rest has to be the
  // service's warning word for word, so that warning holds no path.
  EXPECT_EQ(run.err, "rotalux-cli: image: warning: " + path + ": " + warnings[0] + "\n");
}

TEST(TableFormat, AcceptChoosesTheFormatOrNone) {
  struct Case {
    std::optional<std::string> accept;
    std::optional<TableFormat> format;
  };
  // No Accept field, or a wildcard, gives JSON. A type without q counts as 1, so .led beats JSON
  // at 0.5. A quality of 0 excludes a type, which leaves JSON for the wildcard beside it, and q=2
  // lies outside the range 0 to 1, so that entry offers nothing.
  const Case cases[] = {
      {std::nullopt, TableFormat::Json},
      {"application/vnd.rotalux.led", TableFormat::Led},
      {"*/*", TableFormat::Json},
      {"application/*;q=0.2", TableFormat::Json},
      {"application/json;q=0.5, application/vnd.rotalux.led", TableFormat::Led},
      {"application/json", TableFormat::Json},
      {"text/html", std::nullopt},
      {"application/vnd.rotalux.led;q=0", std::nullopt},
      {"*/*, application/vnd.rotalux.led;q=0", TableFormat::Json},
      {"application/json;q=0, application/vnd.rotalux.led;q=0", std::nullopt},
      {"application/vnd.rotalux.led;q=2", std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<HeaderField> headers;
    if (c.accept) headers.emplace_back("Accept", *c.accept);
    const auto chosen = ChooseTableFormat(WithHeaders(headers));
    if (c.format) {
      ASSERT_TRUE(std::holds_alternative<TableFormat>(chosen)) << *c.accept;
      EXPECT_EQ(std::get<TableFormat>(chosen), *c.format) << c.accept.value_or("(none)");
    } else {
      ASSERT_TRUE(std::holds_alternative<Problem>(chosen)) << *c.accept;
      EXPECT_EQ(ProblemStatus(std::get<Problem>(chosen).kind), 406);
    }
  }
}

TEST(MediaType, ChoosesTheBestOfferedTypeByQualityAndSpecificity) {
  const std::vector<std::string_view> offered{"application/json", "image/png"};
  struct Case {
    std::string accept;
    std::optional<std::string_view> chosen;
  };
  const Case cases[] = {
      {"", "application/json"},
      {"image/png", "image/png"},
      {"image/*, application/json;q=0.5", "image/png"},
      {"*/*;q=0.1, image/png;q=0.1, application/json;q=0.2", "application/json"},
      {"IMAGE/PNG", "image/png"},
      {"*/*;q=0.5, application/json;q=0", "image/png"},
      {"text/*", std::nullopt},
      {"image/png;q=abc", std::nullopt},
      // Equal quality: the order offered decides.
      {"image/png, application/json", "application/json"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseMediaType(c.accept, offered), c.chosen) << c.accept;
  // Parameters and surrounding spaces are dropped and the name is lower-cased, so the result can
  // be compared with a plain string.
  EXPECT_EQ(MediaTypeOf(" Application/JSON ; charset=utf-8"), "application/json");
}

TEST(EntityTags, IfMatchAndIfNoneMatchCompareTagsAsTheyShould) {
  const std::string d = "0f3a";
  struct Case {
    std::optional<std::string> field;
    bool exists;
    bool ifMatch;
    bool ifNoneMatch;
  };
  // "*" asks only whether a table exists. A weak tag (W/) fails both conditions: If-Match needs a
  // strong match, while If-None-Match compares weakly and finds the tag equal. A comma inside
  // quotes does not split the list. A tag without quotes matches nothing, and the comparison is
  // case-sensitive, so "0F3A" is a different tag.
  const Case cases[] = {
      {std::nullopt, true, true, true},
      {std::nullopt, false, true, true},
      {"*", true, true, false},
      {"*", false, false, true},
      {"\"0f3a\"", true, true, false},
      {"\"0f3a\"", false, false, true},
      {"W/\"0f3a\"", true, false, false},
      {"\"beef\", \"0f3a\"", true, true, false},
      {"\"be,ef\",\"0f3a\"", true, true, false},
      {"\"beef\"", true, false, true},
      {"0f3a", true, false, true},
      {"\"0F3A\"", true, false, true},
  };
  for (const Case& c : cases) {
    // The views point into c.field and d, which both outlive the two calls.
    const std::optional<std::string_view> field =
        c.field ? std::optional<std::string_view>(*c.field) : std::nullopt;
    const std::optional<std::string_view> current =
        c.exists ? std::optional<std::string_view>(d) : std::nullopt;
    EXPECT_EQ(IfMatchHolds(field, current), c.ifMatch)
        << c.field.value_or("(none)") << " exists " << c.exists;
    EXPECT_EQ(IfNoneMatchHolds(field, current), c.ifNoneMatch)
        << c.field.value_or("(none)") << " exists " << c.exists;
  }
  EXPECT_EQ(EntityTag(d), "\"0f3a\"");
}

}  // namespace
}  // namespace rotalux
