#include <QApplication>
#include <QMessageBox>
#include <csignal>
#include <exception>

#include "app/display_font.h"
#include "app/main_form.h"
#include "app/qt_prompts.h"
#include "app/run_settings.h"
#include "device/hidapi_backend.h"
#include "device/udev_monitor.h"

namespace {

constexpr char kApplicationTitle[] = "Rotalux V1.1";

// What reaches the top is shown, never logged; the program then ends as usual.
void ShowFailure(const QString& message) {
  QMessageBox::critical(nullptr, kApplicationTitle, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Past a file-size limit a save then fails with EFBIG and is reported,
  // instead of the signal ending the program with the work unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication application(argc, argv);
  application.setApplicationDisplayName(kApplicationTitle);
  const rotalux::RunSettings runSettings;
  rotalux::DisplayFont displayFont;
  displayFont.InstallDisplayFont();
  try {
    rotalux::QtPrompts prompts;
    rotalux::HidapiBackend hid;
    rotalux::UdevMonitor udevMonitor;
    rotalux::TMainForm mainForm(prompts, hid, udevMonitor);
    prompts.SetParent(&mainForm);
    mainForm.show();
    application.exec();
  } catch (const std::exception& failure) {
    ShowFailure(QString::fromUtf8(failure.what()));
  } catch (...) {
    ShowFailure(QString());
  }
  displayFont.RemoveDisplayFont();
  return 0;
}
