// The window program as `rotalux` runs it, driven from inside by a list of
// steps. A Wayland client can neither type into another client's windows nor
// click them, so the steps run in the program itself, on its real window,
// editor, message boxes and Qt's file dialogs. Nothing here places a window:
// under Wayland the compositor does.
//
// Usage: wayland_window_driver session FOLDER   type, edit, About, Save into
//                                               FOLDER, change, Open, Exit
//        wayland_window_driver reopen FILE      FILE given at start is open
//
// Prints each step as it starts and a line of progress while it waits; a
// failed check goes to stderr and ends the program with status 1.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window_program.h"

namespace {

constexpr int kPollMilliseconds = 20;
constexpr int kPollsPerProgressLine = 500;  // one line every 10 s or more
constexpr char kExpectedPlatform[] = "wayland";
constexpr char kRowText[] = "HI";
constexpr char kFontText[] = "W";
constexpr char kSavedName[] = "kept";
constexpr char kSavedFile[] = "kept.led";
constexpr char kDrawingQuestion[] = "Data has been changed";
constexpr char kAboutTitle[] = "About Rotalux";

bool failed = false;
// The step the script waits for; empty once the last one has run.
std::string waitingFor = "the script to start";

void Fail(const std::string& message) {
  std::fprintf(stderr, "wayland_window_driver: %s\n", message.c_str());
  failed = true;
  // Ends every event loop, the nested ones of open dialogs included.
  QCoreApplication::exit(1);
}

void Expect(bool holds, const std::string& message) {
  if (!holds) Fail(message);
}

// One step: once `ready` holds, `act` runs.
struct Step {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
};

// Runs the steps in turn from a timer, which also fires in the event loops
// of modal dialogs; so an action that opens one must not wait for it, and
// presses its button through the event queue (see Press).
class StepRunner : public QObject {
 public:
  explicit StepRunner(std::deque<Step> steps) : steps_(std::move(steps)) {
    connect(&timer_, &QTimer::timeout, this, &StepRunner::Poll);
    timer_.start(kPollMilliseconds);
    Announce();
  }

 private:
  void Announce() {
    polls_ = 0;
    waitingFor = steps_.empty() ? std::string() : steps_.front().what;
    if (!steps_.empty()) std::printf("waiting for %s\n", waitingFor.c_str());
    std::fflush(stdout);
  }

  void Poll() {
    if (steps_.empty() || failed) return;
    if (!steps_.front().ready()) {
      if (++polls_ % kPollsPerProgressLine == 0) {
        std::printf("still waiting for %s\n", steps_.front().what.c_str());
        std::fflush(stdout);
      }
      return;
    }
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step.act();
    Announce();
  }

  std::deque<Step> steps_;
  QTimer timer_;
  int polls_ = 0;
};

// Clicks from the event loop, so that a button whose command opens a modal
// dialog does not hold up the steps.
void Press(QAbstractButton* button) {
  Expect(button != nullptr, "no button to press");
  if (!button) return;
  QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

bool Exposed(const QWidget* widget) {
  return widget && widget->isVisible() && widget->windowHandle() &&
         widget->windowHandle()->isExposed();
}

// The shown top-level window of type T that `matches`, or nullptr.
template <typename T>
T* ShownWindow(const std::function<bool(T*)>& matches = [](T*) { return true; }) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<T*>(widget);
    if (window && Exposed(window) && matches(window)) return window;
  }
  return nullptr;
}

template <typename T>
T* Child(QObject* parent, const char* name) {
  T* child = parent ? parent->findChild<T*>(name) : nullptr;
  Expect(child != nullptr, std::string("no control named ") + name);
  return child;
}

QWidget* Editor() {
  return ShownWindow<QWidget>([](QWidget* window) { return window->objectName() == "EditForm"; });
}

QLineEdit* RowEdit(QWidget& window) {
  return Child<QLineEdit>(&window, "ME1");
}

// Checks that the message box shown is the one expected, by a text it
// holds in its title or message, and presses `button`.
void AnswerBox(const char* expected, QMessageBox::StandardButton button) {
  QMessageBox* box = ShownWindow<QMessageBox>();
  Expect(box->windowTitle().contains(expected) || box->text().contains(expected),
         "a box \"" + box->windowTitle().toStdString() + "\" says \"" + box->text().toStdString() +
             "\"");
  Press(box->button(button));
}

// Types `path` into Qt's file dialog and presses Return, as a user answers it.
void AnswerFileDialog(QFileDialog* dialog, const QString& path) {
  auto* name = Child<QLineEdit>(dialog, "fileNameEdit");
  if (!name) return;
  // Set rather than typed: typing opens the name completer's popup.
  name->setText(path);
  QTest::keyClick(name, Qt::Key_Return);
}

std::deque<Step> SessionSteps(QWidget& window, const QString& folder) {
  const QString saved = folder + "/" + kSavedName;
  auto gridBefore = std::make_shared<QImage>();
  auto grid = [] { return Child<QWidget>(Editor(), "MainImage"); };
  return {
      {"the main window", [&window] { return Exposed(&window); },
       [&window] {
         Expect(QGuiApplication::platformName() == kExpectedPlatform,
                "the platform is " + QGuiApplication::platformName().toStdString());
         QTest::keyClicks(RowEdit(window), kRowText);
         Press(Child<QAbstractButton>(&window, "BtnEditor"));
       }},
      {"the editor", [] { return Editor() != nullptr; },
       [grid, gridBefore] {
         *gridBefore = grid()->grab().toImage();
         Press(Child<QAbstractButton>(Editor(), "FontTextBtn"));
       }},
      {"the Text dialog",
       [] {
         return ShownWindow<QWidget>(
                    [](QWidget* w) { return w->objectName() == "FontTextDialog"; }) != nullptr;
       },
       [] {
         QWidget* dialog = Child<QWidget>(Editor(), "FontTextDialog");
         QTest::keyClicks(Child<QLineEdit>(dialog, "TextEdit"), kFontText);
         QTest::keyClick(dialog, Qt::Key_Return);
       }},
      {"the text in the editor's grid",
       [] { return !Child<QWidget>(Editor(), "FontTextDialog")->isVisible(); },
       [grid, gridBefore] {
         Expect(grid()->grab().toImage() != *gridBefore,
                "the editor's grid looks the same after Text…");
         Press(Child<QAbstractButton>(Editor(), "CancelBtn"));
       }},
      {"the question to save the drawing", [] { return ShownWindow<QMessageBox>() != nullptr; },
       [] { AnswerBox(kDrawingQuestion, QMessageBox::Cancel); }},
      {"the editor to close", [] { return Editor() == nullptr; },
       [&window] {
         Expect(RowEdit(window)->text() == kRowText, "Cancel on the question changed the row");
         Press(Child<QAbstractButton>(&window, "BtnAbout"));
       }},
      {"the About box", [] { return ShownWindow<QMessageBox>() != nullptr; },
       [] { AnswerBox(kAboutTitle, QMessageBox::Ok); }},
      {"the About box to close", [] { return ShownWindow<QMessageBox>() == nullptr; },
       [&window] { Press(Child<QAbstractButton>(&window, "BtnSave")); }},
      {"the Save dialog", [] { return ShownWindow<QFileDialog>() != nullptr; },
       [saved] { AnswerFileDialog(ShownWindow<QFileDialog>(), saved); }},
      {"the saved file", [saved] { return QFileInfo::exists(saved + ".led"); },
       [&window] {
         QTest::keyClicks(RowEdit(window), "X");
         Press(Child<QAbstractButton>(&window, "BtnOpen"));
       }},
      {"the Open dialog", [] { return ShownWindow<QFileDialog>() != nullptr; },
       [folder] { AnswerFileDialog(ShownWindow<QFileDialog>(), folder + "/" + kSavedFile); }},
      {"the saved text back in row 1", [&window] { return RowEdit(window)->text() == kRowText; },
       [&window] { Press(Child<QAbstractButton>(&window, "BtnExit")); }},
  };
}

std::deque<Step> ReopenSteps(QWidget& window) {
  return {
      {"the main window with the file", [&window] { return Exposed(&window); },
       [&window] {
         Expect(RowEdit(window)->text() == kRowText,
                "row 1 holds \"" + RowEdit(window)->text().toStdString() + "\"");
         Press(Child<QAbstractButton>(&window, "BtnExit"));
       }},
  };
}

int Usage() {
  std::fputs("usage: wayland_window_driver session FOLDER | reopen FILE\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) return Usage();
  const std::string script = argv[1];
  const QString argument = QString::fromLocal8Bit(argv[2]);
  if (script != "session" && script != "reopen") return Usage();

  // The program sees its name and, to reopen, the file.
  std::vector<char*> programArguments = {argv[0]};
  if (script == "reopen") programArguments.push_back(argv[2]);
  int programArgc = static_cast<int>(programArguments.size());
  programArguments.push_back(nullptr);

  const int status =
      rotalux::RunWindowProgram(programArgc, programArguments.data(), [&](QWidget& window) {
        auto* runner = new StepRunner(script == "session" ? SessionSteps(window, argument)
                                                          : ReopenSteps(window));
        runner->setParent(&window);
      });
  if (failed) return 1;
  if (!waitingFor.empty()) {
    std::fprintf(stderr, "wayland_window_driver: the program ended while waiting for %s\n",
                 waitingFor.c_str());
    return 1;
  }
  return status;
}
