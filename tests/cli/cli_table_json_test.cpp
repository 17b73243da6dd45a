// table and new --from-json as a user runs them: a message file turned into a
// table document and back is the file that opening and saving it writes, and
// new --from-json refuses and warns with new's own lines and exit statuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/file_system.h"
#include "support/odd_led_files.h"

namespace rotalux {
namespace {

using testing::FileBytes;
using testing::PutFile;
using testing::TemporaryDirectory;

// Each test gets a fixture of its own, and so a fresh directory. Within one test the files stay:
// every NewFromJson call overwrites table.json and aims at the same json.led, so what it wrote has
// to be compared before the next call.
class CliTableJson : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }

  // new --from-json of `document`, writing OUT.led.
  CliRun NewFromJson(const std::string& document) {
    // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and this
    // method returns a CliRun.
    EXPECT_TRUE(PutFile(Path("table.json"), document));
    return RunCliBytes({"new", "--from-json", Path("table.json"), "-o", Path("json.led")});
  }

  TemporaryDirectory dir_;
};

// Every .led file of the repository's tests, and the odd files.
std::vector<OddLedFile> EveryLedFile() {
  std::vector<OddLedFile> files = OddLedFiles();
  // The walk gives the files in no specified order, so nothing may depend on which file comes
  // when.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(ROTALUX_SOURCE_DIR "/tests")) {
    if (entry.path().extension() != ".led") continue;
    files.push_back({"", FileBytes(entry.path().string())});
  }
  return files;
}

TEST_F(CliTableJson, TableThenNewFromJsonEqualsSaveRoundtripForEveryLedFile) {
  int compared = 0;
  for (const OddLedFile& file : EveryLedFile()) {
    ASSERT_TRUE(PutFile(Path("in.led"), file.bytes));
    const CliRun saved = RunCliBytes({"save-roundtrip", Path("in.led"), Path("saved.led")});
    const CliRun table = RunCliBytes({"table", Path("in.led")});
    // The saving run decides the branch: a refused file has no saved.led of its own to compare
    // with, so only the status and the error text are held against each other.
    if (saved.status != 0) {
      // A file the reader refuses is refused with the same line.
      EXPECT_EQ(table.status, saved.status) << file.bytes;
      EXPECT_EQ(table.err, saved.err);
      continue;
    }
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(table.out.ends_with("}\n"));
    const CliRun made = NewFromJson(table.out);
    // Stops the test here, since json.led could otherwise still be the one from an earlier file.
    ASSERT_EQ(made.status, 0) << made.err << table.out;
    EXPECT_EQ(FileBytes(Path("json.led")), FileBytes(Path("saved.led"))) << table.out;
    ++compared;
  }
  // Keeps the loop from passing on nothing: every odd file's worth of round trips plus eight more
  // must have reached the byte comparison, so a walk that finds no files fails.
  EXPECT_GE(compared, static_cast<int>(OddLedFiles().size()) + 8);
}

TEST_F(CliTableJson, NewFromJsonRefusesAndWarnsAsNewDoesWithTheSameRows) {
  struct Case {
    std::vector<std::string> newArgs;  // after "new -o OUT.led"
    std::string lines;                 // the same rows in a document
  };
  // One character more than the 26 that an English row holds.
  const std::string longText(27, 'A');
  // Each pair describes the same rows in both notations, an empty argument standing beside {}. The
  // nine-row case is the exception: its texts differ from the nine empty objects, so it fits only
  // an outcome that does not depend on them.
  const std::vector<Case> cases = {
      {{"Hé"}, R"({"text":"Hé"})"},
      {{longText}, R"({"text":")" + longText + R"("})"},
      {{"A中"}, R"({"text":"A中"})"},
      {{"--mode", "cn", "中ḁ"}, R"({"text":"中ḁ"})"},
      {{"OK@1,2,0", "1", "2", "3", "4", "5", "6", "7", "8"}, R"({},{},{},{},{},{},{},{},{})"},
      {{"HI@2,5,1", "", "LO"},
       R"({"text":"HI","open":"sides-to-middle","close":"down-to-up","turn":"clockwise"},)"
       R"({},{"text":"LO"})"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"new", "-o", Path("rows.led")};
    args.insert(args.end(), c.newArgs.begin(), c.newArgs.end());
    const CliRun rows = RunCliBytes(args);
    // The mode is read from the first argument alone, and its value is taken to be cn, so a case
    // for Chinese mode has to begin with --mode cn.
    const bool chinese = c.newArgs[0] == "--mode";
    const CliRun json =
        NewFromJson(R"({"format":"rotalux-table/1","mode":")" + std::string(chinese ? "cn" : "en") +
                    R"(","lines":[)" + c.lines + "]}");
    EXPECT_EQ(json.status, rows.status) << c.lines;
    EXPECT_EQ(json.err, rows.err);
    if (rows.status == 0) {
      EXPECT_EQ(FileBytes(Path("json.led")), FileBytes(Path("rows.led")));
    }
  }
}

TEST_F(CliTableJson, ADocumentThatIsNotATableOrCannotBeReadIsRefusedOnOneLine) {
  const CliRun notJson = NewFromJson("{");
  EXPECT_EQ(notJson.status, 2);
  EXPECT_TRUE(notJson.err.starts_with("rotalux-cli: new: the document is not JSON: "))
      << notJson.err;
  // The first line break is also the last character, so there is exactly one line. An empty text
  // would pass this as well, both sides being npos, but the prefix check above rules that out.
  EXPECT_EQ(notJson.err.find('\n'), notJson.err.size() - 1);
  EXPECT_FALSE(std::filesystem::exists(Path("json.led")));

  const CliRun missing =
      RunCliBytes({"new", "--from-json", Path("none.json"), "-o", Path("x.led")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.starts_with("rotalux-cli: " + Path("none.json") + ": cannot be opened"))
      << missing.err;

  // table.json still holds the lone brace from the first run, yet the complaint is about HI: the
  // extra argument is reported ahead of the broken document.
  const CliRun withRows =
      RunCliBytes({"new", "--from-json", Path("table.json"), "-o", Path("x.led"), "HI"});
  EXPECT_EQ(withRows.status, 2);
  EXPECT_EQ(withRows.err, "rotalux-cli: new: unexpected argument 'HI'\n");

  const CliRun noFile = RunCliBytes({"table"});
  EXPECT_EQ(noFile.status, 2);
  EXPECT_EQ(noFile.err, "rotalux-cli: table: FILE.led is missing\n");
}

}  // namespace
}  // namespace rotalux
