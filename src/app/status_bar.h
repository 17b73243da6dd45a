#pragma once

#include <QStatusBar>

class QLabel;

namespace rotalux {

// USBStatusBar: panel 0 the maker's contact line, panel 1 the state of the
// link to the fan.
class UsbStatusBar : public QStatusBar {
 public:
  explicit UsbStatusBar(QWidget* form);

  void SetUsbConnected(bool connected);
  QString ContactLine() const;
  QString UsbState() const;

 private:
  QLabel* contact_;
  QLabel* usbState_;
};

}  // namespace rotalux
