/*
 * Exercises saving, opening and the question about unsaved changes, with scripted answers in place
 * of real dialogs. A save takes a chosen name, turns it into a .led target, asks before replacing
 * an existing file, writes, and clears Modified after success. Opening is split in two:
 * ChooseMessageFile yields a path or nothing, and OpenMessageFile fills the table or reports one
 * error. Answers are queued before a command runs, and the recorded dialogs and history are
 * inspected after it. A command that fails or is cancelled must leave the table, its Modified flag
 * and the folder as they were.
 */
#include "files/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include "files/message_file_writer.h"
#include "support/file_system.h"
#include "support/folder_state.h"
#include "support/scripted_prompts.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

constexpr char kReplaceQuestion[] = " Has existed!You want replace it?";

class FileCommandsTest : public ::testing::Test {
 protected:
  // Sets text, an effect, an enabled second row and a picture, so that losing one of them on the
  // way to a file and back can be noticed. Modified starts as true so that a test can see a save
  // clear it.
  FileCommandsTest() {
    table.Row(0).SetText(u"HI");
    table.Row(0).SetItemIndex(EffectList::Close, 4);
    table.EnableRow(1);
    table.ColumnImages[0][10] = 0x7F;
    table.RowsInUse = 1;
    table.Modified = true;
  }

  // The name passes through QString and comes out as UTF-8, so this cannot build a name of
  // arbitrary bytes.
  std::string PathOf(const char* name) const { return dir.filePath(name).toStdString(); }
  std::map<std::string, std::string> Folder() const { return FolderState(dir.path()); }

  QTemporaryDir dir;
  PlainMessageTable table;
  ScriptedPrompts prompts;
};

// What counts is the last dot after the last slash: c.d.txt becomes c.d.led, and the dots in
// dir.with.dots do not stop name from getting its extension.
TEST(MessageFileTarget, ReplacesOrAddsTheExtensionOfTheFileNamePartOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"note", "note.led"},
      {"a.txt", "a.led"},
      {"note.led", "note.led"},
      {"dir.with.dots/name", "dir.with.dots/name.led"},
      {"/home/u/a.b/c.d.txt", "/home/u/a.b/c.d.led"},
      {"/home/u/名字", "/home/u/名字.led"},
  };
  for (const auto& [chosen, target] : cases) EXPECT_EQ(MessageFileTarget(chosen), target) << chosen;
}

TEST_F(FileCommandsTest, SavingWritesTheTableUnderTheLedNameAndClearsModified) {
  prompts.QueueFileName(PathOf("note"));
  EXPECT_TRUE(SaveMessageTable(table, prompts));

  EXPECT_EQ(testing::FileBytes(PathOf("note.led")), MessageFileBytes(table));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"note.led"});
  ASSERT_EQ(prompts.Dialogs().size(), 1u);
  EXPECT_TRUE(prompts.Dialogs()[0].save);
  EXPECT_EQ(prompts.Dialogs()[0].filter, (FileFilter{"*.led(LED Files)", "*.led"}));
  // An empty history means neither a question nor a message: note.led did not exist before, so
  // there was nothing to ask.
  EXPECT_TRUE(prompts.History().empty());
  EXPECT_FALSE(table.Modified);
}

TEST_F(FileCommandsTest, ReplacingAnExistingFileAsksWithItsFullPathFirst) {
  testing::PutFile(PathOf("note.led"), "old");
  // The chosen name is note.txt but the file at risk is note.led, so the extension has to be
  // settled before looking for an existing file.
  prompts.QueueFileName(PathOf("note.txt"));
  prompts.QueueAnswer(true);
  EXPECT_TRUE(SaveMessageTable(table, prompts));

  ASSERT_EQ(prompts.QuestionCount(), 1);
  EXPECT_EQ(prompts.History()[0].text, PathOf("note.led") + kReplaceQuestion);
  EXPECT_EQ(prompts.History()[0].caption, "Warring");
  EXPECT_EQ(testing::FileBytes(PathOf("note.led")), MessageFileBytes(table));
  EXPECT_FALSE(table.Modified);
}

TEST_F(FileCommandsTest, CancelOrNoToReplacingWritesNothingAndKeepsModified) {
  testing::PutFile(PathOf("note.led"), "old");
  const auto before = Folder();
  struct Case {
    const char* what;
    std::optional<std::string> chosen;
  };
  const Case cases[] = {{"dialog cancelled", std::nullopt}, {"replacing declined", PathOf("note")}};
  for (const Case& c : cases) {
    prompts.QueueFileName(c.chosen);
    // Both cases queue the same No, so an answer the cancelled dialog leaves unused cannot change
    // the outcome of the second case.
    prompts.QueueAnswer(false);
    EXPECT_FALSE(SaveMessageTable(table, prompts)) << c.what;
    EXPECT_TRUE(table.Modified) << c.what;
    EXPECT_TRUE(table.ShouldAskToSave()) << c.what;
    EXPECT_EQ(Folder(), before) << c.what;
  }
  EXPECT_EQ(prompts.MessageCount(), 0);
}

TEST_F(FileCommandsTest, FailedWriteShowsFileAndReasonKeepsModifiedAndTouchesNothing) {
  // Not even root can create a file under a regular file, nor replace a folder by one.
  testing::PutFile(PathOf("plain"), "keep");
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.led"));
  testing::PutFile(PathOf("folder.led") + "/inside", "kept");
  const auto before = Folder();
  struct Case {
    std::string chosen;
    std::string target;
  };
  const Case cases[] = {{PathOf("plain") + "/note", PathOf("plain") + "/note.led"},
                        {PathOf("folder"), PathOf("folder.led")}};
  for (const Case& c : cases) {
    prompts.ClearHistory();
    prompts.QueueFileName(c.chosen);
    // Yes is queued so that a replace question cannot be what stops the save; the write itself has
    // to fail. Such a question would precede the error, hence the error is read from the end of
    // the history.
    prompts.QueueAnswer(true);
    EXPECT_FALSE(SaveMessageTable(table, prompts)) << c.target;

    ASSERT_EQ(prompts.MessageCount(), 1) << c.target;
    const ScriptedPrompts::Shown& shown = prompts.History().back();
    EXPECT_TRUE(shown.error);
    const std::string lead = c.target + ": cannot be written: ";
    // Searching backwards from position 0 can match at the very start alone, so this is a
    // starts-with test. The wording of the reason is left open and just has to be present.
    EXPECT_EQ(shown.text.rfind(lead, 0), 0u) << shown.text;
    EXPECT_GT(shown.text.size(), lead.size()) << "the reason is missing";
    EXPECT_TRUE(table.Modified);
    EXPECT_EQ(Folder(), before) << c.target;
  }
}

// As on a full disk: the write fails partway, here at a file-size limit.
TEST_F(FileCommandsTest, WriteThatFailsPartwayKeepsTheOldFileAndModified) {
  testing::PutFile(PathOf("note.led"), "old");
  const auto before = Folder();
  prompts.QueueFileName(PathOf("note"));
  prompts.QueueAnswer(true);
  bool saved = true;
  {
    // The limit lives for the save alone, so the checks below run without it. The message file
    // needs more than 100 bytes, which makes the write stop partway.
    const testing::FileSizeLimit limit(100);
    saved = SaveMessageTable(table, prompts);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(prompts.History().back().text,
            PathOf("note.led") + ": cannot be written: File too large");
  EXPECT_TRUE(prompts.History().back().error);
  EXPECT_TRUE(table.Modified);
  EXPECT_EQ(Folder(), before);
}

// A name from another system's code page is bytes that are not UTF-8: it is
// saved, asked about and opened under exactly those bytes.
TEST_F(FileCommandsTest, NamesThatAreNotUtf8AreSavedAndOpenedAsTheirBytes) {
  // A plain byte-string path is needed here, because the fixture's folder hands out names by way
  // of QString.
  const testing::TemporaryDirectory folder;
  const std::string chosen = folder.path() + "/\xC4\xE3\xBA\xC3";
  const std::string saved = chosen + ".led";
  prompts.QueueFileName(chosen);
  ASSERT_TRUE(SaveMessageTable(table, prompts));
  EXPECT_EQ(testing::DirectoryEntries(folder.path()),
            std::vector<std::string>{"\xC4\xE3\xBA\xC3.led"});

  table.Modified = true;
  prompts.QueueFileName(chosen);
  prompts.QueueAnswer(true);
  ASSERT_TRUE(SaveMessageTable(table, prompts));
  // The question shows the bytes escaped as text such as \xc4, whereas the name on disk keeps the
  // raw bytes.
  EXPECT_EQ(prompts.History().back().text,
            folder.path() + "/\\xc4\\xe3\\xba\\xc3.led" + kReplaceQuestion);

  const TableSnapshot written(table);
  // Emptied so that a match with the snapshot has to come from the file and not from what was
  // still in memory.
  table.Clear();
  prompts.QueueFileName(saved);
  const std::optional<std::string> opened = ChooseMessageFile(prompts);
  ASSERT_EQ(opened, saved);
  EXPECT_TRUE(OpenMessageFile(*opened, table, prompts));
  EXPECT_EQ(TableSnapshot(table), written);
}

TEST_F(FileCommandsTest, OpeningReplacesTheTableAndClearsModified) {
  prompts.QueueFileName(PathOf("note"));
  ASSERT_TRUE(SaveMessageTable(table, prompts));
  const TableSnapshot saved(table);
  // The table is emptied and switched to another language, so opening has to bring back the saved
  // state. It must also be Modified at this point, or the later check that opening clears the flag
  // would prove nothing.
  table.Clear();
  table.SetupLanguage(LanguageMode::Chinese);
  ASSERT_TRUE(table.Modified);

  EXPECT_TRUE(OpenMessageFile(PathOf("note.led"), table, prompts));
  EXPECT_EQ(TableSnapshot(table), saved);
  EXPECT_FALSE(table.Modified);
  EXPECT_TRUE(prompts.History().empty());
}

TEST_F(FileCommandsTest, UnreadableFileIsReportedAndChangesNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;  // after the path
  };
  const Case cases[] = {
      {"empty.led", "", " error!"},
      {"short.led", "Row:01Eng:0\r\n02HI000\r\n", ": line 3: "},
      {"folder.led", "<folder>", ": cannot be opened: "},
      // Opening a FIFO for reading would wait for a writer for ever.
      {"fifo.led", "<fifo>", ": cannot be opened: it is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    const std::string path = PathOf(c.name);
    if (c.bytes == "<folder>") {
      ASSERT_TRUE(QDir(dir.path()).mkdir(c.name));
    } else if (c.bytes == "<fifo>") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      testing::PutFile(path, c.bytes);
    }
    // Taken anew for each case, since the table must survive every failed opening with its
    // previous content.
    const TableSnapshot before(table);
    prompts.ClearHistory();

    EXPECT_FALSE(OpenMessageFile(path, table, prompts)) << c.name;
    ASSERT_EQ(prompts.MessageCount(), 1) << c.name;
    EXPECT_TRUE(prompts.History()[0].error);
    EXPECT_EQ(prompts.History()[0].text.rfind(path + c.message, 0), 0u)
        << prompts.History()[0].text;
    EXPECT_EQ(TableSnapshot(table), before) << c.name;
  }
}

TEST_F(FileCommandsTest, OpenDialogCancelledOrFileMissingChoosesNothingSilently) {
  // The two results are queued in the order in which the calls below use them: first the cancelled
  // dialog, then the missing file. Both give no path and show no message, so the caller cannot
  // tell them apart.
  prompts.QueueFileName(std::nullopt);
  prompts.QueueFileName(PathOf("missing.led"));
  EXPECT_EQ(ChooseMessageFile(prompts), std::nullopt);
  EXPECT_EQ(ChooseMessageFile(prompts), std::nullopt);
  ASSERT_EQ(prompts.Dialogs().size(), 2u);
  EXPECT_FALSE(prompts.Dialogs()[1].save);
  EXPECT_EQ(prompts.Dialogs()[1].filter, kMessageFileFilter);
  EXPECT_TRUE(prompts.History().empty());
}

TEST_F(FileCommandsTest, TheTableMayBeGivenUpOnlyWhenNothingIsLeftUnsaved) {
  struct Case {
    const char* what;
    bool modified;
    bool hasText;
    bool hasPicture;
    std::optional<Answer> answer;  // none: no question expected
    bool written;
    bool mayGiveUp;
  };
  // A question is due when the table is modified and has text or a picture. The fixture's effect
  // and enabled second row stay set in the second case, yet do not count as content. After Yes the
  // save's own result decides, so a save that wrote nothing keeps the table; Esc keeps it too,
  // without a save.
  const Case cases[] = {
      {"not modified", false, true, true, std::nullopt, false, true},
      {"modified without text or picture", true, false, false, std::nullopt, false, true},
      {"modified, a picture without text", true, false, true, Answer::No, false, true},
      {"user answers No", true, true, true, Answer::No, false, true},
      {"saved", true, true, true, Answer::Yes, true, true},
      {"save wrote nothing", true, true, true, Answer::Yes, false, false},
      {"question dismissed with Esc", true, true, true, Answer::Dismissed, false, false},
  };
  for (const Case& c : cases) {
    // A fresh script for each case starts the question count at zero and leaves no old answers
    // queued.
    ScriptedPrompts script;
    table.Modified = c.modified;
    table.Row(0).SetText(c.hasText ? u"HI" : u"");
    table.ColumnImages[0][10] = c.hasPicture ? 0x7F : 0;
    if (c.answer) script.QueueAnswer(*c.answer);
    int saves = 0;
    // Stands in for the save command: it counts its calls and returns the outcome the case
    // prescribes, without touching a file.
    const bool mayGiveUp = AskToSaveTable(table, script, [&] {
      ++saves;
      return c.written;
    });
    EXPECT_EQ(mayGiveUp, c.mayGiveUp) << c.what;
    EXPECT_EQ(script.QuestionCount(), c.answer ? 1 : 0) << c.what;
    EXPECT_EQ(saves, c.answer == Answer::Yes ? 1 : 0) << c.what;
    if (c.answer) {
      EXPECT_EQ(script.History()[0].text, "You want to save the data?");
      EXPECT_EQ(script.History()[0].caption, "Warring");
    }
  }
}

}  // namespace
}  // namespace rotalux
