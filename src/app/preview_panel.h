#pragma once

class QFrame;
class QLabel;
class QWidget;

namespace rotalux {

// Panel1 with ImageLed, the 160 x 160 picture of the fan that the preview
// paints.
struct PreviewPanel {
  QFrame* Panel1;
  QLabel* ImageLed;
};

PreviewPanel BuildPreviewPanel(QWidget* form);

}  // namespace rotalux
