#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/command_buttons.h"
#include "app/preview_panel.h"
#include "app/qt_translations.h"
#include "app/row_controls.h"
#include "keyboards/keyboard_area.h"
#include "render/row_edit.h"
#include "table/message_table.h"

class QCloseEvent;
class QScrollArea;
class QShowEvent;
class QToolButton;

namespace rotalux {

class CommandGuard;
class DeviceNotifications;
class FanPreview;
class HidBackend;
class Prompts;
class QtDeviceLink;
class TEditForm;
class UsbStatusBar;
class WindowDeviceUi;
class WindowFans;

// The main window: the message table as rows of controls, the command
// buttons, the two keyboards, the preview picture and the status bar. Each
// handler hands its work to the part of the program that owns it.
class TMainForm : public QWidget, private EntryFeedback {
  Q_OBJECT

 public:
  // The fan is reached through `hid`; `notifications` tells of HID
  // interfaces coming and going.
  TMainForm(Prompts& prompts, HidBackend& hid, DeviceNotifications& notifications,
            QWidget* parent = nullptr);
  ~TMainForm() override;

  MessageTable& Table() { return *table_; }
  RowControls& Row(int line) { return *rows_[line]; }
  const FanPreview& Preview() const { return *fanPreview_; }
  QtDeviceLink& Device() { return *device_; }
  // The file last chosen for opening; empty at start.
  const std::string& OpenedFileName() const { return openedFileName_; }

  void SetupChinese();
  void SetupEnglish();
  // Whether the table may now be given up: nothing to save, the user
  // answered No, or the save wrote a file.
  bool AskToSave();
  // What Open does once a file is chosen, as a command of its own: a file
  // given at start comes here.
  void OpenFile(const std::string& path);

 public slots:
  void BtnCnClick();
  void BtnEngClick();
  void BtnStartClick();
  void BtnStopClick();
  void BtnEditorClick();
  void BtnOpenClick();
  void BtnSendClick();
  // A tick of the download's 5 ms USBTimer.
  void USBTimerTimer();
  void BtnSaveClick();
  void BtnClearClick();
  void BtnExitClick();
  void BtnAboutClick();
  void maskeditOnChange();
  void CBA1Change();
  void CBB1Change();
  void CNBtnClick();
  void EngBtnClick();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowBadCharacterMessage() override;
  void MoveCaretToEnd(int row) override;

  // Runs a handler as one command: a fault is shown and leaves the table as it was.
  bool RunCommand(const std::function<void()>& command);
  template <typename Control, typename Signal>
  void ConnectCommand(Control* control, Signal signal, void (TMainForm::*handler)());
  void ConnectHandlers();
  void FormCreate();
  void CentreOnScreen();
  bool FormClose();
  bool SaveTable();
  void ShowLanguage(LanguageMode mode);
  void SwitchLanguage(LanguageMode mode);
  void maskeditOnClick(int row);
  void InsertKey(LanguageMode keyboard, QObject* button);
  void FocusEdit(int line, int caret);
  void StopReadThread();

  Prompts& prompts_;
  QtTranslations qtTexts_;
  std::string openedFileName_;
  std::array<std::unique_ptr<RowControls>, kRowControls> rows_;
  std::unique_ptr<MessageTable> table_;
  std::unique_ptr<CommandGuard> commands_;
  bool centredWithFrame_ = false;
  QScrollArea* DataScrollBox;
  QToolButton* BtnAbout;
  CommandButtons buttons_;
  KeyboardArea keyboards_;
  PreviewPanel preview_;
  // Declared after the table it reads, so it goes first.
  std::unique_ptr<FanPreview> fanPreview_;
  UsbStatusBar* USBStatusBar;
  TEditForm* EditForm;
  std::unique_ptr<WindowDeviceUi> deviceUi_;
  // Declared last: their reader threads go before everything they use.
  std::unique_ptr<QtDeviceLink> device_;
  std::unique_ptr<WindowFans> fans_;
};

}  // namespace rotalux
