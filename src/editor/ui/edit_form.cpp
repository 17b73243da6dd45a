/*
 * Lays out the picture editor's dialog and passes its input on to a GridEditor, which holds the
 * grid, the angle and the history. Mouse, keyboard and button handlers change the editor first and
 * then call DrawGrid, or only ShowState or ShowCursor where no cell has changed, so the widgets
 * follow the editor's state. Imported pictures and font texts come from child dialogs whose
 * picture is a candidate in the grid until they are accepted or rejected. Open must load a line
 * before the form is shown, and closing only hides the form.
 */
#include "editor/ui/edit_form.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <tuple>

#include "editor/editor_texts.h"
#include "editor/picture_file.h"
#include "editor/ui/font_text_dialog.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/picture_import_dialog.h"
#include "files/shown_path.h"
#include "prompts/prompts.h"
#include "window_kit/form_fonts.h"
#include "window_kit/spoken_caption.h"

namespace rotalux {

namespace {

constexpr int kClientWidth = 622;
constexpr int kClientHeight = 526;
constexpr QRect kMainPanel(8, 8, 508, 508);
constexpr QPoint kMainImage(5, 5);
constexpr QRect kAngleGroupBox(535, 8, 79, 169);
constexpr int kAngleButtonX = 23;
// Indexed by angle step, like the captions: step 2, captioned 180, shifts the picture by 2 * 30 =
// 60 of 156 positions, about 138 degrees.
constexpr std::array<int, GridEditor::kAngleSteps> kAngleButtonY = {33, 65, 96, 128};
constexpr std::array<const char*, GridEditor::kAngleSteps> kAngleCaptions = {"0", "90", "180",
                                                                             "270"};
// The buttons end at 539 + 75 = 614, flush with the angle group's right edge at 535 + 79.
constexpr int kButtonX = 539;
constexpr QSize kButtonSize(75, 25);
constexpr int kOkBtnY = 272;
constexpr int kCancelBtnY = 320;
// Undo, Redo, Import… and Text… sit below Cancel, closer together than OK
// and Cancel.
constexpr int kUndoBtnY = 368;
constexpr int kRedoBtnY = 400;
constexpr int kImportBtnY = 432;
constexpr int kFontTextBtnY = 464;

QPushButton* CommandButton(QWidget* parent, const char* name, int y) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setGeometry(QRect(QPoint(kButtonX, y), kButtonSize));
  return button;
}

// Text and accessible name are set from one string, so they stay alike when the mode changes the
// caption.
void SetCaption(QAbstractButton* button, const char* caption) {
  const QString text = QString::fromUtf8(caption);
  button->setText(text);
  NameAfterCaption(button, text);
}

}  // namespace

// The table must outlive the form, since editor_ keeps a reference to it.
TEditForm::TEditForm(MessageTable& table, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      editor_(table),
      prompts_(prompts) {
  setObjectName("EditForm");
  setWindowTitle(kEditorCaption);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(WindowFont());
  setModal(true);
  // The controls must exist before ConnectHandlers, which uses their pointers. The command buttons
  // stay without captions until the first DrawGrid.
  BuildControls();
  ConnectHandlers();
}

void TEditForm::BuildControls() {
  auto* mainPanel = new QFrame(this);
  mainPanel->setObjectName("MainPanel");
  mainPanel->setGeometry(kMainPanel);
  mainPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  mainPanel->setLineWidth(2);
  MainImage = new GridView(editor_, mainPanel);
  MainImage->setObjectName("MainImage");
  MainImage->move(kMainImage);

  AngleGroupBox = new QGroupBox(this);
  AngleGroupBox->setObjectName("AngleGroupBox");
  AngleGroupBox->setGeometry(kAngleGroupBox);
  for (int step = 0; step < GridEditor::kAngleSteps; ++step) {
    auto* button = new QRadioButton(kAngleCaptions[step], AngleGroupBox);
    button->setObjectName(QStringLiteral("AngleRB%1").arg(step + 1));
    // AngleRB1Click reads this property back to learn which of the four buttons was clicked.
    button->setProperty("Tag", step);
    // The captions say degrees, but a step turns the picture by 30 of its 156 columns.
    button->setAccessibleName(QStringLiteral("Angle %1").arg(kAngleCaptions[step]));
    button->setAccessibleDescription(
        QStringLiteral("The stored picture turned by %1 of its %2 columns")
            .arg(step * GridEditor::kPositionsPerAngleStep)
            .arg(kColumns));
    button->move(kAngleButtonX, kAngleButtonY[step]);
    angleButtons_[step] = button;
  }
  angleButtons_[0]->setChecked(true);

  OkBtn = CommandButton(this, "OkBtn", kOkBtnY);
  CancelBtn = CommandButton(this, "CancelBtn", kCancelBtnY);
  UndoBtn = CommandButton(this, "UndoBtn", kUndoBtnY);
  RedoBtn = CommandButton(this, "RedoBtn", kRedoBtnY);
  ImportBtn = CommandButton(this, "ImportBtn", kImportBtnY);
  FontTextBtn = CommandButton(this, "FontTextBtn", kFontTextBtnY);
}

void TEditForm::ConnectHandlers() {
  MainImage->onMouseDown = [this](int x, int y) { MainImageMouseDown(x, y); };
  MainImage->onMouseMove = [this](int x, int y) { MainImageMouseMove(x, y); };
  MainImage->onMouseUp = [this](int, int) { MainImageMouseUp(); };
  MainImage->onCursorStep = [this](CursorStep step) { MainImageCursorStep(step); };
  MainImage->onToggle = [this] { MainImageToggle(); };
  for (QRadioButton* button : angleButtons_) {
    // `clicked` comes from the user only, not from setChecked, so ShowState can move the mark
    // without rotating the grid. It also comes when the chosen button is clicked again, which
    // brings the stored picture back at that angle.
    connect(button, &QRadioButton::clicked, this, &TEditForm::AngleRB1Click);
  }
  connect(OkBtn, &QPushButton::clicked, this, &TEditForm::OkBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TEditForm::CancelBtnClick);
  connect(UndoBtn, &QPushButton::clicked, this, &TEditForm::UndoBtnClick);
  connect(RedoBtn, &QPushButton::clicked, this, &TEditForm::RedoBtnClick);
  connect(ImportBtn, &QPushButton::clicked, this, &TEditForm::ImportBtnClick);
  connect(FontTextBtn, &QPushButton::clicked, this, &TEditForm::FontTextBtnClick);
  connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
          &TEditForm::ImportBtnClick);
  // The shortcuts call the slots directly and don't look at whether the buttons are enabled, so
  // Undo and Redo are also reached with an empty history.
  connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
          &TEditForm::UndoBtnClick);
  for (const QKeySequence& redo :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
    connect(new QShortcut(redo, this), &QShortcut::activated, this, &TEditForm::RedoBtnClick);
  }
}

// The editor loads the line first, because DrawGrid takes both the cells and the language of the
// captions from it. show() returns at once; the outcome arrives later through the OK and Cancel
// handlers.
void TEditForm::Open(int line) {
  editor_.Open(line);
  DrawGrid();
  CentreOnScreen();
  show();
}

void TEditForm::CentreOnScreen() {
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
  // The screen's own origin has to be added below, or the form would land on another monitor. With
  // a 622 pixel wide form on a 1920 wide screen that starts at x = 1920, x is 1920 + 649 = 2569.
  const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->geometry();
  const QSize outer = frameGeometry().size();
  move(area.x() + (area.width() - outer.width()) / 2,
       area.y() + (area.height() - outer.height()) / 2);
}

void TEditForm::OkBtnClick() {
  editor_.Accept();
  hide();
}

void TEditForm::CancelBtnClick() {
  if (editor_.Cancel(prompts_)) hide();
}

// QDialog sends Esc and the close box here. The base version is not called, since it would hide
// the form even when the question about saving was dismissed; while the form stays visible, Qt
// ignores the close.
void TEditForm::reject() {
  CancelBtnClick();
}

void TEditForm::AngleRB1Click() {
  // sender() is set only while a signal is being delivered, so this slot can't be called directly.
  // Rotate starts from the stored picture, so clicks don't add up: step 1 and then step 2 gives a
  // shift of 60 positions, not 90.
  editor_.Rotate(sender()->property("Tag").toInt());
  DrawGrid();
}

void TEditForm::UndoBtnClick() {
  editor_.Undo();
  DrawGrid();
}

void TEditForm::RedoBtnClick() {
  editor_.Redo();
  DrawGrid();
}

// Until OpenSource runs the grid is untouched, so a cancelled file question or an unreadable file
// leaves the drawing and its history as they were.
void TEditForm::ImportBtnClick() {
  const std::optional<std::string> path = prompts_.AskOpenFileName(PictureFiles(editor_.Mode()));
  if (!path) return;
  std::string fault;
  const std::optional<Raster> picture = ReadPictureFile(*path, editor_.Mode(), fault);
  if (!picture) {
    prompts_.ShowError(fault);
    return;
  }
  // Created and connected once, then reused. Connecting on every import would run the handlers
  // several times for one signal.
  if (!importDialog_) {
    importDialog_ = new PictureImportDialog(this);
    ConnectSource(importDialog_);
  }
  importDialog_->Start(*picture, QString::fromStdString(ShownPath(*path)), editor_.Mode());
  OpenSource(importDialog_);
}

void TEditForm::FontTextBtnClick() {
  if (!fontTextDialog_) {
    fontTextDialog_ = new FontTextDialog(this);
    ConnectSource(fontTextDialog_);
  }
  // Start comes before OpenSource, which asks the dialog for its picture straight away.
  fontTextDialog_->Start(editor_.Mode());
  OpenSource(fontTextDialog_);
}

void TEditForm::ConnectSource(PictureSourceDialog* source) {
  connect(source, &PictureSourceDialog::pictureChanged, this, [this, source] {
    // A change while the dialog is hidden must not show a candidate, because no accepted or
    // rejected would follow to end it.
    if (!source->isVisible()) return;
    editor_.ShowCandidate(source->Picture());
    DrawGrid();
  });
  // However many pictures were shown in between, the candidate ends here or in the rejected
  // handler, so the whole adjustment is at most one undo step.
  connect(source, &QDialog::accepted, this, [this] {
    editor_.KeepCandidate();
    DrawGrid();
  });
  connect(source, &QDialog::rejected, this, [this] {
    editor_.DropCandidate();
    DrawGrid();
  });
}

void TEditForm::OpenSource(PictureSourceDialog* source) {
  // The first picture is shown by hand, since the handler of pictureChanged ignores a dialog that
  // is not visible yet. open() doesn't wait; the result comes through accepted or rejected.
  editor_.ShowCandidate(source->Picture());
  DrawGrid();
  source->open();
}

void TEditForm::MainImageMouseDown(int x, int y) {
  editor_.Press(x, y);
  DrawGrid();
}

void TEditForm::MainImageMouseMove(int x, int y) {
  // Moves without a stroke end here and so cost no repaint.
  if (!editor_.Drawing()) return;
  editor_.Drag(x, y);
  DrawGrid();
}

void TEditForm::MainImageMouseUp() {
  // Ending a stroke changes the history but no cell, so the buttons are updated without a repaint.
  editor_.Release();
  ShowState();
}

void TEditForm::MainImageCursorStep(CursorStep step) {
  editor_.MoveCursor(step);
  MainImage->ShowCursor();
}

void TEditForm::MainImageToggle() {
  // ToggleCell does the work of a press and its release in one call, so no stroke is left open.
  editor_.ToggleCell(editor_.Cursor());
  MainImage->ShowCursor();
  DrawGrid();
}

void TEditForm::DrawGrid() {
  // The captions are set on every redraw because the table's mode, and with it their language, can
  // differ from one opening to the next.
  const EditorCaptions captions = EditorCaptionsIn(editor_.Mode());
  const QString angleGroup = QString::fromUtf8(captions.angleGroup);
  AngleGroupBox->setTitle(angleGroup);
  NameAfterCaption(AngleGroupBox, angleGroup);
  SetCaption(OkBtn, captions.ok);
  SetCaption(CancelBtn, captions.cancel);
  const std::tuple<QPushButton*, const char*, const char*> commands[] = {
      {UndoBtn, captions.undo, captions.undoTip},
      {RedoBtn, captions.redo, captions.redoTip},
      {ImportBtn, captions.import, captions.importTip},
      {FontTextBtn, captions.fontText, captions.fontTextTip},
  };
  for (const auto& [button, caption, tip] : commands) {
    SetCaption(button, caption);
    button->setToolTip(QString::fromUtf8(tip));
  }
  MainImage->Redraw();
  ShowState();
}

// The angle button and the history buttons follow the editor, also after an
// undo brings back an earlier angle.
void TEditForm::ShowState() {
  // Radio buttons with the same parent exclude each other, so checking one clears the rest.
  // AngleStep stays within 0..3, the range of the array.
  angleButtons_[editor_.AngleStep()]->setChecked(true);
  UndoBtn->setEnabled(editor_.CanUndo());
  RedoBtn->setEnabled(editor_.CanRedo());
}

}  // namespace rotalux
