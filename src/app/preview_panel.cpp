#include "app/preview_panel.h"

#include <QFrame>
#include <QLabel>

namespace rotalux {

namespace {

constexpr int kImageSize = 160;

}  // namespace

PreviewPanel BuildPreviewPanel(QWidget* form) {
  auto* panel = new QFrame(form);
  panel->setObjectName("Panel1");
  panel->setGeometry(2, 243, 170, 172);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);

  auto* image = new QLabel(panel);
  image->setObjectName("ImageLed");
  image->setGeometry(4, 6, kImageSize, kImageSize);
  return {panel, image};
}

}  // namespace rotalux
