#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>

#include "files/file_commands.h"
#include "support/file_system.h"
#include "support/folder_state.h"
#include "support/main_window_fixture.h"
#include "support/table_snapshot.h"
#include "window_kit/qt_prompts.h"

namespace rotalux {
namespace {

// The main window with a folder to save into and open from.
class FileWindowTest : public MainWindowFixture {
 protected:
  std::string PathOf(const char* name) const { return dir.filePath(name).toStdString(); }
  std::map<std::string, std::string> Folder() const { return FolderState(dir.path()); }

  void Save(const std::string& chosen) {
    prompts.QueueFileName(chosen);
    Click("BtnSave");
  }

  void Open(const std::string& chosen) {
    prompts.QueueFileName(chosen);
    Click("BtnOpen");
  }

  // What opening the saved file must bring back; where the caret was and
  // whether the table was saved are no part of the file.
  TableSnapshot Contents() {
    TableSnapshot snapshot(form.Table());
    snapshot.currentLine = 0;
    snapshot.modified = false;
    return snapshot;
  }

  QTemporaryDir dir;
};

TEST_F(FileWindowTest, SaveThenOpenBringsBackTextsEffectsPicturesModeAndRowsInUse) {
  QTest::keyClicks(Edit(1), "HI");
  QTest::keyClicks(Edit(2), "Rotalux 1.1");
  QTest::keyClicks(Edit(3), "x");
  Find<QComboBox>("CBA1")->setCurrentIndex(5);
  Find<QComboBox>("CBB2")->setCurrentIndex(3);
  Find<QComboBox>("CBC3")->setCurrentIndex(2);
  // A picture accepted in the editor for line 3, which has no text.
  MessageTable& table = form.Table();
  for (int column = 0; column < kColumns; column += 3) table.ColumnImages[3][column] = 0x55;
  table.RowsInUse = 4;
  table.EnableRow(4);
  const TableSnapshot saved = Contents();

  Save(PathOf("table"));
  EXPECT_FALSE(table.Modified);
  Click("BtnClear");
  ASSERT_EQ(table.CountUsedLines(), 0);
  Open(PathOf("table.led"));

  EXPECT_EQ(Contents(), saved);
  EXPECT_EQ(Edit(2)->text(), "Rotalux 1.1");
  EXPECT_EQ(Find<QComboBox>("CBB2")->currentText(), "From middle to two nearby    ");
  EXPECT_EQ(table.ColumnImages[1], Rendered("Rotalux 1.1"));
  EXPECT_FALSE(table.Modified);
  EXPECT_EQ(form.OpenedFileName(), PathOf("table.led"));
  EXPECT_TRUE(prompts.History().empty());
  ASSERT_EQ(prompts.Dialogs().size(), 2u);
  EXPECT_EQ(prompts.Dialogs()[1].filter, kMessageFileFilter);
}

TEST_F(FileWindowTest, ChineseTextIsWrittenInCodePage936AndOpensInChinese) {
  Click("BtnCn");
  Commit(Edit(1), QStringLiteral("中文字"));
  Find<QComboBox>("CBC1")->setCurrentIndex(1);
  const ColumnImage image = form.Table().ColumnImages[0];
  Save(PathOf("cn.txt"));

  const std::string bytes = testing::FileBytes(PathOf("cn.led"));
  EXPECT_EQ(bytes.substr(0, 26),
            "Row:01Eng:0\r\n03\xD6\xD0\xCE\xC4\xD7\xD6"
            "001\r\n");

  Click("BtnEng");
  ASSERT_EQ(form.Table().Mode, LanguageMode::English);
  Open(PathOf("cn.led"));
  EXPECT_EQ(form.Table().Mode, LanguageMode::Chinese);
  EXPECT_EQ(Find<QPushButton>("BtnSave")->text(), "保存   ");
  EXPECT_EQ(Find<QComboBox>("CBC1")->currentText(), "顺时针转    ");
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("中文字"));
  EXPECT_EQ(form.Table().ColumnImages[0], image);
  EXPECT_TRUE(prompts.History().empty());
}

// How a save that the user asked for can end without a file.
struct UnsavedCase {
  const char* what;
  const char* chosen;  // in the folder; nullptr cancels the dialog
  bool asksToReplace;  // and the answer is No
};
const UnsavedCase kUnsavedCases[] = {
    {"dialog cancelled", nullptr, false},
    {"replacing declined", "old", true},
    {"write failed", "plain/note", false},
};

class FileWindowWithUnsavedTableTest : public FileWindowTest {
 protected:
  FileWindowWithUnsavedTableTest() {
    testing::PutFile(PathOf("old.led"), "old");
    testing::PutFile(PathOf("plain"), "keep");
    QTest::keyClicks(Edit(1), "AB");
    QTest::keyClicks(Edit(2), "C");
  }

  // Answers Yes to "You want to save the data?", then as the case says.
  void SaveWithoutAFile(const UnsavedCase& c) {
    prompts.QueueAnswer(true);
    prompts.QueueFileName(c.chosen ? std::optional(PathOf(c.chosen)) : std::nullopt);
    if (c.asksToReplace) prompts.QueueAnswer(false);
  }
};

TEST_F(FileWindowWithUnsavedTableTest, WindowStaysOpenUntilTheTableIsSavedOrGivenUp) {
  const auto folder = Folder();
  const TableSnapshot table(form.Table());
  for (const UnsavedCase& c : kUnsavedCases) {
    SaveWithoutAFile(c);
    EXPECT_FALSE(form.close()) << c.what;
    EXPECT_TRUE(form.isVisible()) << c.what;
    EXPECT_EQ(TableSnapshot(form.Table()), table) << c.what;
    EXPECT_EQ(Folder(), folder) << c.what;
  }
  const std::string failure = PathOf("plain/note.led") + ": cannot be written: ";
  EXPECT_EQ(prompts.History().back().text.rfind(failure, 0), 0u);
  EXPECT_TRUE(prompts.History().back().error);

  prompts.QueueAnswer(true);
  prompts.QueueFileName(PathOf("saved"));
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(testing::FileBytes(PathOf("saved.led")).substr(0, 22), "Row:02Eng:1\r\n02AB000\r\n");
}

// As on a full disk: the write fails partway, here at a file-size limit.
TEST_F(FileWindowWithUnsavedTableTest, SaveThatRunsOutOfSpaceKeepsTheOldFileAndTheWindowOpen) {
  const auto folder = Folder();
  {
    const testing::FileSizeLimit limit(100);
    prompts.QueueAnswer(true);
    prompts.QueueFileName(PathOf("old"));
    prompts.QueueAnswer(true);
    EXPECT_FALSE(form.close());
  }
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(prompts.History().back().error);
  EXPECT_EQ(prompts.History().back().text,
            PathOf("old.led") + ": cannot be written: File too large");
  EXPECT_TRUE(form.Table().Modified);
  EXPECT_EQ(Folder(), folder);

  prompts.QueueAnswer(false);
  EXPECT_TRUE(form.close()) << "the question is asked again";
}

TEST_F(FileWindowWithUnsavedTableTest, NoGivesTheTableUpAndCloses) {
  prompts.QueueAnswer(false);
  EXPECT_TRUE(form.close());
  EXPECT_EQ(prompts.QuestionCount(), 1);
  EXPECT_TRUE(prompts.Dialogs().empty());
}

TEST_F(FileWindowWithUnsavedTableTest, SaveCancelledFromTheButtonStillAsksOnClosing) {
  Save(PathOf("plain/note"));
  prompts.QueueFileName(std::nullopt);
  Click("BtnSave");
  ASSERT_TRUE(form.Table().Modified);
  prompts.QueueAnswer(false);
  form.close();
  EXPECT_EQ(prompts.QuestionCount(), 1);
  EXPECT_EQ(prompts.History().back().text, "You want to save the data?");
}

TEST_F(FileWindowWithUnsavedTableTest, LanguageStaysUntilTheTableIsSavedOrGivenUp) {
  const auto folder = Folder();
  TableSnapshot table(form.Table());
  // The switch goes to row 1 before it asks.
  table.currentLine = 0;
  for (const UnsavedCase& c : kUnsavedCases) {
    SaveWithoutAFile(c);
    Click("BtnCn");
    EXPECT_EQ(form.Table().Mode, LanguageMode::English) << c.what;
    EXPECT_EQ(Find<QPushButton>("BtnSave")->text(), "Save    ") << c.what;
    EXPECT_EQ(Edit(1)->text(), "AB") << c.what;
    EXPECT_EQ(TableSnapshot(form.Table()), table) << c.what;
    EXPECT_EQ(Folder(), folder) << c.what;
  }

  prompts.QueueAnswer(false);
  Click("BtnCn");
  EXPECT_EQ(form.Table().Mode, LanguageMode::Chinese);
  EXPECT_EQ(Edit(1)->text(), "");
}

TEST_F(FileWindowWithUnsavedTableTest, SavingBeforeASwitchWritesTheOldLanguage) {
  prompts.QueueAnswer(true);
  prompts.QueueFileName(PathOf("english"));
  Click("BtnCn");
  EXPECT_EQ(form.Table().Mode, LanguageMode::Chinese);
  EXPECT_EQ(testing::FileBytes(PathOf("english.led")).substr(0, 13), "Row:02Eng:1\r\n");
}

TEST_F(FileWindowWithUnsavedTableTest, OpeningReplacesAChangedTableWithoutAsking) {
  testing::PutFile(PathOf("file.led"), CrLfLines({"Row:01Eng:0", "02HI120"}) +
                                           CrLfLines(std::vector(8, BlankImageLine())));
  Open(PathOf("file.led"));
  EXPECT_EQ(prompts.QuestionCount(), 0);
  EXPECT_EQ(form.Table().Mode, LanguageMode::Chinese);
  EXPECT_EQ(Edit(1)->text(), "HI");
  EXPECT_EQ(Edit(2)->text(), "");
  EXPECT_EQ(form.Table().RowsInUse, 1);
  EXPECT_FALSE(form.Table().Modified);
}

TEST_F(FileWindowWithUnsavedTableTest, FileThatCannotBeReadIsReportedAndChangesNothing) {
  testing::PutFile(PathOf("short.led"), CrLfLines({"Row:01Eng:0", "02HI120"}));
  testing::PutFile(PathOf("empty.led"), "");
  const TableSnapshot table(form.Table());
  const std::pair<const char*, std::string> cases[] = {
      {"short.led", PathOf("short.led") + ": line 3: "},
      {"empty.led", PathOf("empty.led") + " error!"},
  };
  for (const auto& [name, message] : cases) {
    prompts.ClearHistory();
    Open(PathOf(name));
    ASSERT_EQ(prompts.History().size(), 1u) << name;
    EXPECT_TRUE(prompts.History()[0].error) << name;
    EXPECT_EQ(prompts.History()[0].text.rfind(message, 0), 0u) << prompts.History()[0].text;
    EXPECT_EQ(TableSnapshot(form.Table()), table) << name;
    EXPECT_EQ(Find<QPushButton>("BtnSave")->text(), "Save    ") << name;
  }
}

TEST_F(FileWindowWithUnsavedTableTest, OpeningAMissingFileOrCancellingDoesNothingAndShowsNothing) {
  const TableSnapshot table(form.Table());
  Open(PathOf("missing.led"));
  prompts.QueueFileName(std::nullopt);
  Click("BtnOpen");
  EXPECT_EQ(prompts.Dialogs().size(), 2u);
  EXPECT_TRUE(prompts.History().empty());
  EXPECT_EQ(TableSnapshot(form.Table()), table);
  EXPECT_EQ(form.OpenedFileName(), "");
}

// A file named on the command line goes the way of a file chosen in Open.
TEST_F(FileWindowTest, FileGivenAtStartOpensAsOpenDoesAndABadOneGetsTheSameBox) {
  QTest::keyClicks(Edit(1), "HI");
  const TableSnapshot saved = Contents();
  Save(PathOf("good"));
  Click("BtnClear");
  form.OpenFile(PathOf("good.led"));
  EXPECT_EQ(Contents(), saved);
  EXPECT_EQ(form.OpenedFileName(), PathOf("good.led"));
  EXPECT_FALSE(form.Table().Modified);
  EXPECT_TRUE(prompts.History().empty());

  testing::PutFile(PathOf("short.led"), CrLfLines({"Row:01Eng:0", "02HI120"}));
  Open(PathOf("short.led"));
  ASSERT_EQ(prompts.History().size(), 1u);
  const ScriptedPrompts::Shown fromOpen = prompts.History()[0];
  prompts.ClearHistory();
  form.OpenFile(PathOf("short.led"));
  ASSERT_EQ(prompts.History().size(), 1u);
  EXPECT_TRUE(prompts.History()[0].error);
  EXPECT_EQ(prompts.History()[0].text, fromOpen.text);
  EXPECT_EQ(Contents(), saved);

  // The Open dialog offers only files that exist; a name typed on the
  // command line may not, and is reported instead of opening nothing.
  prompts.ClearHistory();
  form.OpenFile(PathOf("missing.led"));
  ASSERT_EQ(prompts.History().size(), 1u);
  EXPECT_TRUE(prompts.History()[0].error);
  EXPECT_EQ(prompts.History()[0].text.rfind(PathOf("missing.led") + ": cannot be opened: ", 0), 0u)
      << prompts.History()[0].text;
  EXPECT_EQ(Contents(), saved);
}

TEST(FileDialogFilter, QtDialogShowsOnlyLedFilesUnderTheDescription) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(QtNameFilter(kMessageFileFilter));
  EXPECT_EQ(dialog.nameFilters(), QStringList{"*.led(LED Files) (*.led)"});
  auto* model = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->nameFilters(), QStringList{"*.led"});
}

}  // namespace
}  // namespace rotalux
