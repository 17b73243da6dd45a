/*
 * Reads real folders into memory as the page and serves them through a router, checking which
 * files are taken, what each is typed as, why a folder is refused and how a tag spares a second
 * download. Each test writes its files first and reads afterwards, because the read takes a copy
 * that later changes on disk do not reach.
 */
#include "service/page/page_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "service/page/page_routes.h"

namespace rotalux {
namespace {

namespace fs = std::filesystem;

class PageFilesTest : public ::testing::Test {
 protected:
  fs::path Folder() const { return dir_.path().toStdString(); }

  // Creates missing parent folders and replaces a file of the same name. The stream is a
  // temporary, so the file is closed, and its bytes written, before the next statement reads the
  // folder.
  void Put(const std::string& name, const std::string& bytes) {
    const fs::path path = Folder() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Read returns either the page or a text saying what is wrong. A success becomes "(read)", so a
  // test that expects a fault fails with a clear message.
  std::string ReadFault() const {
    const auto read = PageFiles::Read(Folder());
    const std::string* fault = std::get_if<std::string>(&read);
    return fault ? *fault : "(read)";
  }

  QTemporaryDir dir_;
};

TEST_F(PageFilesTest, TheFolderIsReadOnceAndOnlyItsPlainFilesAreThePage) {
  Put("index.html", "<!doctype html>");
  Put("js/main.js", "export {};");
  Put("page.css", "body {}");
  Put(".hidden", "secret");
  Put(".git/config", "[core]");
  Put("a file.js", "spaced");
  Put("js/~backup.js", "tilde");
  auto read = PageFiles::Read(Folder());
  ASSERT_TRUE(std::holds_alternative<PageFiles>(read)) << std::get<std::string>(read);
  PageFiles& page = std::get<PageFiles>(read);

  std::vector<std::string> paths;
  for (const auto& [path, file] : page.Files()) paths.push_back(path);
  // Left out are names with a leading dot, files inside such a folder, and names with a space or a
  // tilde.
  EXPECT_EQ(paths, (std::vector<std::string>{"/index.html", "/js/main.js", "/page.css"}));
  ASSERT_TRUE(page.Find("/"));
  EXPECT_EQ(page.Find("/")->body, "<!doctype html>");
  EXPECT_EQ(page.Find("/js/main.js")->type, "text/javascript; charset=utf-8");
  EXPECT_FALSE(page.Find("/.hidden"));
  // The path is looked up as written, without resolving "..", so it finds nothing although
  // index.html is in the page.
  EXPECT_FALSE(page.Find("/js/../index.html"));

  // A file changed or added after the read is not seen.
  Put("js/main.js", "changed");
  Put("late.js", "late");
  EXPECT_EQ(page.Find("/js/main.js")->body, "export {};");
  EXPECT_FALSE(page.Find("/late.js"));
}

TEST_F(PageFilesTest, TypesFollowTheExtension) {
  const struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"page.css", "text/css; charset=utf-8"},
      {"icon.svg", "image/svg+xml"},
      {"kvr.ttf", "font/ttf"},
      {"keys.json", "application/json"},
      {"LICENSE", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(PageFileType(c.name), c.type) << c.name;
}

TEST_F(PageFilesTest, AFolderThatCannotBeThePageIsNamedWithWhatIsWrong) {
  EXPECT_EQ(ReadFault(), Folder().string() + ": holds no index.html");
  Put("index.html", "x");
  const fs::path large = Folder() / "large.png";
  std::ofstream(large).close();
  // Grows the empty file to one byte over the limit without writing any content.
  fs::resize_file(large, kMostPageFileBytes + 1);
  EXPECT_EQ(ReadFault(),
            large.string() + ": larger than " + std::to_string(kMostPageFileBytes) + " bytes");
  // Taken from std::get directly: had the read succeeded, this would throw and fail the test.
  const auto missing = PageFiles::Read(Folder() / "missing");
  EXPECT_EQ(std::get<std::string>(missing), (Folder() / "missing").string() + ": not a folder");
}

TEST_F(PageFilesTest, RoutesAnswerEachFileWithItsTagAndNotModifiedToARequestThatHasIt) {
  Put("index.html", "<!doctype html>");
  Put("js/main.js", "export {};");
  const auto read = PageFiles::Read(Folder());
  const PageFiles& page = std::get<PageFiles>(read);
  Router router;
  AddPageRoutes(router, page);
  const auto get = [&router](const std::string& method, const std::string& target,
                             std::optional<std::string> tag = {}) {
    HttpRequest request{method, target, {}, {}, "127.0.0.1"};
    if (tag) request.headers.emplace_back("If-None-Match", *tag);
    HttpResponse answer;
    // The page's routes answer before Handle returns, so the local variable can be captured by
    // reference.
    router.Handle(request, [&answer](HttpResponse response) { answer = std::move(response); });
    return answer;
  };

  const HttpResponse index = get("GET", "/");
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.body, "<!doctype html>");
  EXPECT_EQ(index.Header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(index.Header("Cache-Control"), "no-cache");
  const std::string tag = std::string(index.Header("ETag").value_or(""));
  EXPECT_EQ(tag, page.Find("/index.html")->tag);
  EXPECT_EQ(tag.size(), 66u);

  EXPECT_EQ(get("GET", "/index.html").body, "<!doctype html>");
  EXPECT_EQ(get("HEAD", "/js/main.js").status, 200);
  const HttpResponse again = get("GET", "/", tag);
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  // The tag belongs to index.html. Sent for another file it does not match, so that file is
  // answered in full.
  EXPECT_EQ(get("GET", "/js/main.js", tag).status, 200);
  EXPECT_EQ(get("GET", "/js/", {}).status, 404);
  // The encoded dots do not lead up to index.html; like the folder path above, this names no file
  // of the page.
  EXPECT_EQ(get("GET", "/js/%2e%2e/index.html", {}).status, 404);
  // The path is known but takes no PUT, hence 405 and not 404.
  EXPECT_EQ(get("PUT", "/index.html").status, 405);
}

}  // namespace
}  // namespace rotalux
