/*
 * Sends requests straight into a Router holding the preview and picture routes and compares the
 * answers with what the command line makes of the same input. The fixture keeps the render jobs
 * the routes hand over, and its Post runs them and returns the one answer. Files for the command
 * line go through a temporary directory that belongs to one test. Refusals are checked by status
 * and, where a case names them, by members of the JSON problem body.
 */
#include "service/api/render_routes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <nlohmann/json.hpp>

#include "files/message_file_parser.h"
#include "support/cli_run.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

// Tables the preview draws differently: an English line with a picture and
// effects, and two Chinese lines.
std::string LedWithPictures(const std::string& header, const std::vector<std::string>& rows) {
  std::vector<std::string> lines{header};
  lines.insert(lines.end(), rows.begin(), rows.end());
  for (int line = 0; line < kUsableLines; ++line) {
    std::string image;
    for (int c = 0; c < kColumns; ++c) {
      image +=
          std::to_string(line < static_cast<int>(rows.size()) ? (c * 37 + line) % 4096 : 0) + ",";
    }
    lines.push_back(image);
  }
  return CrLfLines(lines);
}

// A file that does not open marks the test as failed but does not stop it; the read then gives an
// empty string.
std::string ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return file.readAll().toStdString();
}

// Renders wait in a queue until the test runs them, as a worker thread
// would finish them later; the answer comes only then.
class RenderRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Binds the render and its responder into one job without parameters, so running the job both
    // renders and answers. Both are moved in because the job outlives this call.
    AddRenderRoutes(router_, [this](std::function<HttpResponse()> render, Responder respond) {
      pending_.push_back(
          [render = std::move(render), respond = std::move(respond)] { respond(render()); });
    });
  }

  // Drives a request to its end. A refusal may answer inside Handle and leave the queue empty, so
  // the loop is skipped; a queued render must not have answered yet. The responder writes to
  // locals by reference, so the queue has to be drained before this returns.
  HttpResponse Post(const std::string& target, std::string body,
                    std::vector<HeaderField> headers = {}) {
    int answers = 0;
    HttpResponse answer;
    router_.Handle({"POST", target, std::move(headers), std::move(body), "127.0.0.1", "http", ""},
                   [&](HttpResponse response) {
                     ++answers;
                     answer = std::move(response);
                   });
    while (!pending_.empty()) {
      EXPECT_EQ(answers, 0) << "answered before the render ran";
      // The job runs while still in the queue and is removed afterwards: popping first would
      // destroy the function being called.
      pending_.front()();
      pending_.pop_front();
    }
    EXPECT_EQ(answers, 1) << target;
    return answer;
  }

  HttpResponse PostLed(const std::string& target, const std::string& led) {
    return Post(target, led, {{"Content-Type", "application/vnd.rotalux.led"}});
  }

  // The file is closed when `file` goes out of scope, so the bytes are on disk before a command
  // line run opens the returned path.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  QTemporaryDir dir_;
  Router router_;
  std::deque<std::function<void()>> pending_;
};

TEST_F(RenderRoutesTest, PreviewIsByteForByteTheCommandLines) {
  // `query` and `cliOptions` must ask for the same picture in the two notations, or the byte
  // comparison means nothing.
  struct Case {
    std::string query;
    std::vector<std::string> cliOptions;
    std::string type;
  };
  const Case cases[] = {
      {"", {}, "image/png"},
      {"?tick=57&size=64", {"--tick", "57", "--size", "64"}, "image/png"},
      {"?format=png&tick=0", {"--tick", "0"}, "image/png"},
      {"?format=gif&size=32", {"--size", "32"}, "image/gif"},
      {"?format=gif&size=24&cycles=2", {"--size", "24", "--cycles", "2"}, "image/gif"},
  };
  const std::string tables[] = {
      LedWithPictures("Row:01Eng:0", {"02HI121"}),
      LedWithPictures("Row:02Eng:1", {"01A000", "01B232"}),
  };
  for (std::size_t t = 0; t < std::size(tables); ++t) {
    const std::string led = Write("table" + std::to_string(t) + ".led", tables[t]);
    for (const Case& c : cases) {
      // The command line gets no format option; the two kinds of output differ only in the
      // extension of the path. Cases of one type share a path, so a run replaces the file of the
      // one before.
      const std::string out =
          dir_.filePath(c.type == "image/gif" ? "out.gif" : "out.png").toStdString();
      std::vector<std::string> args{"preview", led, "-o", out};
      args.insert(args.end(), c.cliOptions.begin(), c.cliOptions.end());
      const CliRun run = RunCliBytes(args);
      // Stops here on a failed run, since ReadAll could otherwise pick up the picture an earlier
      // case left at the same path.
      ASSERT_EQ(run.status, 0) << run.err;
      const HttpResponse answer = PostLed("/api/v1/preview" + c.query, tables[t]);
      EXPECT_EQ(answer.status, 200) << answer.body;
      EXPECT_EQ(answer.Header("Content-Type"), c.type);
      // Compared inside EXPECT_TRUE so that a mismatch prints the table and query, not the binary
      // bodies.
      EXPECT_TRUE(answer.body == ReadAll(out)) << "table " << t << " " << c.query;
    }
  }
}

TEST_F(RenderRoutesTest, PreviewRefusesOptionsOutOfTheirRangesBeforeRendering) {
  const std::string led = LedWithPictures("Row:01Eng:0", {"02HI121"});
  struct Case {
    std::string query;
    std::string field;
  };
  // Sizes 15 and 2049 are refused, as are 0 and 101 cycles. A number must fill the whole value,
  // which rules out "64px", "1e3" and the empty size. The last two cases have plausible values but
  // the wrong format: tick does not go with gif, nor cycles with the default png.
  const Case cases[] = {
      {"?format=jpg", "format"},
      {"?size=15", "size"},
      {"?size=2049", "size"},
      {"?size=64px", "size"},
      {"?size=", "size"},
      {"?cycles=0", "cycles"},
      {"?format=gif&cycles=101", "cycles"},
      {"?tick=-1", "tick"},
      {"?tick=1e3", "tick"},
      {"?tick=99999999999", "tick"},
      {"?format=gif&tick=3", "tick"},
      {"?cycles=2", "cycles"},
  };
  for (const Case& c : cases) {
    const HttpResponse answer = PostLed("/api/v1/preview" + c.query, led);
    EXPECT_EQ(answer.status, 400) << c.query;
    EXPECT_EQ(nlohmann::json::parse(answer.body)["field"], c.field) << c.query;
  }
  EXPECT_EQ(Post("/api/v1/preview", led, {{"Content-Type", "image/png"}}).status, 415);
  // The type is right here, but the header announces a row that does not follow, so the content is
  // refused with 422 and not the type with 415.
  EXPECT_EQ(PostLed("/api/v1/preview", "Row:01Eng:0\r\n").status, 422);
}

// The columns are those the editor's import gives the line: the command
// line's `new --picture` stores them in the file it writes.
TEST_F(RenderRoutesTest, PicturesGiveTheColumnsOfTheEditorsImport) {
  const std::string arrow = ROTALUX_SOURCE_DIR "/tests/support/pictures/arrow.png";
  const std::string svg = Write(
      "ring.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">)"
                  R"(<circle cx="5" cy="5" r="4" fill="white"/><rect x="20" y="2" width="15" )"
                  R"(height="6" fill="#888"/></svg>)");
  struct Case {
    std::string picture;
    std::string query;
    std::vector<std::string> cliOptions;
  };
  // `invert=false` has to equal leaving the flag out, and `mode=en` is paired with no option, so
  // it also pins the command line's default mode.
  const Case cases[] = {
      {arrow, "", {}},
      {arrow,
       "?mode=cn&threshold=40&invert=true",
       {"--mode", "cn", "--threshold", "40", "--invert"}},
      {svg, "?mode=en", {}},
      {svg, "?mode=cn&invert=false", {"--mode", "cn"}},
  };
  for (const Case& c : cases) {
    const std::string led = dir_.filePath("picture.led").toStdString();
    // "1=" gives the picture to the first line, counted from 1; the comparison below finds it at
    // images[0].
    std::vector<std::string> args{"new", "-o", led, "--picture", "1=" + c.picture};
    args.insert(args.end(), c.cliOptions.begin(), c.cliOptions.end());
    args.push_back("");
    const CliRun run = RunCliBytes(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const MessageFile file = *ParseMessageFile(ReadAll(led)).file;

    // The SVG goes without a type, shown as XML by its bytes.
    const HttpResponse answer = Post("/api/v1/pictures" + c.query, ReadAll(c.picture));
    ASSERT_EQ(answer.status, 200) << answer.body;
    const nlohmann::json body = nlohmann::json::parse(answer.body);
    EXPECT_EQ(body["mode"], file.mode == LanguageMode::Chinese ? "cn" : "en");
    // Both sides become vectors of int, so the JSON numbers and the stored columns compare by
    // value.
    EXPECT_EQ(body["picture"].get<std::vector<int>>(),
              std::vector<int>(file.images[0].begin(), file.images[0].end()))
        << c.picture << c.query;
  }
}

TEST_F(RenderRoutesTest, PicturesRefuseWhatIsNoPictureAndOptionsOutOfRange) {
  const std::string png = ReadAll(ROTALUX_SOURCE_DIR "/tests/support/pictures/arrow.png");
  struct Case {
    std::string query;
    std::string body;
    std::vector<HeaderField> headers;
    int status;
    std::string type;
  };
  // The option cases send a good PNG, so only the option can be the cause. The same PNG declared
  // as SVG is refused, so a declared type is not overridden by the bytes. The 413 case is one byte
  // over the limit.
  const Case cases[] = {
      {"", "", {}, 422, "bad-picture"},
      {"", "not a picture at all", {}, 422, "bad-picture"},
      {"", png.substr(0, png.size() / 2), {}, 422, "bad-picture"},
      {"", "<svg", {}, 422, "bad-picture"},
      {"", png, {{"Content-Type", "image/svg+xml"}}, 422, "bad-picture"},
      {"", std::string(kMostPictureBodyBytes + 1, 'x'), {}, 413, "body-too-large"},
      {"?mode=de", png, {}, 400, "bad-parameter"},
      {"?threshold=256", png, {}, 400, "bad-parameter"},
      {"?invert=yes", png, {}, 400, "bad-parameter"},
  };
  for (const Case& c : cases) {
    const HttpResponse answer = Post("/api/v1/pictures" + c.query, c.body, c.headers);
    EXPECT_EQ(answer.status, c.status) << c.query << " " << c.body.size();
    const nlohmann::json problem = nlohmann::json::parse(answer.body);
    // Only the end of the type is compared, which leaves whatever precedes the problem's name
    // open.
    EXPECT_TRUE(problem["type"].get<std::string>().ends_with(c.type)) << problem;
    EXPECT_FALSE(problem["detail"].get<std::string>().empty());
  }
}

}  // namespace
}  // namespace rotalux
