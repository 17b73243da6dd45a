#pragma once

class QGroupBox;
class QPushButton;
class QWidget;

namespace rotalux {

// GroupBox4: the two language buttons and the eight command buttons.
struct CommandButtons {
  QGroupBox* GroupBox4;
  QPushButton* BtnCn;
  QPushButton* BtnEng;
  QPushButton* BtnStop;
  QPushButton* BtnOpen;
  QPushButton* BtnStart;
  QPushButton* BtnSave;
  QPushButton* BtnEditor;
  QPushButton* BtnSend;
  QPushButton* BtnClear;
  QPushButton* BtnExit;
};

CommandButtons BuildCommandButtons(QWidget* parent);

}  // namespace rotalux
