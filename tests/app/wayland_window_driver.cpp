// The window program as `rotalux` runs it, driven from inside by a list of
// steps. A Wayland client can neither type into another client's windows nor
// click them, so the steps run in the program itself, on its real window,
// editor, message boxes and Qt's file dialogs. Nothing here places a window:
// under Wayland the compositor does.
//
// Usage: wayland_window_driver session FOLDER   type, edit, About, Save into
//                                               FOLDER, change, Open, Exit
//        wayland_window_driver reopen FILE      FILE given at start is open
//        wayland_window_driver dialogs CYCLES   the editor, the About box and
//                                               the Open dialog opened and
//                                               closed CYCLES times, Exit
//
// Prints each step as it starts, a line of progress while it waits and, for
// dialogs, "cycle N done" after each cycle; a failed check goes to stderr and
// ends the program with status 1.
#include <dlfcn.h>
#include <link.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window_program.h"

namespace {

constexpr int kPollMilliseconds = 20;
constexpr int kPollsPerProgressLine = 500;  // one line every 10 s or more
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
constexpr int kUpdatesToSettle = 2;  // see FrameWatch
constexpr int kAsksPerRepaint = 50;  // a second or more; see FrameWatch
#endif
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

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
// Qt 6.4's Wayland client crashes now and then when a window is hidden just
// as the compositor acknowledges the window's last frame: the hide and the
// thread that handles frame callbacks both destroy the callback (fixed in Qt
// 6.5). So a step that closes a window waits until no shown window has a
// frame in flight, and closes it at once, before anything else is painted.
//
// Qt's Wayland client delivers a window's requested update only once the frame
// in flight, if any, has been acknowledged, and asking for an update takes the
// lock that the thread handling the acknowledgement holds to its end; so a
// window given two updates since its last paint has no frame in flight, nor a
// thread still at work on one. Widgets post their own updates to themselves, so
// the window's updates are only the ones asked for here; they are kept from the
// window, which would repaint all of itself for each and so put a new frame in
// flight. Qt 6.4 loses a requested update when the frame it waits for is
// acknowledged after Qt has given up on it (100 ms, when the window stops
// counting as exposed), until the window commits another frame; so a window
// that stays in doubt is repainted now and then.
class FrameWatch : public QObject {
 public:
  FrameWatch() { qApp->installEventFilter(this); }

  // The shown windows that may have a frame in flight, each asked for an
  // update; by their names.
  std::vector<std::string> InFlight() {
    std::vector<std::string> names;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (!window->isVisible()) continue;
      Events& events = Watched(window);
      if (events.updatesSincePaint >= kUpdatesToSettle) continue;
      names.push_back(window->objectName().toStdString() +
                      (window->isExposed() ? "" : " (not exposed)"));
      if (++events.unansweredAsks % kAsksPerRepaint == 0) Repaint(*window);
      window->requestUpdate();
    }
    return names;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) {
      auto* window = qobject_cast<QWindow*>(object);
      if (!window) return false;
      Events& events = Watched(window);
      ++events.updatesSincePaint;
      events.unansweredAsks = 0;
      return true;
    }
    if (event->type() == QEvent::Paint) {
      auto* widget = qobject_cast<QWidget*>(object);
      QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
      if (window) Watched(window).updatesSincePaint = 0;
    }
    return false;
  }

 private:
  // The window's updates since it was last painted, and how often it has
  // been asked for one since the last came.
  struct Events {
    int updatesSincePaint = 0;
    int unansweredAsks = 0;
  };

  static void Repaint(const QWindow& window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->windowHandle() == &window) widget->update();
    }
  }

  Events& Watched(QWindow* window) {
    if (!windows_.count(window)) {
      connect(window, &QObject::destroyed, this, [this, window] { windows_.erase(window); });
    }
    return windows_[window];
  }

  std::map<QWindow*, Events> windows_;
};
#endif

// One step: once `ready` holds, `act` runs. On Qt before 6.5 a step that
// closes a window runs only once no frame is in flight either (see
// FrameWatch), unless it closes one at any moment, as a user does: the
// dialogs script counts the crashes that Qt's race then causes.
enum class Closes { kNothing, kAWindow, kAWindowAnyMoment };
struct Step {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
  Closes closes = Closes::kNothing;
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
    const Step& next = steps_.front();
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    const std::vector<std::string> inFlight =
        next.closes == Closes::kAWindow ? frames_.InFlight() : std::vector<std::string>();
#else
    const std::vector<std::string> inFlight;
#endif
    if (!next.ready() || !inFlight.empty()) {
      if (++polls_ % kPollsPerProgressLine == 0) {
        std::string frames;
        for (const std::string& name : inFlight) frames += " " + name;
        std::printf("still waiting for %s%s%s\n", next.what.c_str(),
                    frames.empty() ? "" : "; frames in flight:", frames.c_str());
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
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
  FrameWatch frames_;
#endif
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

// Clicks at once a button that closes a window (see FrameWatch).
void Click(QAbstractButton* button) {
  Expect(button != nullptr, "no button to click");
  if (button) button->click();
}

// Whether the compositor shows the window. A shown window is not exposed for
// a moment when its frame is acknowledged late (Qt's Wayland client counts
// 100 ms), so exposure tells that a window has opened, never that it is gone.
bool Exposed(const QWidget* widget) {
  return widget && widget->isVisible() && widget->windowHandle() &&
         widget->windowHandle()->isExposed();
}

template <typename T>
bool AnyTrue(T*) {
  return true;
}

// The visible window of type T that `matches`: one that has not closed.
template <typename T>
T* VisibleWindow(const std::function<bool(T*)>& matches = AnyTrue<T>) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<T*>(widget);
    if (window && window->isVisible() && matches(window)) return window;
  }
  return nullptr;
}

// The exposed window of type T that `matches`: one that has opened.
template <typename T>
T* ShownWindow(const std::function<bool(T*)>& matches = AnyTrue<T>) {
  return VisibleWindow<T>([&matches](T* window) { return Exposed(window) && matches(window); });
}

template <typename T>
T* Child(QObject* parent, const char* name) {
  T* child = parent ? parent->findChild<T*>(name) : nullptr;
  Expect(child != nullptr, std::string("no control named ") + name);
  return child;
}

bool IsEditor(QWidget* window) {
  return window->objectName() == "EditForm";
}

QWidget* Editor() {
  return VisibleWindow<QWidget>(IsEditor);
}

QLineEdit* RowEdit(QWidget& window) {
  return Child<QLineEdit>(&window, "ME1");
}

// Checks that the message box shown is the one expected, by a text it
// holds in its title or message, and clicks `button`, which closes it.
void AnswerBox(const char* expected, QMessageBox::StandardButton button) {
  QMessageBox* box = VisibleWindow<QMessageBox>();
  Expect(box->windowTitle().contains(expected) || box->text().contains(expected),
         "a box \"" + box->windowTitle().toStdString() + "\" says \"" + box->text().toStdString() +
             "\"");
  Click(box->button(button));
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
         QTest::keyClicks(RowEdit(window), kRowText);
         Press(Child<QAbstractButton>(&window, "BtnEditor"));
       }},
      {"the editor", [] { return ShownWindow<QWidget>(IsEditor) != nullptr; },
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
       },
       Closes::kAWindow},
      {"the text in the editor's grid",
       [] { return !Child<QWidget>(Editor(), "FontTextDialog")->isVisible(); },
       [grid, gridBefore] {
         Expect(grid()->grab().toImage() != *gridBefore,
                "the editor's grid looks the same after Text…");
         Press(Child<QAbstractButton>(Editor(), "CancelBtn"));
       }},
      {"the question to save the drawing", [] { return ShownWindow<QMessageBox>() != nullptr; },
       [] { AnswerBox(kDrawingQuestion, QMessageBox::Cancel); }, Closes::kAWindow},
      {"the editor to close", [] { return Editor() == nullptr; },
       [&window] {
         Expect(RowEdit(window)->text() == kRowText, "Cancel on the question changed the row");
         Press(Child<QAbstractButton>(&window, "BtnAbout"));
       }},
      {"the About box", [] { return ShownWindow<QMessageBox>() != nullptr; },
       [] { AnswerBox(kAboutTitle, QMessageBox::Ok); }, Closes::kAWindow},
      {"the About box to close", [] { return VisibleWindow<QMessageBox>() == nullptr; },
       [&window] { Press(Child<QAbstractButton>(&window, "BtnSave")); }},
      {"the Save dialog", [] { return ShownWindow<QFileDialog>() != nullptr; },
       [saved] { AnswerFileDialog(VisibleWindow<QFileDialog>(), saved); }, Closes::kAWindow},
      {"the saved file", [saved] { return QFileInfo::exists(saved + ".led"); },
       [&window] {
         QTest::keyClicks(RowEdit(window), "X");
         Press(Child<QAbstractButton>(&window, "BtnOpen"));
       }},
      {"the Open dialog", [] { return ShownWindow<QFileDialog>() != nullptr; },
       [folder] { AnswerFileDialog(VisibleWindow<QFileDialog>(), folder + "/" + kSavedFile); },
       Closes::kAWindow},
      // The file just opened is unchanged, so Exit closes the window without a question.
      {"the saved text back in row 1", [&window] { return RowEdit(window)->text() == kRowText; },
       [&window] { Click(Child<QAbstractButton>(&window, "BtnExit")); }, Closes::kAWindow},
  };
}

std::deque<Step> ReopenSteps(QWidget& window) {
  return {
      {"the main window with the file", [&window] { return Exposed(&window); },
       [&window] {
         Expect(RowEdit(window)->text() == kRowText,
                "row 1 holds \"" + RowEdit(window)->text().toStdString() + "\"");
         Click(Child<QAbstractButton>(&window, "BtnExit"));
       },
       Closes::kAWindow},
  };
}

// Each cycle opens the editor, the About box and the Open dialog in turn
// and closes each as soon as it shows, with no wait for frames in flight; a
// line on stdout tells each cycle done. Only the first waits for the main
// window to show: on Qt 6.4 a window that nothing repaints may count as not
// exposed for good once a frame of it was acknowledged late.
std::deque<Step> DialogSteps(QWidget& window, int cycles) {
  auto openEditor = [&window] { Press(Child<QAbstractButton>(&window, "BtnEditor")); };
  std::deque<Step> steps = {
      {"the main window", [&window] { return Exposed(&window); }, openEditor}};
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    const std::deque<Step> oneCycle = {
        {"the editor", [] { return ShownWindow<QWidget>(IsEditor) != nullptr; },
         [] { Click(Child<QAbstractButton>(Editor(), "CancelBtn")); }, Closes::kAWindowAnyMoment},
        {"the editor to close", [] { return Editor() == nullptr; },
         [&window] { Press(Child<QAbstractButton>(&window, "BtnAbout")); }},
        {"the About box", [] { return ShownWindow<QMessageBox>() != nullptr; },
         [] { AnswerBox(kAboutTitle, QMessageBox::Ok); }, Closes::kAWindowAnyMoment},
        {"the About box to close", [] { return VisibleWindow<QMessageBox>() == nullptr; },
         [&window] { Press(Child<QAbstractButton>(&window, "BtnOpen")); }},
        {"the Open dialog", [] { return ShownWindow<QFileDialog>() != nullptr; },
         [] {
           auto* buttons = Child<QDialogButtonBox>(VisibleWindow<QFileDialog>(), "buttonBox");
           Click(buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr);
         },
         Closes::kAWindowAnyMoment},
        // The last cycle's end closes the main window, and so the program.
        {"the Open dialog to close", [] { return VisibleWindow<QFileDialog>() == nullptr; },
         [&window, openEditor, cycle, cycles] {
           std::printf("cycle %d done\n", cycle);
           std::fflush(stdout);
           if (cycle < cycles)
             openEditor();
           else
             Click(Child<QAbstractButton>(&window, "BtnExit"));
         },
         cycle < cycles ? Closes::kNothing : Closes::kAWindowAnyMoment},
    };
    steps.insert(steps.end(), oneCycle.begin(), oneCycle.end());
  }
  return steps;
}

// Keeps every library loaded to the end. Qt's EGL ends by unloading Mesa's
// driver, which keeps a buffer of its own to the end; once the driver is
// unloaded, LeakSanitizer finds that buffer unreachable and cannot name the
// library it came from, so no suppression could hold it.
void KeepLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) {
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

int Usage() {
  std::fputs("usage: wayland_window_driver session FOLDER | reopen FILE | dialogs CYCLES\n",
             stderr);
  return 2;
}

std::deque<Step> ScriptSteps(const std::string& script, const QString& argument, QWidget& window) {
  if (script == "session") return SessionSteps(window, argument);
  if (script == "reopen") return ReopenSteps(window);
  return DialogSteps(window, argument.toInt());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) return Usage();
  const std::string script = argv[1];
  const QString argument = QString::fromLocal8Bit(argv[2]);
  bool isCount = false;
  const bool counted = script == "dialogs" && argument.toInt(&isCount) > 0 && isCount;
  if (script != "session" && script != "reopen" && !counted) return Usage();

  // The program sees its name and, to reopen, the file.
  std::vector<char*> programArguments = {argv[0]};
  if (script == "reopen") programArguments.push_back(argv[2]);
  int programArgc = static_cast<int>(programArguments.size());
  programArguments.push_back(nullptr);

  const int status =
      rotalux::RunWindowProgram(programArgc, programArguments.data(), [&](QWidget& window) {
        // Checked in the event loop, which a failed check ends.
        QTimer::singleShot(0, qApp, [] {
          Expect(QGuiApplication::platformName() == kExpectedPlatform,
                 "the platform is " + QGuiApplication::platformName().toStdString());
        });
        auto* runner = new StepRunner(ScriptSteps(script, argument, window));
        runner->setParent(&window);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, KeepLibrariesLoaded);
      });
  if (failed) return 1;
  if (!waitingFor.empty()) {
    std::fprintf(stderr, "wayland_window_driver: the program ended while waiting for %s\n",
                 waitingFor.c_str());
    return 1;
  }
  return status;
}
