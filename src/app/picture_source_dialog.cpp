#include "app/picture_source_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "app/form_fonts.h"
#include "app/threshold_controls.h"
#include "editor/editor_texts.h"

namespace rotalux {

PictureSourceDialog::PictureSourceDialog(const char* title, QWidget* parent)
    : QDialog(parent), form_(new QFormLayout), threshold_(new ThresholdControls(this)) {
  setWindowTitle(title);
  setFont(WindowFont());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("SourceButtons");
  form_->addRow(kThresholdCaption, threshold_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(threshold_, &ThresholdControls::changed, this, &PictureSourceDialog::pictureChanged);
}

ColumnImage PictureSourceDialog::Picture() const {
  return PictureColumns(fitted_, mode_, threshold_->Value());
}

void PictureSourceDialog::SetPicture(const Raster& picture, LanguageMode mode) {
  fitted_ = FitToLine(picture, mode);
  mode_ = mode;
  threshold_->SetLevel(OtsuLevel(fitted_));
  emit pictureChanged();
}

}  // namespace rotalux
