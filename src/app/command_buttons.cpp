#include "app/command_buttons.h"

#include <QGroupBox>
#include <QPushButton>

#include "app/control_input.h"
#include "app/language_pictures.h"

namespace rotalux {

namespace {

constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 25;

QPushButton* MakeButton(const char* name, const QRect& place, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setGeometry(place);
  PressOnEnter(button);
  return button;
}

QPushButton* MakeCommand(const char* name, int x, int y, QWidget* parent) {
  return MakeButton(name, QRect(x, y, kButtonWidth, kButtonHeight), parent);
}

QPushButton* MakeLanguageButton(const char* name, const QRect& place, LanguageMode language,
                                QWidget* parent) {
  QPushButton* button = MakeButton(name, place, parent);
  button->setIcon(LanguagePicture(language));
  button->setIconSize(QSize(kLanguagePictureWidth, kLanguagePictureHeight));
  return button;
}

}  // namespace

CommandButtons BuildCommandButtons(QWidget* parent) {
  auto* box = new QGroupBox(parent);
  box->setObjectName("GroupBox4");
  box->setGeometry(0, 0, 169, 177);
  return {
      box,
      MakeLanguageButton("BtnCn", QRect(6, 13, 65, 31), LanguageMode::Chinese, box),
      MakeLanguageButton("BtnEng", QRect(94, 13, 65, 30), LanguageMode::English, box),
      MakeCommand("BtnStop", 6, 50, box),
      MakeCommand("BtnOpen", 94, 49, box),
      MakeCommand("BtnStart", 6, 81, box),
      MakeCommand("BtnSave", 94, 81, box),
      MakeCommand("BtnEditor", 6, 112, box),
      MakeCommand("BtnSend", 94, 112, box),
      MakeCommand("BtnClear", 6, 143, box),
      MakeCommand("BtnExit", 94, 143, box),
  };
}

}  // namespace rotalux
