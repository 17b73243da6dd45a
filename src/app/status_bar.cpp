#include "app/status_bar.h"

#include <QLabel>

namespace rotalux {

namespace {

constexpr int kHeight = 19;
constexpr int kContactWidth = 500;
constexpr int kUsbStateWidth = 180;
constexpr char kContactLine[] = "Quillmarsh LED fans - ask your dealer for service and updates";

QLabel* MakePanel(int width, QStatusBar* bar) {
  auto* panel = new QLabel(bar);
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
  contact_ = MakePanel(kContactWidth, this);
  usbState_ = MakePanel(kUsbStateWidth, this);
  contact_->setText(kContactLine);
  SetUsbConnected(false);
}

void UsbStatusBar::SetUsbConnected(bool connected) {
  usbState_->setText(connected ? "USB Connected." : "USB Disconnect.");
}

QString UsbStatusBar::ContactLine() const {
  return contact_->text();
}

QString UsbStatusBar::UsbState() const {
  return usbState_->text();
}

}  // namespace rotalux
