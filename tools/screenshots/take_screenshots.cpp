// Takes the README's and the AppStream file's pictures of the window from
// the program itself, offscreen, with a simulated fan plugged in:
//   rotalux-screenshots FOLDER
// writes FOLDER/window-en.png, window-cn.png and editor.png.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/main_form.h"
#include "fake_fans/simulated_hid.h"
#include "preview/fan_preview.h"
#include "support/active_window.h"
#include "support/scripted_prompts.h"
#include "window_kit/display_font.h"

namespace {

// Line 1 is fully open on the disc at this tick of the preview.
constexpr int kPreviewTick = 130;

// A simulated fan plugged in before the window starts, so that the status
// bar says "USB Connected.".
struct FanPluggedIn {
  FanPluggedIn() { hid.AddFan(); }
  rotalux::SimulatedHid hid;
};

class Screenshots {
 public:
  explicit Screenshots(QString folder)
      : folder_(std::move(folder)), form_(prompts_, fan_.hid, fan_.hid) {
    form_.show();
    // Only the focus frames differ in a window that is not active.
    rotalux::ActivateWindow(form_);
  }

  bool TakeAll() {
    TypeEnglishLines();
    bool saved = Save(RunPreview(), "window-en.png");
    TypeChineseLines();
    saved = Save(RunPreview(), "window-cn.png") && saved;
    Click("BtnEditor");
    auto* editor = form_.findChild<QWidget*>("EditForm");
    saved = Save(editor->grab().toImage(), "editor.png") && saved;
    return NothingElseCameUp() && saved;
  }

 private:
  void Click(const char* name) { Click(QString::fromLatin1(name)); }
  void Click(const QString& name) {
    QTest::mouseClick(form_.findChild<QPushButton*>(name), Qt::LeftButton);
  }

  QLineEdit* Edit(int row) { return form_.Row(row - 1).Edit(); }

  // What an input method hands over when the user picks a word.
  static void Commit(QLineEdit* edit, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
  }

  void TypeEnglishLines() {
    QTest::keyClicks(Edit(1), "HELLO ");
    for (int key : {1, 2, 3}) Click(QStringLiteral("EngBtn%1").arg(key));
    QTest::keyClicks(Edit(2), "Rotalux");
    QTest::keyClicks(Edit(3), "LED FAN");
    form_.findChild<QComboBox*>("CBA2")->setCurrentIndex(2);
    form_.findChild<QComboBox*>("CBC3")->setCurrentIndex(1);
  }

  void TypeChineseLines() {
    Click("BtnCn");
    Commit(Edit(1), QStringLiteral("旋转风扇"));
    for (int key : {1, 3}) Click(QStringLiteral("CNBtn%1").arg(key));
    Commit(Edit(2), QStringLiteral("你好 LED"));
    Commit(Edit(3), QStringLiteral("欢迎光临"));
  }

  // Starts the preview on line 1 and stops looking at the tick: everything
  // runs on this thread, so no tick comes between the check and the grab.
  QImage RunPreview() {
    QTest::mouseClick(Edit(1), Qt::LeftButton);
    Click("BtnStart");
    while (form_.Preview().Engine().PreviewTick < kPreviewTick)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return form_.grab().toImage();
  }

  // Anything but that question means the pictures do not show what they should.
  bool NothingElseCameUp() const {
    for (const rotalux::ScriptedPrompts::Shown& shown : prompts_.History()) {
      if (shown.question) continue;
      std::fprintf(stderr, "rotalux-screenshots: unexpected box: %s\n", shown.text.c_str());
      return false;
    }
    return prompts_.Dialogs().empty();
  }

  bool Save(const QImage& picture, const char* name) {
    const QString path = folder_ + "/" + name;
    if (picture.save(path)) return true;
    std::fprintf(stderr, "rotalux-screenshots: %s: cannot be written\n", qPrintable(path));
    return false;
  }

  QString folder_;
  // Answers No to the question to save on switching the language.
  rotalux::ScriptedPrompts prompts_;
  FanPluggedIn fan_;
  rotalux::TMainForm form_;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: rotalux-screenshots FOLDER\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QFileInfo(folder).isDir()) {
    std::fprintf(stderr, "rotalux-screenshots: %s: cannot be written: not a folder\n", argv[1]);
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  rotalux::DisplayFont displayFont;
  displayFont.InstallDisplayFont();
  const bool saved = Screenshots(folder).TakeAll();
  displayFont.RemoveDisplayFont();
  return saved ? 0 : 1;
}
