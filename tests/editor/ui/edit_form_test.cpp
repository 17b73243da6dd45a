/*
 * Drives the picture editor dialog with synthetic mouse and key events and compares three views of
 * one picture: the editor's grid, the pixels the widget paints and the columns stored in the
 * message table. A typical test calls OpenEditor(), draws or imports, checks Grid(), then leaves
 * by OK, Cancel or Esc and checks the table. Stored columns run opposite to grid positions, so
 * AsGrid() translates between the two. Questions and file dialogs are answered from a script, and
 * an answer has to be queued before the action that asks; one test uses a real message box
 * instead. The keyboard tests extend the same fixture and send their keys to the widget that has
 * the focus.
 */
#include "editor/ui/edit_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

#include "editor/editor_texts.h"
#include "editor/font_text.h"
#include "editor/grid_cursor.h"
#include "editor/grid_painter.h"
#include "editor/picture_file.h"
#include "editor/ui/font_text_dialog.h"
#include "editor/ui/picture_import_dialog.h"
#include "preview/fan_preview.h"
#include "support/active_window.h"
#include "support/cell_points.h"
#include "support/main_window_fixture.h"
#include "window_kit/display_font.h"
#include "window_kit/qt_prompts.h"

namespace rotalux {
namespace {

// The picture editor driven through the main window with real mouse and
// key events on the dialog.
class EditFormTest : public MainWindowFixture {
 protected:
  TEditForm* Dialog() { return Find<TEditForm>("EditForm"); }
  QWidget* Image() { return Dialog()->findChild<QWidget*>("MainImage"); }
  // Hands out a reference to the editor's live grid, so a test that compares before and after
  // stores it by value first, as in `const PolarGrid drawn = Grid()`.
  const PolarGrid& Grid() { return Dialog()->Editor().Grid(); }

  // A failed ASSERT here leaves this helper but not the calling test. The window is activated
  // because focus and shortcuts depend on the active window.
  void OpenEditor() {
    Click("BtnEditor");
    ASSERT_TRUE(Dialog()->isVisible());
    ASSERT_TRUE(ActivateWindow(*Dialog()));
  }

  // The rings of the two modes have different radii, so the same cell lies at different pixels.
  // The mode is read from the table on each call and the point therefore follows a language
  // switch.
  QPoint PointOf(GridCell cell) {
    const GridPoint point = testing::InsideCell(form.Table().Mode, cell);
    return {point.x, point.y};
  }
  // Press, move and release are separate so that a test can build a drag over several cells;
  // ClickCell() is the shortest stroke, pressed and released in one cell.
  void PressCell(GridCell cell) { QTest::mousePress(Image(), Qt::LeftButton, {}, PointOf(cell)); }
  void DragTo(GridCell cell) { QTest::mouseMove(Image(), PointOf(cell)); }
  void ReleaseAt(GridCell cell) { QTest::mouseRelease(Image(), Qt::LeftButton, {}, PointOf(cell)); }
  void ClickCell(GridCell cell) {
    PressCell(cell);
    ReleaseAt(cell);
  }
  void ClickIn(const char* name) {
    QTest::mouseClick(Dialog()->findChild<QAbstractButton*>(name), Qt::LeftButton);
  }
  bool EnabledIn(const char* name) { return Dialog()->findChild<QWidget*>(name)->isEnabled(); }
  // Reads the colour from a fresh rendering of the widget, so it checks what is painted, where
  // Grid() checks what is stored. The pixel is the one PressCell() would press.
  QColor ShownAt(GridCell cell) { return Image()->grab().toImage().pixelColor(PointOf(cell)); }

  template <typename Widget>
  Widget* In(QWidget* parent, const char* name) {
    // The check is an EXPECT because ASSERT needs a function returning void. A missing widget is
    // reported by name and null is still returned.
    Widget* widget = parent->findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // A hidden dialog is still a child and is found too, so finding it does not show that it is
  // open; tests ask isVisible() for that.
  PictureImportDialog* Import() { return In<PictureImportDialog>(Dialog(), "PictureImportDialog"); }
  FontTextDialog* FontText() { return In<FontTextDialog>(Dialog(), "FontTextDialog"); }
  // Finds the button by its standard role and not by its caption, so the same call works in either
  // interface language.
  static void Press(QDialog* source, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(source->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
  }
  // The pictures go below the build directory, in a folder made on demand. Saving is checked, but
  // the content is not compared with anything.
  static void SaveScreenshot(QWidget* widget, const char* name) {
    const QString folder = ROTALUX_BINARY_DIR "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(widget->grab().save(folder + "/" + name));
  }

  // The line's image as the grid holds it: position x is column 155 - x.
  static PolarGrid AsGrid(const ColumnImage& image) {
    PolarGrid grid{};
    // With 156 columns, position 0 takes column 155 and position 40 takes column 115. The mirror
    // is its own inverse: the same formula leads from a grid position to its stored column.
    for (int x = 0; x < kColumns; ++x) grid[x] = image[kColumns - 1 - x];
    return grid;
  }
};

TEST_F(EditFormTest, DialogHasTheDesignedSizeControlsAndEnglishCaptions) {
  OpenEditor();
  TEditForm* dialog = Dialog();
  EXPECT_EQ(dialog->size(), QSize(622, 526));
  EXPECT_EQ(dialog->windowTitle(), "Editor");
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(dialog->parentWidget(), &form);
  const std::pair<const char*, QRect> places[] = {
      {"MainPanel", QRect(8, 8, 508, 508)},   {"AngleGroupBox", QRect(535, 8, 79, 169)},
      {"OkBtn", QRect(539, 272, 75, 25)},     {"CancelBtn", QRect(539, 320, 75, 25)},
      {"UndoBtn", QRect(539, 368, 75, 25)},   {"RedoBtn", QRect(539, 400, 75, 25)},
      {"ImportBtn", QRect(539, 432, 75, 25)}, {"FontTextBtn", QRect(539, 464, 75, 25)},
  };
  for (const auto& [name, place] : places) {
    EXPECT_EQ(dialog->findChild<QWidget*>(name)->geometry(), place) << name;
  }
  // geometry() is relative to the parent widget, so these numbers are not dialog coordinates.
  EXPECT_EQ(Image()->geometry(), QRect(5, 5, 500, 500));
  const std::pair<const char*, QPoint> angles[] = {{"AngleRB1", {23, 33}},
                                                   {"AngleRB2", {23, 65}},
                                                   {"AngleRB3", {23, 96}},
                                                   {"AngleRB4", {23, 128}}};
  // Compares the top left corners alone; the sizes of the radio buttons are left open.
  for (const auto& [name, place] : angles) {
    EXPECT_EQ(dialog->findChild<QWidget*>(name)->pos(), place) << name;
  }
  EXPECT_TRUE(dialog->findChild<QRadioButton*>("AngleRB1")->isChecked());
  EXPECT_EQ(dialog->findChild<QGroupBox*>("AngleGroupBox")->title(), "Angle:");
  EXPECT_EQ(dialog->findChild<QPushButton*>("OkBtn")->text(), "Ok");
  EXPECT_EQ(dialog->findChild<QPushButton*>("CancelBtn")->text(), "Cancel");
  EXPECT_EQ(dialog->findChild<QPushButton*>("ImportBtn")->text(), "Import…");
  EXPECT_EQ(dialog->findChild<QPushButton*>("FontTextBtn")->text(), "Text…");
  // Nothing has been drawn yet, so there is no step to undo or redo.
  EXPECT_FALSE(EnabledIn("UndoBtn"));
  EXPECT_FALSE(EnabledIn("RedoBtn"));
}

TEST_F(EditFormTest, OpensOnTheTypedLineWithItsRendering) {
  Click("BtnStart");
  QTest::keyClicks(Edit(1), "Hi");
  // Blanks the image that typing has produced. The stored line can then match "Hi" below only if
  // opening the editor renders the text again.
  form.Table().ColumnImages[0].fill(0);
  OpenEditor();
  EXPECT_EQ(form.Table().ColumnImages[0], Rendered("Hi"));
  EXPECT_EQ(Grid(), AsGrid(Rendered("Hi")));
  // The preview runs on behind the dialog.
  EXPECT_TRUE(form.Preview().IsRunning());
}

TEST_F(EditFormTest, DrawingUndoRedoAndRotationShowInTheGridAndOkGivesThemToTheTableAndPreview) {
  QTest::keyClicks(Edit(1), "A");
  // Cleared after the typing, so that a set flag at the end of the test comes from the editor's
  // OK.
  form.Table().Modified = false;
  OpenEditor();
  const PolarGrid typed = Grid();

  // One stroke over three cells, the last of them one ring further out. A single undo below has to
  // take back the whole stroke.
  PressCell({10, 2});
  DragTo({11, 2});
  DragTo({12, 3});
  ReleaseAt({12, 3});
  EXPECT_EQ(ShownAt({11, 2}), QColor(Qt::red));
  const PolarGrid drawn = Grid();
  // LED n of a position is bit n of its word, so bit 2 is 0x04. Joining both words with & gives
  // 0x04 only if the LED is lit at position 10 and at position 11.
  EXPECT_EQ(drawn[10] & drawn[11] & 0x04, 0x04);
  EXPECT_EQ(drawn[12] & 0x08, 0x08);
  EXPECT_TRUE(EnabledIn("UndoBtn"));

  ClickIn("UndoBtn");
  EXPECT_EQ(Grid(), typed);
  EXPECT_EQ(ShownAt({11, 2}), QColor(Qt::white));
  // Undo is off again after one press, which shows that the three-cell drag was recorded as one
  // step.
  EXPECT_FALSE(EnabledIn("UndoBtn"));
  EXPECT_TRUE(EnabledIn("RedoBtn"));
  // Redo has two shortcuts, Ctrl+Y here and Ctrl+Shift+Z below; each must give the same grid.
  QTest::keyClick(Dialog(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Grid(), drawn);
  QTest::keyClick(Dialog(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Grid(), typed);
  QTest::keyClick(Dialog(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Grid(), drawn);

  // A rotation replaces the drawing by the stored picture turned; Ctrl+Z brings the drawing back.
  ClickIn("AngleRB2");
  // The expected turn starts from `typed`, not from `drawn`, and moves each word 30 positions on,
  // wrapping at 156: position 130 lands on 160 % 156 = 4.
  PolarGrid turned{};
  for (int x = 0; x < kColumns; ++x) turned[(x + 30) % kColumns] = typed[x];
  EXPECT_EQ(Grid(), turned);
  QTest::keyClick(Dialog(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Grid(), drawn);
  // The undo takes back the chosen angle as well as the grid; otherwise the radio buttons would
  // show a turn the picture no longer has.
  EXPECT_TRUE(Dialog()->findChild<QRadioButton*>("AngleRB1")->isChecked());

  ClickIn("OkBtn");
  EXPECT_FALSE(Dialog()->isVisible());
  EXPECT_EQ(AsGrid(form.Table().ColumnImages[0]), drawn);
  EXPECT_TRUE(form.Table().Modified);
  // Row() counts from 0 while Edit() counts from 1: this is the row after the one being edited,
  // whose text is read by Edit(1) on the next line.
  EXPECT_TRUE(form.Row(1).Edit()->isEnabled());
  EXPECT_EQ(Edit(1)->text(), "A") << "the editor never touches the text";

  Click("BtnStart");
  // The preview takes its frame in grid order, so it is compared with `drawn` directly, without
  // AsGrid().
  EXPECT_EQ(form.Preview().Engine().SourceFrame, drawn);
}

TEST_F(EditFormTest, EscAndTheCloseBoxAskAsCancelDoes) {
  OpenEditor();
  ClickCell({40, 1});
  // False stands for declining to keep the drawing: the dialog closes and the table stays empty.
  // The second round answers true and finds the drawing stored.
  prompts.QueueAnswer(false);
  QTest::keyClick(Dialog(), Qt::Key_Escape);
  EXPECT_FALSE(Dialog()->isVisible());
  ASSERT_EQ(prompts.QuestionCount(), 1);
  EXPECT_EQ(prompts.History().back().text, kDataChangedQuestion);
  EXPECT_EQ(prompts.History().back().caption, kDataChangedCaption);
  EXPECT_EQ(form.Table().CountUsedLines(), 0);

  OpenEditor();
  ClickCell({40, 1});
  prompts.QueueAnswer(true);
  EXPECT_TRUE(Dialog()->close());
  EXPECT_EQ(prompts.QuestionCount(), 2);
  // Position 40 is stored in column 155 - 40 = 115, and LED 1 is bit 1, hence 0x0002.
  EXPECT_EQ(form.Table().ColumnImages[0][kColumns - 1 - 40], 0x0002);
  EXPECT_TRUE(form.Table().Modified);
  EXPECT_FALSE(form.Row(1).Edit()->isEnabled()) << "only OK enables the next row";

  // Unchanged, Cancel asks nothing.
  OpenEditor();
  ClickIn("CancelBtn");
  // The count is still 2 from the rounds above: the stroke kept there is now the stored line, so
  // reopening it and cancelling is no change.
  EXPECT_EQ(prompts.QuestionCount(), 2);
}

// Esc or the close box on the question: "go back to the editor". Only
// Cancel on the question drops the drawing.
TEST_F(EditFormTest, DismissingTheQuestionKeepsTheEditorOpenWithTheDrawingAndItsHistory) {
  // Each way out is a callable, so the loop can use it twice: once with the question dismissed and
  // once with it declined.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"CancelBtn", [this] { ClickIn("CancelBtn"); }},
      {"Esc", [this] { QTest::keyClick(Dialog(), Qt::Key_Escape); }},
      {"close box", [this] { Dialog()->close(); }},
  };
  // Remembered and compared later, so the test does not depend on the flag's value at the start.
  const bool modified = form.Table().Modified;
  for (const auto& [way, leave] : ways) {
    SCOPED_TRACE(way);
    OpenEditor();
    ClickCell({40, 1});
    // The second click makes a second undo step. After the dismissed question one undo must remove
    // position 41 and leave position 40, which shows that the steps survived separately.
    ClickCell({41, 2});
    const PolarGrid drawn = Grid();
    prompts.QueueAnswer(Answer::Dismissed);
    leave();
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(Grid(), drawn);
    EXPECT_EQ(ShownAt({41, 2}), QColor(Qt::red));
    EXPECT_TRUE(IsBlank(form.Table().ColumnImages[0]));
    EXPECT_EQ(form.Table().Modified, modified);
    ClickIn("UndoBtn");
    EXPECT_EQ(Grid()[41], 0);
    EXPECT_EQ(Grid()[40], 0x0002);

    // Declining drops the drawing, so the next way out starts again from a blank line.
    prompts.QueueAnswer(false);
    leave();
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_TRUE(IsBlank(form.Table().ColumnImages[0]));
  }
  // Three ways out with two questions each, one dismissed and one declined.
  EXPECT_EQ(prompts.QuestionCount(), 6);
}

// The question as the program shows it, a real message box, answered by Esc
// from inside its own event loop.
TEST(EditFormQuestionBox, EscOnTheQuestionGoesBackToTheEditorWithTheDrawing) {
  PlainMessageTable table;
  QtPrompts prompts;
  TEditForm dialog(table, prompts, nullptr);
  dialog.Open(0);
  ASSERT_TRUE(ActivateWindow(dialog));
  auto* image = dialog.findChild<QWidget*>("MainImage");
  const GridPoint cell = testing::InsideCell(LanguageMode::English, {60, 3});
  QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(cell.x, cell.y));
  const PolarGrid drawn = dialog.Editor().Grid();
  // Confirms that the click lit LED 3 (1 << 3 = 0x0008) at position 60. Without a change there
  // would be no question to answer.
  ASSERT_EQ(drawn[60], 0x0008);

  QString asked;
  // Has to be scheduled before Esc is sent: that key click does not return until the message box
  // is closed. The timer fires inside the box's own loop, when the box is the active modal widget.
  QTimer::singleShot(0, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    asked = box->text();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  QTest::keyClick(&dialog, Qt::Key_Escape);
  // Also proves that the timer ran, since `asked` stays empty unless the box was found.
  EXPECT_EQ(asked.toStdString(), kDataChangedQuestion);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Editor().Grid(), drawn);
  // Going back must keep the undo step along with the picture, while the table is still blank.
  EXPECT_TRUE(dialog.Editor().CanUndo());
  EXPECT_TRUE(IsBlank(table.ColumnImages[0]));
}

TEST_F(EditFormTest, ExitAfterDrawingOnAnEmptyTableAsksToSave) {
  OpenEditor();
  // No text is typed, so the drawn line alone has to make the program ask on exit.
  ClickCell({78, 6});
  ClickIn("OkBtn");
  prompts.QueueAnswer(false);
  Click("BtnExit");
  ASSERT_EQ(prompts.QuestionCount(), 1);
  EXPECT_EQ(prompts.History().back().text, "You want to save the data?");
  EXPECT_FALSE(form.isVisible());
}

// Grabs the dialog in both languages for people to compare with the layout;
// the Chinese captions keep their four trailing blanks.
TEST_F(EditFormTest, InChineseTheDialogHasChineseCaptionsAndDrawsTheLineOnTheChineseGrid) {
  const QString folder = ROTALUX_BINARY_DIR "/screenshots";
  ASSERT_TRUE(QDir().mkpath(folder));
  QTest::keyClicks(Edit(1), "Rotalux");
  OpenEditor();
  ClickCell({100, 4});
  EXPECT_TRUE(Dialog()->grab().save(folder + "/editor-en.png"));
  prompts.QueueAnswer(false);
  ClickIn("CancelBtn");

  prompts.QueueAnswer(false);
  Click("BtnCn");
  // QTest::keyClicks() reduces each character to Latin-1 and cannot send Chinese text, so the line
  // is entered with Commit().
  Commit(Edit(1), QStringLiteral("旋转风扇"));
  OpenEditor();
  EXPECT_EQ(Dialog()->findChild<QGroupBox*>("AngleGroupBox")->title(),
            QStringLiteral("旋转角度:    "));
  EXPECT_EQ(Dialog()->findChild<QPushButton*>("OkBtn")->text(), QStringLiteral("确定    "));
  EXPECT_EQ(Dialog()->findChild<QPushButton*>("CancelBtn")->text(), QStringLiteral("放弃    "));
  EXPECT_EQ(Dialog()->findChild<QPushButton*>("UndoBtn")->text(), QStringLiteral("撤销"));
  EXPECT_EQ(Dialog()->windowTitle(), "Editor");
  EXPECT_EQ(Grid(), AsGrid(Rendered(QStringLiteral("旋转风扇"))));
  // Drawn with the Chinese grid, though the view drew the English one before.
  QImage chineseGrid(kGridImageSize, kGridImageSize, QImage::Format_RGB32);
  // The expected image is painted directly from the current grid with the Chinese rings, which
  // does not depend on anything the widget has kept from the English round.
  GridPainter(LanguageMode::Chinese).Paint(chineseGrid, Grid());
  // QImage counts two images of different formats as unequal even if their pixels agree, so the
  // grabbed image is converted to the format of the expected one.
  EXPECT_EQ(Image()->grab().toImage().convertToFormat(QImage::Format_RGB32), chineseGrid);
  EXPECT_TRUE(Dialog()->grab().save(folder + "/editor-cn.png"));
}

// Built from the source directory, so the tests find the picture from any working directory.
const std::string kArrow = ROTALUX_SOURCE_DIR "/tests/support/pictures/arrow.png";

// What the editor's own buttons and its two picture dialogs say in one
// interface language.
struct EditorLanguage {
  const char* button;  // the language button that chooses it
  std::array<std::pair<const char*, const char*>, 4> commands;  // caption, tooltip
  const char* importTitle;
  const char* fontTextTitle;
  std::array<const char*, 6> rows;  // File, Text, Font, Bold, Threshold, Invert
};

const EditorLanguage kEditorLanguages[] = {
    {"BtnCn",
     {{{"撤销", "撤销 (Ctrl+Z)"},
       {"重做", "重做 (Ctrl+Shift+Z)"},
       {"导入…", "导入图片 (Ctrl+O)"},
       {"文字…", "任意字体的文字…"}}},
     "导入图片",
     "任意字体的文字",
     {"文件:", "文字:", "字体:", "粗体", "阈值:", "反相"}},
    {"BtnEng",
     {{{"Undo", "Undo (Ctrl+Z)"},
       {"Redo", "Redo (Ctrl+Shift+Z)"},
       {"Import…", "Import a picture (Ctrl+O)"},
       {"Text…", "Text in any font…"}}},
     "Import picture",
     "Text in any font",
     {"File:", "Text:", "Font:", "Bold", "Threshold:", "Invert"}},
};

// Finds the caption by way of the form layout, which knows the label that belongs to a field. A
// field without a label gives a readable text instead of a null pointer, so the comparison fails
// with a clear message.
QString RowCaption(QDialog* dialog, const char* field) {
  auto* form = dialog->findChild<QFormLayout*>();
  auto* label = qobject_cast<QLabel*>(form->labelForField(dialog->findChild<QWidget*>(field)));
  return label ? label->text() : QStringLiteral("(no label)");
}

// Chinese first, then back to English: the dialogs, made once, follow each switch.
TEST_F(EditFormTest, TheEditorButtonsAndPictureDialogsSpeakTheInterfaceLanguage) {
  for (const EditorLanguage& language : kEditorLanguages) {
    SCOPED_TRACE(language.button);
    prompts.QueueAnswer(false);
    Click(language.button);
    OpenEditor();
    // The order must match `commands` in EditorLanguage, since both are read with the same index.
    const char* names[] = {"UndoBtn", "RedoBtn", "ImportBtn", "FontTextBtn"};
    for (int i = 0; i < 4; ++i) {
      const auto* button = Dialog()->findChild<QPushButton*>(names[i]);
      EXPECT_EQ(button->text(), QString::fromUtf8(language.commands[i].first)) << names[i];
      EXPECT_EQ(button->toolTip(), QString::fromUtf8(language.commands[i].second)) << names[i];
    }

    ClickIn("FontTextBtn");
    EXPECT_EQ(FontText()->windowTitle(), QString::fromUtf8(language.fontTextTitle));
    EXPECT_EQ(RowCaption(FontText(), "TextEdit"), QString::fromUtf8(language.rows[1]));
    EXPECT_EQ(RowCaption(FontText(), "FontBox"), QString::fromUtf8(language.rows[2]));
    EXPECT_EQ(In<QCheckBox>(FontText(), "BoldBox")->text(), QString::fromUtf8(language.rows[3]));
    EXPECT_EQ(In<QCheckBox>(FontText(), "InvertBox")->text(), QString::fromUtf8(language.rows[5]));
    // Cancelled, as the import dialog is below, so the grid stays unchanged and the editor can be
    // left without a question about lost changes.
    Press(FontText(), QDialogButtonBox::Cancel);

    prompts.QueueFileName(kArrow);
    ClickIn("ImportBtn");
    ASSERT_TRUE(Import()->isVisible());
    EXPECT_EQ(Import()->windowTitle(), QString::fromUtf8(language.importTitle));
    EXPECT_EQ(RowCaption(Import(), "FileLabel"), QString::fromUtf8(language.rows[0]));
    EXPECT_EQ(In<QCheckBox>(Import(), "InvertBox")->text(), QString::fromUtf8(language.rows[5]));
    EXPECT_EQ(RowCaption(Import(), "ThresholdControls"), QString::fromUtf8(language.rows[4]));
    Press(Import(), QDialogButtonBox::Cancel);
    ClickIn("CancelBtn");
  }
}

// The arrow as the line shows it with the threshold controls at `threshold`.
ColumnImage ArrowLine(LanguageMode mode, std::optional<Threshold> threshold = std::nullopt) {
  // `fault` is needed for the call but not looked at: the result is dereferenced at once, so the
  // arrow picture must be readable.
  std::string fault;
  const Raster fitted = FitToLine(*ReadPictureFile(kArrow, mode, fault), mode);
  // The default level is computed from the picture already fitted to the line, not from the file's
  // full-size pixels. The import dialog has to start at the same level for the tests to match.
  return PictureColumns(fitted, mode, threshold.value_or(Threshold{OtsuLevel(fitted), false}));
}

// The file dialog names the pictures it offers in the interface's language.
TEST_F(EditFormTest, ImportNamesThePicturesInTheInterfacesLanguage) {
  struct Case {
    const char* language;
    const char* description;
  };
  for (const Case& c : {Case{"BtnCn", "图片"}, Case{"BtnEng", "Pictures"}}) {
    Click(c.language);
    OpenEditor();
    // No file name is queued, since the test looks only at the filter recorded when the file
    // dialog was requested.
    ClickIn("ImportBtn");
    ASSERT_FALSE(prompts.Dialogs().empty());
    EXPECT_EQ(prompts.Dialogs().back().filter,
              (FileFilter{c.description, "*.png *.jpg *.jpeg *.bmp *.gif *.svg *.svgz"}));
    // The editor is modal, so it has to be closed before the next round can click a language
    // button in the main window.
    ClickIn("OkBtn");
  }
}

TEST_F(EditFormTest, ImportShowsThePictureAtOnceAndKeepsItAsOneUndoStep) {
  OpenEditor();
  // A stroke made beforehand shows two things later: the import replaces it in the grid, and one
  // undo brings it back.
  ClickCell({20, 3});
  const PolarGrid drawn = Grid();
  prompts.QueueFileName(kArrow);
  ClickIn("ImportBtn");
  ASSERT_EQ(prompts.Dialogs().size(), 1u);
  EXPECT_EQ(prompts.Dialogs().back().filter,
            (FileFilter{"Pictures", "*.png *.jpg *.jpeg *.bmp *.gif *.svg *.svgz"}));
  ASSERT_TRUE(Import()->isVisible());
  EXPECT_EQ(Grid(), AsGrid(ArrowLine(LanguageMode::English)));
  EXPECT_EQ(ShownAt({20, 3}), QColor(Qt::white)) << "the grid shows the picture, not the drawing";

  // Each control shows its effect in the grid before OK.
  auto* level = In<QSpinBox>(Import(), "ThresholdSpinBox");
  // Reads the level the dialog chose for itself, so that the later steps can return to it.
  const int otsu = level->value();
  In<QCheckBox>(Import(), "InvertBox")->click();
  EXPECT_EQ(Grid(), AsGrid(ArrowLine(LanguageMode::English, Threshold{otsu, true})));
  In<QCheckBox>(Import(), "InvertBox")->click();
  // 255 is the highest threshold tried, the upper end of an eight-bit brightness.
  level->setValue(256 - 1);
  EXPECT_EQ(Grid(), AsGrid(ArrowLine(LanguageMode::English, Threshold{255, false})));
  // Back to the first settings, with Invert already clicked twice, so OK must keep the very
  // picture that was shown on opening.
  level->setValue(otsu);
  SaveScreenshot(Dialog(), "editor-import.png");
  SaveScreenshot(Import(), "import-dialog.png");

  Press(Import(), QDialogButtonBox::Ok);
  EXPECT_FALSE(Import()->isVisible());
  const PolarGrid imported = AsGrid(ArrowLine(LanguageMode::English));
  EXPECT_EQ(Grid(), imported);
  // The control changes above were previews and left no steps: a single undo goes from the
  // accepted picture straight back to the stroke.
  ClickIn("UndoBtn");
  EXPECT_EQ(Grid(), drawn);
  ClickIn("RedoBtn");
  EXPECT_EQ(Grid(), imported);
  ClickIn("OkBtn");
  EXPECT_EQ(form.Table().ColumnImages[0], ArrowLine(LanguageMode::English));
  EXPECT_TRUE(form.Table().Modified);
  EXPECT_TRUE(Edit(1)->text().isEmpty()) << "a picture line keeps an empty text";
}

TEST_F(EditFormTest, CtrlOImportsAndCancelLeavesTheGridAsItWas) {
  OpenEditor();
  ClickCell({50, 2});
  const PolarGrid drawn = Grid();
  // An empty choice stands for a file dialog that was cancelled; the grid must stay as drawn.
  prompts.QueueFileName(std::nullopt);
  QTest::keyClick(Dialog(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(prompts.Dialogs().size(), 1u);
  EXPECT_EQ(Grid(), drawn);

  prompts.QueueFileName(kArrow);
  QTest::keyClick(Dialog(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(Import()->isVisible());
  // Makes sure the preview really changed the grid; otherwise the check after Cancel would pass
  // without anything having been restored.
  EXPECT_NE(Grid(), drawn);
  Press(Import(), QDialogButtonBox::Cancel);
  EXPECT_EQ(Grid(), drawn);
  ClickIn("UndoBtn");
  EXPECT_FALSE(EnabledIn("UndoBtn")) << "only the stroke was a step";
}

TEST_F(EditFormTest, AnUnreadableFileIsNamedInAnErrorAndChangesNothing) {
  OpenEditor();
  ClickCell({60, 4});
  const PolarGrid drawn = Grid();
  // This test's own source serves as a file that exists and can be opened but holds no picture.
  const std::string notAPicture = ROTALUX_SOURCE_DIR "/tests/editor/ui/edit_form_test.cpp";
  prompts.QueueFileName(notAPicture);
  ClickIn("ImportBtn");
  ASSERT_EQ(prompts.MessageCount(), 1);
  const ScriptedPrompts::Shown& shown = prompts.History().back();
  EXPECT_TRUE(shown.error);
  // A position of 0 means that the message begins with the path and the reason; what follows may
  // vary.
  EXPECT_EQ(shown.text.find(notAPicture + ": cannot be read as a picture: "), 0u) << shown.text;
  // Looked up directly, not with Import(), which would report a failure for a dialog that was not
  // created. Both no dialog and a hidden one are right here.
  const auto* import = Dialog()->findChild<PictureImportDialog*>();
  EXPECT_TRUE(import == nullptr || !import->isVisible());
  EXPECT_EQ(Grid(), drawn);
  ClickIn("UndoBtn");
  // The failed import added no step: undoing the stroke empties the history.
  EXPECT_FALSE(EnabledIn("UndoBtn"));
}

TEST_F(EditFormTest, TextInAnyFontIsDrawnLiveInEachMode) {
  OpenEditor();
  ClickIn("FontTextBtn");
  ASSERT_TRUE(FontText()->isVisible());
  In<QFontComboBox>(FontText(), "FontBox")->setCurrentFont(QFont("DejaVu Sans"));
  Commit(In<QLineEdit>(FontText(), "TextEdit"), QStringLiteral("Привет"));
  // The expected line is made by the same two functions outside the dialog, with the fixed level
  // 127 and not an Otsu level as in ArrowLine().
  const ColumnImage greeting =
      PictureColumns(DrawFontText(u"Привет", {"DejaVu Sans", false}, LanguageMode::English),
                     LanguageMode::English, {127, false});
  // Guards the next comparison, which two blank lines would also pass.
  EXPECT_FALSE(IsBlank(greeting));
  EXPECT_EQ(Grid(), AsGrid(greeting));
  In<QCheckBox>(FontText(), "BoldBox")->click();
  EXPECT_NE(Grid(), AsGrid(greeting));
  // The second click turns bold off again, so OK stores the regular text that `greeting` holds.
  In<QCheckBox>(FontText(), "BoldBox")->click();
  Press(FontText(), QDialogButtonBox::Ok);
  ClickIn("OkBtn");
  EXPECT_EQ(form.Table().ColumnImages[0], greeting);

  prompts.QueueAnswer(false);
  Click("BtnCn");
  OpenEditor();
  ClickIn("FontTextBtn");
  In<QFontComboBox>(FontText(), "FontBox")->setCurrentFont(QFont("WenQuanYi Micro Hei"));
  Commit(In<QLineEdit>(FontText(), "TextEdit"), QStringLiteral("こんにちは"));
  const ColumnImage hello = PictureColumns(
      DrawFontText(u"こんにちは", {"WenQuanYi Micro Hei", false}, LanguageMode::Chinese),
      LanguageMode::Chinese, {127, false});
  EXPECT_EQ(Grid(), AsGrid(hello));
  SaveScreenshot(Dialog(), "editor-font-text-cn.png");
  SaveScreenshot(FontText(), "font-text-dialog.png");
  Press(FontText(), QDialogButtonBox::Ok);
  EXPECT_TRUE(EnabledIn("UndoBtn"));
  ClickIn("UndoBtn");
  // The accepted text has not reached the table, since the editor itself is still open. Undo must
  // therefore lead back to the line the table holds.
  EXPECT_EQ(Grid(), AsGrid(form.Table().ColumnImages[0]));
}

// What a user compares on the disc: a word typed into row 1 and the same
// word set by Text… into row 2. The display font draws the ASCII glyphs of
// 中文 mode dot for dot, so there the two lines are the same.
TEST_F(EditFormTest, AWordSetInTheDisplayFontIsTheLineOfTheSameWordTyped) {
  Click("BtnCn");
  QTest::keyClicks(Edit(1), "Rotalux");
  // Clicking the second row makes it the line the editor opens on; its picture ends up in
  // ColumnImages[1].
  QTest::mouseClick(Edit(2), Qt::LeftButton);
  OpenEditor();
  ClickIn("FontTextBtn");
  In<QFontComboBox>(FontText(), "FontBox")->setCurrentFont(QFont(kDisplayFontFamily));
  Commit(In<QLineEdit>(FontText(), "TextEdit"), QStringLiteral("Rotalux"));
  Press(FontText(), QDialogButtonBox::Ok);
  ClickIn("OkBtn");

  const ColumnImage& typed = form.Table().ColumnImages[0];
  const ColumnImage& set = form.Table().ColumnImages[1];
  const auto firstLit = [](const ColumnImage& line) {
    return std::ranges::find_if(line, [](std::uint16_t word) { return word != 0; }) - line.begin();
  };
  // Compared before the whole line, so that a shifted word is reported as two column numbers and
  // not just as unequal images.
  EXPECT_EQ(firstLit(set), firstLit(typed));
  EXPECT_EQ(set, typed);
}

// The grid and the dialog's controls by keyboard alone.
class EditFormKeyboardTest : public EditFormTest {
 protected:
  static QWidget* Focused() { return QApplication::focusWidget(); }
  // Asks for the focus again before each key, so repeated Tabs follow it from widget to widget.
  // This overload hides the fixture's Press() for dialog buttons, which is not found by its plain
  // name here.
  static void Press(Qt::Key key, int times = 1) {
    for (int press = 0; press < times; ++press) QTest::keyClick(Focused(), key);
  }
  // The grid as GridPainter paints it, without a cursor.
  QImage Painted() {
    // Starts as a null image; Paint() has to give it the size, which must equal the widget's for
    // the comparisons with Shown().
    QImage picture;
    GridPainter(form.Table().Mode).Paint(picture, Grid());
    return picture;
  }
  QImage Shown() { return Image()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(EditFormKeyboardTest, TabGoesFromTheGridThroughTheAnglesToTheButtons) {
  OpenEditor();
  // Two steps and one of them undone: Undo and Redo can both be pressed.
  ClickCell({1, 1});
  ClickCell({2, 1});
  ClickIn("UndoBtn");
  // Tab enters a group of radio buttons at the checked one, so AngleRB1 stands for all four
  // angles. Disabled buttons are skipped, which is why Undo and Redo both have to be enabled
  // first.
  const std::vector<QString> chain = {"MainImage", "AngleRB1",    "OkBtn",
                                      "CancelBtn", "UndoBtn",     "RedoBtn",
                                      "ImportBtn", "FontTextBtn", "MainImage"};
  Image()->setFocus(Qt::TabFocusReason);
  std::vector<QString> walked{Focused()->objectName()};
  for (std::size_t step = 1; step < chain.size(); ++step) {
    Press(Qt::Key_Tab);
    walked.push_back(Focused()->objectName());
  }
  EXPECT_EQ(walked, chain);
  ClickIn("CancelBtn");
}

TEST_F(EditFormKeyboardTest, ArrowsAndSpaceDrawTheCellsThatClicksOnThemDraw) {
  // Lit with the high bits of an English word and bit 7, which an erase keeps.
  const GridCell start = StartingCursor(LanguageMode::English);
  // Written straight into the table before the editor opens, at the mirrored column, so that the
  // cursor's first cell is already lit and the first Space has to erase.
  form.Table().ColumnImages[0][kColumns - 1 - start.position] = 0xFFC0;
  OpenEditor();
  Image()->setFocus(Qt::TabFocusReason);
  const PolarGrid opened = Grid();

  std::vector<GridCell> cells;
  GridCell cursor = start;
  // Sends the keys and moves a second cursor by CursorReached() as many times. The test thus knows
  // the cell each Space should hit without asking the widget.
  const auto step = [&](Qt::Key key, CursorStep move, int times) {
    Press(key, times);
    for (int i = 0; i < times; ++i) cursor = CursorReached(LanguageMode::English, cursor, move);
  };
  const auto toggle = [&] {
    Press(Qt::Key_Space);
    cells.push_back(cursor);
  };
  toggle();
  // 0xFFC0 has bits 6 to 15 set. Erasing LED 6 also clears bits 8 to 15, which leaves bit 7 alone:
  // 0x0080.
  EXPECT_EQ(Grid()[start.position], 0x0080);
  step(Qt::Key_Right, CursorStep::Right, 3);
  toggle();
  step(Qt::Key_Down, CursorStep::Down, 2);
  toggle();
  // Round the disc past position 0 and on.
  step(Qt::Key_Left, CursorStep::Left, 160);
  step(Qt::Key_Up, CursorStep::Up, 9);
  toggle();
  ASSERT_EQ(cells.size(), 4u);
  // Right lowers the position and Left raises it. 160 steps are one full turn of 156 and 4 more,
  // so after 3 steps to the right the cursor ends one position past the start.
  EXPECT_EQ(cells[3], (GridCell{(start.position - 3 + 160) % kColumns, 6}));
  // Space has to finish its stroke within the key press; a stroke left open would still be drawing
  // here.
  EXPECT_FALSE(Dialog()->Editor().Drawing());
  const PolarGrid byKeys = Grid();
  EXPECT_EQ(Image()->accessibleName(), "Picture editor grid");
  EXPECT_EQ(Image()->accessibleDescription().toStdString(), CellDescription(byKeys, cells[3]));

  // One undo step each.
  for (std::size_t i = 0; i < cells.size(); ++i) ClickIn("UndoBtn");
  EXPECT_EQ(Grid(), opened);
  EXPECT_FALSE(EnabledIn("UndoBtn"));
  // From the restored grid, clicks on the same four cells must give the same words, including the
  // first one with its high bits.
  for (const GridCell& cell : cells) ClickCell(cell);
  EXPECT_EQ(Grid(), byKeys);
  ClickIn("OkBtn");
  EXPECT_EQ(AsGrid(form.Table().ColumnImages[0]), byKeys);
}

TEST_F(EditFormKeyboardTest, CursorShowsOnlyWhileTheGridHasTheFocusFromTheKeyboard) {
  OpenEditor();
  // The grid is first in the Tab chain and takes the focus as the dialog opens.
  ASSERT_TRUE(Image()->hasFocus());
  EXPECT_EQ(Shown(), Painted()) << "opening shows no cursor";
  ClickCell({20, 3});
  ASSERT_TRUE(Image()->hasFocus());
  EXPECT_EQ(Shown(), Painted()) << "a click shows no cursor";

  // The first arrow key makes the cursor visible, although the focus itself has not moved since
  // the click.
  Press(Qt::Key_Right);
  const QImage withCursor = Shown();
  EXPECT_NE(withCursor, Painted());
  // Drawn over the picture: the outline of the cursor's cell in the highlight colour.
  const QRect around = CellPolygon(LanguageMode::English, Dialog()->Editor().Cursor())
                           .boundingRect()
                           .adjusted(-2, -2, 2, 2);
  const QImage painted = Painted();
  int changed = 0;
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) {
      if (withCursor.pixel(x, y) == painted.pixel(x, y)) continue;
      ++changed;
      EXPECT_TRUE(around.contains(x, y)) << x << "," << y;
      // Requires the exact highlight colour, so the outline may not be blended with the picture at
      // its edges.
      EXPECT_EQ(withCursor.pixelColor(x, y), Image()->palette().color(QPalette::Highlight));
    }
  }
  // Without a lower bound a cursor of a few stray pixels would pass the checks in the loop.
  EXPECT_GT(changed, 20);
  // The click on position 20 did not take the cursor along: the one step to the right started
  // elsewhere and ended at position 77.
  EXPECT_EQ(Image()->accessibleDescription(), "position 77, LED 6, dark");

  Press(Qt::Key_Tab);
  EXPECT_EQ(Shown(), Painted()) << "the cursor goes with the focus";
  Press(Qt::Key_Backtab);
  // The image must equal the earlier one exactly, so the cursor returns to the cell it had before
  // the focus left.
  EXPECT_EQ(Shown(), withCursor) << "and comes back with Tab";
  ClickIn("CancelBtn");
}

TEST_F(EditFormKeyboardTest, EscInTheEditorIsItsCancelAndLeavesThePreviewRunning) {
  Click("BtnStart");
  OpenEditor();
  Image()->setFocus(Qt::TabFocusReason);
  // Toggles a cell so that there is a change to ask about.
  Press(Qt::Key_Space);
  prompts.QueueAnswer(false);
  // The key goes to the grid, which has the focus, and must take effect on the dialog from there.
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Dialog()->isVisible());
  EXPECT_EQ(prompts.QuestionCount(), 1);
  EXPECT_EQ(prompts.History().back().text, kDataChangedQuestion);
  EXPECT_TRUE(form.Preview().IsRunning());
}

}  // namespace
}  // namespace rotalux
