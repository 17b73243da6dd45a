#pragma once

#include <QGuiApplication>
#include <memory>

namespace rotalux::cli {

// Fonts and SVG drawing need a QGuiApplication: the tool makes one on Qt's
// offscreen platform, so it needs no display. While it lives, Qt's own
// warnings stay off stderr, where every failure is one line of the tool's.
class OffscreenGui {
 public:
  OffscreenGui();
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  int argc_;
  char* argv_[4];
  std::unique_ptr<QGuiApplication> app_;
  QtMessageHandler previousHandler_;
};

}  // namespace rotalux::cli
