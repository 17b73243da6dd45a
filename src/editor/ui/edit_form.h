#pragma once

#include <QDialog>
#include <array>

#include "editor/grid_editor.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace rotalux {

class FontTextDialog;
class GridView;
class PictureImportDialog;
class PictureSourceDialog;
class Prompts;

// The picture editor dialog: the polar grid of one line, the four angle
// buttons, OK, Cancel, Undo, Redo, Import… and Text…. Created once with the main window and
// only shown and hidden; the editing itself is GridEditor's.
class TEditForm : public QDialog {
  Q_OBJECT

 public:
  TEditForm(MessageTable& table, Prompts& prompts, QWidget* parent);

  // The dialog's part of BtnEditorClick: loads line `line`, draws the grid
  // and shows the dialog, modal, centred on the screen. Returns at once;
  // OK and Cancel do their work when pressed.
  void Open(int line);

  const GridEditor& Editor() const { return editor_; }

 public slots:
  void OkBtnClick();
  void CancelBtnClick();
  void AngleRB1Click();
  void UndoBtnClick();
  void RedoBtnClick();
  void ImportBtnClick();
  void FontTextBtnClick();

 protected:
  // Esc and the close box leave as Cancel does; while the dialog stays
  // open, QDialog ignores the close.
  void reject() override;

 private:
  void BuildControls();
  void ConnectHandlers();
  void MainImageMouseDown(int x, int y);
  void MainImageMouseMove(int x, int y);
  void MainImageMouseUp();
  void MainImageCursorStep(CursorStep step);
  void MainImageToggle();
  void DrawGrid();
  void ShowState();
  void CentreOnScreen();
  // Shows the source's picture in the grid while its dialog is open; OK
  // keeps it as one undo step, Cancel brings the grid back.
  void ConnectSource(PictureSourceDialog* source);
  void OpenSource(PictureSourceDialog* source);

  GridEditor editor_;
  Prompts& prompts_;
  GridView* MainImage;
  QGroupBox* AngleGroupBox;
  std::array<QRadioButton*, GridEditor::kAngleSteps> angleButtons_;
  QPushButton* OkBtn;
  QPushButton* CancelBtn;
  QPushButton* UndoBtn;
  QPushButton* RedoBtn;
  QPushButton* ImportBtn;
  QPushButton* FontTextBtn;
  // Made when first used, so that start-up does not fill the font list.
  PictureImportDialog* importDialog_ = nullptr;
  FontTextDialog* fontTextDialog_ = nullptr;
};

}  // namespace rotalux
