#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace rotalux {

// A window manager activates the window it shows; the offscreen platform does
// so only when asked, and through its event queue. A dialog's window counts
// as active while the window it belongs to is, so neither
// QWidget::activateWindow nor QTest::qWaitForWindowActive would act on it.
inline bool ActivateWindow(QWidget& window) {
  QWindow* handle = window.windowHandle();
  // The offscreen platform keeps a hidden dialog as its focus window, and would
  // take a request for it, shown again, as already done; a window manager gives
  // the focus back to the window the dialog belongs to when it hides.
  QWindow* owner = handle->transientParent();
  if (owner && QGuiApplication::focusWindow() == handle &&
      QApplication::activeWindow() != &window) {
    owner->requestActivate();
    if (!QTest::qWaitFor([handle] { return QGuiApplication::focusWindow() != handle; }))
      return false;
  }
  handle->requestActivate();
  return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

}  // namespace rotalux
