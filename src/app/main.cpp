#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/display_font.h"
#include "app/main_form.h"
#include "app/qt_prompts.h"

namespace {

constexpr char kApplicationTitle[] = "Rotalux V1.1";

// What reaches the top is shown, never logged; the program then ends as usual.
void ShowFailure(const QString& message) {
  QMessageBox::critical(nullptr, kApplicationTitle, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationDisplayName(kApplicationTitle);
  rotalux::DisplayFont displayFont;
  displayFont.InstallDisplayFont();
  try {
    rotalux::QtPrompts prompts;
    rotalux::TMainForm mainForm(prompts);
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
