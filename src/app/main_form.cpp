#include "app/main_form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QWindow>
#include <utility>

#include "app/about_text.h"
#include "app/command_guard.h"
#include "app/command_shortcuts.h"
#include "app/language_texts.h"
#include "app/pixel_ratio_watch.h"
#include "app/status_bar.h"
#include "app/table_area.h"
#include "app/title_labels.h"
#include "app/window_device_ui.h"
#include "app/window_fans.h"
#include "editor/ui/edit_form.h"
#include "fan/download_image.h"
#include "files/file_commands.h"
#include "keyboards/keyboard_keys.h"
#include "keyboards/symbol_keyboard.h"
#include "platform/qt_device_link.h"
#include "preview/fan_preview.h"
#include "prompts/prompts.h"
#include "window_kit/form_fonts.h"
#include "window_kit/spoken_caption.h"

namespace rotalux {

namespace {

constexpr int kClientWidth = 691;
constexpr int kClientHeight = 432;
constexpr QRect kGroupBox2(170, 237, 521, 177);
constexpr char kWindowCaption[] = "Rotalux - LED fan message editor";

std::array<TableRow*, kRowControls> TableRows(
    const std::array<std::unique_ptr<RowControls>, kRowControls>& rows) {
  std::array<TableRow*, kRowControls> pointers{};
  for (int line = 0; line < kRowControls; ++line) pointers[line] = rows[line].get();
  return pointers;
}

int TagOf(const QObject* control) {
  return control->property("Tag").toInt();
}

}  // namespace

TMainForm::TMainForm(Prompts& prompts, HidBackend& hid, DeviceNotifications& notifications,
                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      prompts_(prompts) {
  setObjectName("MainForm");
  setWindowTitle(kWindowCaption);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(WindowFont());

  BuildTitleLabels(this);
  BtnAbout = BuildAboutButton(this);
  TableArea tableArea = BuildTableArea(this);
  DataScrollBox = tableArea.DataScrollBox;
  rows_ = std::move(tableArea.rows);
  table_ = std::make_unique<MessageTable>(TableRows(rows_));

  auto* groupBox2 = new QGroupBox(this);
  groupBox2->setObjectName("GroupBox2");
  groupBox2->setGeometry(kGroupBox2);
  buttons_ = BuildCommandButtons(groupBox2);
  keyboards_ = BuildKeyboardArea(groupBox2, DisplayFontAt(kKeyboardFontPixels));
  preview_ = BuildPreviewPanel(this);
  fanPreview_ =
      std::make_unique<FanPreview>(*table_, [image = preview_.ImageLed](const QImage& disc) {
        image->setPixmap(QPixmap::fromImage(disc));
      });
  WatchPixelRatio(preview_.ImageLed,
                  [preview = fanPreview_.get()](qreal ratio) { preview->SetPixelRatio(ratio); });
  USBStatusBar = new UsbStatusBar(this);
  deviceUi_ =
      std::make_unique<WindowDeviceUi>(*USBStatusBar, prompts_, [this] { return table_->Mode; });
  device_ = std::make_unique<QtDeviceLink>(hid, *deviceUi_, [this] { USBTimerTimer(); });
  fans_ = std::make_unique<WindowFans>(hid, notifications, prompts_, *deviceUi_, *device_,
                                       [this] { return table_->Mode; });
  device_->StartUp(fans_->Notifications());
  fans_->StartUp();

  table_->onLanguageSetup = [this](LanguageMode mode) { ShowLanguage(mode); };
  SetupEnglish();
  commands_ = std::make_unique<CommandGuard>(*table_, prompts_);
  ConnectHandlers();
  FormCreate();
  // The editor lives as long as the window and is only shown and hidden.
  EditForm = new TEditForm(*table_, prompts_, this);
}

TMainForm::~TMainForm() {
  StopReadThread();
}

template <typename Control, typename Signal>
void TMainForm::ConnectCommand(Control* control, Signal signal, void (TMainForm::*handler)()) {
  connect(control, signal, this, [this, handler] { RunCommand([&] { (this->*handler)(); }); });
}

bool TMainForm::RunCommand(const std::function<void()>& command) {
  return commands_->Run(command);
}

void TMainForm::ConnectHandlers() {
  for (const auto& row : rows_) {
    ConnectCommand(row->Edit(), &QLineEdit::textChanged, &TMainForm::maskeditOnChange);
    row->Edit()->installEventFilter(this);
  }
  // activated comes from the user only, never from a selection by program.
  // Every usable row's lists share the handlers of row 1, so that no change
  // of an effect is closed away unsaved.
  for (int line = 0; line < kUsableLines; ++line) {
    ConnectCommand(rows_[line]->List(EffectList::Open), &QComboBox::activated,
                   &TMainForm::CBA1Change);
    ConnectCommand(rows_[line]->List(EffectList::Close), &QComboBox::activated,
                   &TMainForm::CBB1Change);
    ConnectCommand(rows_[line]->List(EffectList::Turn), &QComboBox::activated,
                   &TMainForm::CBB1Change);
  }

  const std::pair<QPushButton*, void (TMainForm::*)()> commands[] = {
      {buttons_.BtnCn, &TMainForm::BtnCnClick},
      {buttons_.BtnEng, &TMainForm::BtnEngClick},
      {buttons_.BtnStart, &TMainForm::BtnStartClick},
      {buttons_.BtnStop, &TMainForm::BtnStopClick},
      {buttons_.BtnEditor, &TMainForm::BtnEditorClick},
      {buttons_.BtnOpen, &TMainForm::BtnOpenClick},
      {buttons_.BtnSend, &TMainForm::BtnSendClick},
      {buttons_.BtnSave, &TMainForm::BtnSaveClick},
      {buttons_.BtnClear, &TMainForm::BtnClearClick},
      {buttons_.BtnExit, &TMainForm::BtnExitClick},
  };
  for (const auto& [button, handler] : commands)
    ConnectCommand(button, &QPushButton::clicked, handler);
  ConnectCommand(BtnAbout, &QToolButton::clicked, &TMainForm::BtnAboutClick);
  ConnectCommand(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated,
                 &TMainForm::BtnAboutClick);
  AddCommandShortcuts(this);

  for (QPushButton* key : keyboards_.CNScrollBox->Buttons())
    ConnectCommand(key, &QPushButton::clicked, &TMainForm::CNBtnClick);
  for (QPushButton* key : keyboards_.EngScrollBox->Buttons())
    ConnectCommand(key, &QPushButton::clicked, &TMainForm::EngBtnClick);
}

void TMainForm::FormCreate() {
  CentreOnScreen();
}

void TMainForm::CentreOnScreen() {
  const QRect screen =
      (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
  const QSize outer = frameGeometry().size();
  move(screen.x() + (screen.width() - outer.width()) / 2,
       screen.y() + (screen.height() - outer.height()) / 2);
}

// The hints follow the palette, also when it or the theme changes.
void TMainForm::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ThemeChange:
      ColourHints(this);
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

// A window manager adds its frame only when the window is mapped, so the
// window is centred once more when it is first on screen, by its outer size.
void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!centredWithFrame_ && windowHandle()) windowHandle()->installEventFilter(this);
}

void TMainForm::SetupChinese() {
  table_->SetupLanguage(LanguageMode::Chinese);
}

void TMainForm::SetupEnglish() {
  table_->SetupLanguage(LanguageMode::English);
}

void TMainForm::ShowLanguage(LanguageMode mode) {
  // First, so that the tips below read Qt's names of the keys in the new language.
  qtTexts_.SpeakIn(mode);
  DataScrollBox->verticalScrollBar()->setValue(0);
  for (const LanguageCaption& caption : LanguageCaptions()) {
    const QString text = QString::fromUtf8(caption.In(mode));
    auto* control = findChild<QWidget*>(caption.control);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
    if (auto* label = qobject_cast<QLabel*>(control)) {
      label->setText(text);
      label->adjustSize();
    }
    NameAfterCaption(control, text);
  }
  for (const SpokenControl& spoken : SpokenControls()) {
    auto* control = findChild<QWidget*>(spoken.control);
    if (spoken.name.english) control->setAccessibleName(QString::fromUtf8(spoken.name.In(mode)));
    if (spoken.description.english)
      control->setAccessibleDescription(QString::fromUtf8(spoken.description.In(mode)));
  }
  for (const auto& row : rows_) row->NameFor(mode);
  NameAboutButton(BtnAbout, mode);
  WriteShortcutTips(this);
  keyboards_.EngPanel->setVisible(mode == LanguageMode::English);
  // Covered by EngPanel, the Chinese keyboard would still be in the Tab chain.
  keyboards_.CNScrollBox->setVisible(mode == LanguageMode::Chinese);
  SymbolKeyboard* keyboard =
      mode == LanguageMode::English ? keyboards_.EngScrollBox : keyboards_.CNScrollBox;
  keyboard->ScrollToTop();
  keyboard->WriteCaptions();
}

bool TMainForm::AskToSave() {
  return AskToSaveTable(*table_, prompts_, [this] { return SaveTable(); });
}

void TMainForm::BtnCnClick() {
  SwitchLanguage(LanguageMode::Chinese);
}

void TMainForm::BtnEngClick() {
  SwitchLanguage(LanguageMode::English);
}

void TMainForm::SwitchLanguage(LanguageMode mode) {
  if (table_->Mode == mode) return;
  FocusEdit(0, 0);
  table_->CurrentLine = 0;
  BtnStopClick();
  // Asked while the texts are still there, so a save keeps the old language.
  // The language stays when the user wanted the table saved and it was not.
  if (table_->Modified && !AskToSave()) return;
  table_->SetupLanguage(mode);
}

void TMainForm::BtnStartClick() {
  fanPreview_->Start(table_->CurrentLine);
}

void TMainForm::BtnStopClick() {
  fanPreview_->Stop();
}

// The preview goes on behind the editor and shows what OK stores at its
// next change of line.
void TMainForm::BtnEditorClick() {
  EditForm->Open(table_->CurrentLine);
}

void TMainForm::BtnOpenClick() {
  BtnStopClick();
  const std::optional<std::string> chosen = ChooseMessageFile(prompts_);
  if (chosen) OpenFile(*chosen);
}

void TMainForm::OpenFile(const std::string& path) {
  RunCommand([&] {
    openedFileName_ = path;
    OpenMessageFile(path, *table_, prompts_);
  });
}

void TMainForm::BtnSendClick() {
  BtnStopClick();
  fans_->Send(BuildDownloadImage(*table_));
}

void TMainForm::USBTimerTimer() {
  device_->CheckAnswer();
}

void TMainForm::BtnSaveClick() {
  SaveTable();
}

bool TMainForm::SaveTable() {
  BtnStopClick();
  return SaveMessageTable(*table_, prompts_);
}

void TMainForm::StopReadThread() {
  device_->StopReadThread();
}

void TMainForm::BtnClearClick() {
  BtnStopClick();
  preview_.ImageLed->update();
  table_->Clear();
  FocusEdit(0, 0);
}

void TMainForm::BtnExitClick() {
  BtnStopClick();
  close();
}

void TMainForm::BtnAboutClick() {
  prompts_.ShowAbout(AboutText(table_->Mode), kAboutCaption.In(table_->Mode));
}

// The download goes on while the user answers the question to save, and
// stops only once the window really closes.
void TMainForm::closeEvent(QCloseEvent* event) {
  bool closing = false;
  RunCommand([&] { closing = FormClose(); });
  if (closing) {
    fans_->StopDownload();
    event->accept();
  } else {
    event->ignore();
  }
}

// The window stays open when the user wanted the table saved and it was not.
bool TMainForm::FormClose() {
  return AskToSave();
}

void TMainForm::maskeditOnChange() {
  OnRowTextChanged(*table_, TagOf(sender()), *this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLineEdit*>(watched) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    RunCommand([&] { maskeditOnClick(TagOf(watched)); });
  }
  if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() &&
      !std::exchange(centredWithFrame_, true)) {
    windowHandle()->removeEventFilter(this);
    CentreOnScreen();
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::maskeditOnClick(int row) {
  OnRowClicked(*table_, row);
}

void TMainForm::CBA1Change() {
  table_->NoteListChanged();
}

// The close and turn lists change the table as the open lists do.
void TMainForm::CBB1Change() {
  CBA1Change();
}

void TMainForm::CNBtnClick() {
  InsertKey(LanguageMode::Chinese, sender());
}

void TMainForm::EngBtnClick() {
  InsertKey(LanguageMode::English, sender());
}

void TMainForm::InsertKey(LanguageMode keyboard, QObject* button) {
  const int key = KeyOfTag(TagOf(button));
  RowControls& row = *rows_[table_->CurrentLine];
  QLineEdit* edit = row.Edit();
  const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const Insertion insertion =
      rotalux::InsertKey(keyboard, row.Text(), caret, KeyCharacter(keyboard, key));
  // Set without SuppressEditChange: the change is handled exactly as typing.
  if (insertion.accepted) row.SetText(insertion.text);
  // A key with the focus was pressed from the keyboard and keeps the focus, so
  // that the arrows go on from it; a click never gives a key the focus, and
  // hands it to the row to type on.
  if (static_cast<QWidget*>(button)->hasFocus()) {
    rows_[table_->CurrentLine]->Edit()->setCursorPosition(insertion.caret);
  } else {
    FocusEdit(table_->CurrentLine, insertion.caret);
  }
}

void TMainForm::FocusEdit(int line, int caret) {
  QLineEdit* edit = rows_[line]->Edit();
  edit->setFocus();
  edit->setCursorPosition(caret);
}

void TMainForm::ShowBadCharacterMessage() {
  prompts_.ShowMessage(kBadCharacterMessage);
}

void TMainForm::MoveCaretToEnd(int row) {
  rows_[row - 1]->Edit()->end(false);
}

}  // namespace rotalux
