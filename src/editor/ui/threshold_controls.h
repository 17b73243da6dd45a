#pragma once

#include <QWidget>

#include "editor/picture_columns.h"

class QCheckBox;
class QSlider;
class QSpinBox;

namespace rotalux {

// The luminance level from which a picture's pixels are lit, as a slider and
// a spin box that follow each other, and Invert.
class ThresholdControls : public QWidget {
  Q_OBJECT

 public:
  explicit ThresholdControls(QWidget* parent);

  Threshold Value() const;
  // Moves both controls to `level` without reporting a change.
  void SetLevel(int level);
  // The slider and the spin box are named after the threshold row's caption.
  void ShowCaptions(const char* threshold, const char* invert);

 signals:
  void changed();

 private:
  QSlider* slider_;
  QSpinBox* spinBox_;
  QCheckBox* invertBox_;
};

}  // namespace rotalux
