#pragma once

#include <QStatusBar>

class QLabel;

namespace rotalux {

// USBStatusBar: panel 0 the maker's contact line, with the progress of a
// download at its right end; panel 1 the state of the link to the fan.
class UsbStatusBar : public QStatusBar {
 public:
  explicit UsbStatusBar(QWidget* form);

  void SetUsbState(const QString& text);
  void SetProgress(const QString& text);
  QString ContactLine() const;
  QString UsbState() const;
  QString Progress() const;

 private:
  QLabel* contact_;
  QLabel* progress_;
  QLabel* usbState_;
};

}  // namespace rotalux
