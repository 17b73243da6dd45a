#pragma once

#include <QGuiApplication>
#include <memory>

namespace rotalux {

// Fonts and SVG drawing need a QGuiApplication: a program with no window
// makes one on Qt's offscreen platform, so it needs no display, and never
// runs its event loop for a display. While it lives, Qt's own warnings stay
// off stderr, where every failure is one line of the program's.
class OffscreenGui {
 public:
  // `program` names the program in argv and before Qt's critical messages;
  // it must outlive this.
  explicit OffscreenGui(const char* program);
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  int argc_;
  char* argv_[4];
  std::unique_ptr<QGuiApplication> app_;
  QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace rotalux
