/*
 * Keeps a slider and a spin box on one level and reports changes made to it or to Invert. The spin
 * box is the one that counts: Value reads it, and a slider move reaches listeners through it.
 * SetLevel is the silent way in, for callers that report the change themselves.
 */
#include "editor/ui/threshold_controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include "window_kit/spoken_caption.h"

namespace rotalux {

ThresholdControls::ThresholdControls(QWidget* parent)
    : QWidget(parent),
      slider_(new QSlider(Qt::Horizontal, this)),
      spinBox_(new QSpinBox(this)),
      invertBox_(new QCheckBox(this)) {
  setObjectName("ThresholdControls");
  slider_->setObjectName("ThresholdSlider");
  spinBox_->setObjectName("ThresholdSpinBox");
  invertBox_->setObjectName("InvertBox");
  slider_->setRange(0, kLevels - 1);
  spinBox_->setRange(0, kLevels - 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(slider_, 1);
  layout->addWidget(spinBox_);
  layout->addWidget(invertBox_);

  // The two connections don't loop, because setValue with the current value emits nothing. Slider
  // to 90 sets the spin box to 90, which sets the slider to 90 again and stops; changed is emitted
  // once.
  connect(slider_, &QSlider::valueChanged, spinBox_, &QSpinBox::setValue);
  connect(spinBox_, &QSpinBox::valueChanged, slider_, &QSlider::setValue);
  connect(spinBox_, &QSpinBox::valueChanged, this, &ThresholdControls::changed);
  connect(invertBox_, &QCheckBox::toggled, this, &ThresholdControls::changed);
}

Threshold ThresholdControls::Value() const {
  return {spinBox_->value(), invertBox_->isChecked()};
}

void ThresholdControls::SetLevel(int level) {
  // Blocked signals also cut the link between the two, so both must be set by hand.
  const QSignalBlocker sliderBlocker(slider_);
  const QSignalBlocker spinBoxBlocker(spinBox_);
  slider_->setValue(level);
  spinBox_->setValue(level);
}

void ThresholdControls::ShowCaptions(const char* threshold, const char* invert) {
  NameAfterCaption(slider_, QString::fromUtf8(threshold));
  NameAfterCaption(spinBox_, QString::fromUtf8(threshold));
  invertBox_->setText(QString::fromUtf8(invert));
}

}  // namespace rotalux
