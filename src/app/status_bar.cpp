#include "app/status_bar.h"

#include <QLabel>

#include "transfer/session/download_texts.h"

namespace rotalux {

namespace {

constexpr int kHeight = 19;
constexpr int kContactWidth = 500;
constexpr int kUsbStateWidth = 180;
constexpr int kProgressMargin = 4;
constexpr char kContactLine[] = "Quillmarsh LED fans";

// A panel is read out by its text; the window describes what the text is about.
QLabel* MakePanel(int width, const char* name, QStatusBar* bar) {
  auto* panel = new QLabel(bar);
  panel->setObjectName(name);
  panel->setFixedWidth(width);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bar->addWidget(panel);
  return panel;
}

}  // namespace

UsbStatusBar::UsbStatusBar(QWidget* form) : QStatusBar(form) {
  setObjectName("USBStatusBar");
  setSizeGripEnabled(false);
  setGeometry(0, form->height() - kHeight, form->width(), kHeight);
  contact_ = MakePanel(kContactWidth, "MakerPanel", this);
  usbState_ = MakePanel(kUsbStateWidth, "UsbStatePanel", this);
  contact_->setText(kContactLine);
  usbState_->setText(UsbStateText(UsbState::Disconnected));

  // The progress shares panel 0 so that neither status text changes.
  progress_ = new QLabel(contact_);
  progress_->setObjectName("DownloadProgress");
  progress_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  progress_->setGeometry(kContactWidth / 2, 0, kContactWidth / 2 - kProgressMargin, kHeight);
}

void UsbStatusBar::SetUsbState(const QString& text) {
  usbState_->setText(text);
}

void UsbStatusBar::SetProgress(const QString& text) {
  progress_->setText(text);
}

QString UsbStatusBar::ContactLine() const {
  return contact_->text();
}

QString UsbStatusBar::UsbState() const {
  return usbState_->text();
}

QString UsbStatusBar::Progress() const {
  return progress_->text();
}

}  // namespace rotalux
